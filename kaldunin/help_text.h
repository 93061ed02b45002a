/*
 * Holds kaldunin's help text and the ProgramInfo that main passes to HandleInfoSwitches, so --help
 * and --version are answered before any file is touched.
 */
#pragma once

// kaldunin --help: plain ASCII, 80 columns.

#include <string_view>

#include "config/batch_help.h"
#include "runtime/program_info.h"

namespace kald {

// A raw string printed exactly as written. The files said to be deleted at the end correspond to
// the five deletions that close RunUninstaller, and the exit codes listed must follow the
// program's start-up and removal failures.
inline constexpr std::string_view kKalduninHelp =
    R"(Usage: kaldunin [switches] [key:value ...] [@FILE]

Removes THE KALDRIS from the host game's universe in one unattended run and
gives every converted sector its former nebula name back.

Arguments (switches after / or -, letters in any case):
  key:value, @FILE      parameters, or a FILE of them one a line: not used,
                        but a FILE that cannot be read ends the run at once
  /SYNC                 the journal and every change reach the disk
  /NOIDLE, /K, /SEED:n  accepted; no effect
  --help, -h, -?, /?    show this help; --version shows the version

Files, in the current directory:
  KALDRIS.INI   settings; PathToTW names the host game's directory
  KALDRIS.DAT   the race's state          KALDRIS.UI   converted sectors
  FEDSPACE.DAT, 0&9PORTS.DAT, MAXHOPS.DAT  navigation files
                these five are deleted at the end
  KALDRIS.LOG   run log (kept)            KALDRIS.LCK  lock
  KALDRIS.JNL   rollback journal, there while a run changes the universe
  TW*.DAT in PathToTW  the host game's files, changed in place

Exit codes:
  0   normal end, also when a parameter FILE cannot be read
  1   start-up failure: host configuration unreadable, KALDRIS.DAT cannot
      be read, negative record number, failed daily journal write
)";

// Pairs the name and text with kBatchHelpTail, in the same way as kaldturn.
inline constexpr ProgramInfo kKalduninInfo{"kaldunin", kKalduninHelp, kBatchHelpTail};

}  // namespace kald
