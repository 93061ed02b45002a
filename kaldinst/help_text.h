/*
 * Holds the kaldinst help text and pairs it with the program name and the shared batch help tail
 * as one ProgramInfo.
 */
#pragma once

// kaldinst --help: plain ASCII, 80 columns.

#include <string_view>

#include "config/batch_help.h"
#include "runtime/program_info.h"

namespace kald {

// A raw string, so the text is printed exactly as laid out; its lines must stay ASCII and within
// 80 columns. The exit codes listed must match those the installer throws, where 99 is
// kExitCannotInstall.
inline constexpr std::string_view kKaldinstHelp = R"(Usage: kaldinst [switches]

Places THE KALDRIS into the host game's universe, once: home nebula,
corporation, players, ships, planets and defences.

Switches (after / or -, letters in any case):
  /SEED:n             random draws from seed n (default: a fixed seed)
  /SYNC               the journal and every change reach the disk
  /NOIDLE, /K         accepted; no effect
  --help, -h, -?, /?  show this help; --version shows the version
Standard input: the maximum course length, asked for when MAXHOPS.DAT is
missing (Enter gives 255), e.g. "echo 45 | kaldinst".

Files, in the current directory:
  KALDRIS.INI   settings; PathToTW names the host game's directory
  KALDRIS.UI    converted sectors; written, and refuses a second installation
  KALDRIS.DAT   the race's state, written
  KALDRIS.LOG   run log, started afresh   KALDRIS.LCK  lock
  KALDRIS.JNL   rollback journal, there while a run changes the universe
  FEDSPACE.DAT, 0&9PORTS.DAT, MAXHOPS.DAT  navigation files
  TW*.DAT in PathToTW  the host game's files, changed in place

Exit codes:
  0   installed
  1   start-up failure: host configuration unreadable, an installation
      already in place, no nebula for the race, negative record number,
      failed daily journal write
  99  navigation files cannot be made valid, or too few free records
)";

inline constexpr ProgramInfo kKaldinstInfo{"kaldinst", kKaldinstHelp, kBatchHelpTail};

}  // namespace kald
