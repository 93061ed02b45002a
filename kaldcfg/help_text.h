#pragma once

// kaldcfg --help: plain ASCII, 80 columns.

#include <string_view>

#include "runtime/program_info.h"

namespace kald {

inline constexpr std::string_view kKaldcfgHelp = R"(Usage: kaldcfg

The full-screen editor of KALDRIS.INI in the current directory; it needs a
terminal of at least 80 columns and 25 rows. Cursor keys and Enter pick a
form, F2 opens a field's pick list, Escape leaves; "Save Settings & Exit"
writes the file.

Switches:
  --help, -h, -?, /?  show this help
  --version           show the version

Files, in the current directory:
  KALDRIS.INI                the settings (built-in values when missing)
  KALDRIS.000 .. KALDRIS.999 the old settings, kept at each save under the
                             next free number; never deleted or overwritten

Exit codes:
  0   after Save, Abort or Escape
  1   the terminal is smaller than 80x25

See the README for the full guide.
)";

inline constexpr ProgramInfo kKaldcfgInfo{"kaldcfg", kKaldcfgHelp};

}  // namespace kald
