/*
 * Holds the text kaldcfg prints for its help switches and the program info that pairs that text
 * with the program's name.
 */
#pragma once

// kaldcfg --help: plain ASCII, 80 columns.

#include <string_view>

#include "runtime/program_info.h"

namespace kald {

// A raw string, so quotes and line breaks print exactly as written. The text begins right after
// the opening delimiter, making "Usage:" the first line, and it ends with a line break before the
// closing delimiter.
inline constexpr std::string_view kKaldcfgHelp = R"(Usage: kaldcfg [--defaults]

The full-screen editor of KALDRIS.INI in the current directory; it needs a
terminal of at least 80 columns and 25 rows (a larger one shows the screen in
its middle). Cursor keys and Enter pick a form, F2 opens a field's pick list,
Escape leaves; "Save Settings & Exit" writes the file. A lone Escape counts
after ESCDELAY milliseconds (300 when ESCDELAY is not set), so that a cursor
key arriving slowly is not taken for it.

Switches:
  --help, -h, -?, /?  show this help
  --version           show the version
  --defaults          write KALDRIS.INI with every key and the starting values
                      (PathToTW empty), without a terminal; never replaces an
                      existing KALDRIS.INI

Files, in the current directory:
  KALDRIS.INI                the settings (built-in values when missing)
  KALDRIS.000 .. KALDRIS.999 the old settings, kept at each save under the
                             next free number; never deleted or overwritten

Exit codes:
  0   after Save, Abort or Escape, and after --defaults wrote the file
  1   standard input or output is not a terminal, TERM is unset or unknown,
      or the terminal is smaller than 80x25; --defaults found KALDRIS.INI
      already there or could not write it

See the README for the full guide.
)";

// main passes this to HandleInfoSwitches, which answers the help and version switches before the
// terminal is taken over.
inline constexpr ProgramInfo kKaldcfgInfo{"kaldcfg", kKaldcfgHelp};

}  // namespace kald
