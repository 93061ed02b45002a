/*
 * Holds kaldturn's help text and the ProgramInfo that main passes to HandleInfoSwitches, so --help
 * and --version are answered before anything is read or written.
 */
#pragma once

// kaldturn --help: plain ASCII, 80 columns.

#include <string_view>

#include "config/batch_help.h"
#include "runtime/program_info.h"

namespace kald {

// A raw string, so its line breaks and indentation print exactly as written. The exit codes listed
// must stay in step with the program, for example with ResetRaceTurns ending the run with code 1
// when the host day is below 1.
inline constexpr std::string_view kKaldturnHelp =
    R"(Usage: kaldturn [switches] [key:value ...] [@FILE]

Gives every player of THE KALDRIS TurnsPerDay fresh turns and a last-on day
of yesterday, unless the player is waiting out a death delay.

Arguments (switches after / or -, letters in any case):
  key:value, @FILE      parameters, or a FILE of them one a line: not used,
                        but a FILE that cannot be read ends the run at once
  /SYNC                 the journal and every change reach the disk
  /NOIDLE, /K, /SEED:n  accepted; no effect
  --help, -h, -?, /?    show this help; --version shows the version

Files, in the current directory:
  KALDRIS.INI   settings; PathToTW names the host game's directory
  KALDRIS.LOG   run log                   KALDRIS.LCK  lock
  KALDRIS.JNL   rollback journal, there while a run changes the universe
  TW*.DAT in PathToTW  the host game's files; the players are in TWUSER.DAT

Exit codes:
  0   normal end, also when a parameter FILE cannot be read
  1   start-up failure: host configuration unreadable, host day below 1,
      negative record number
)";

// Pairs the program name and this text with kBatchHelpTail from config/batch_help.h.
inline constexpr ProgramInfo kKaldturnInfo{"kaldturn", kKaldturnHelp, kBatchHelpTail};

}  // namespace kald
