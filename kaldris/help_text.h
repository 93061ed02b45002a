/*
 * Holds kaldris's help text and its program information. The text is a raw string kept as printed,
 * and it is joined with the shared batch tail.
 */
#pragma once

// kaldris --help: plain ASCII, 80 columns.

#include <string_view>

#include "config/batch_help.h"
#include "runtime/program_info.h"

namespace kald {

// As a raw literal, every line break and space prints as written, so edits must keep the lines
// plain ASCII within 80 columns.
inline constexpr std::string_view kKaldrisHelp = R"(Usage: kaldris [switches]

The daily run of THE KALDRIS: restocking and growth, then one round for each
of the race's players. Runs on the days in DaysToRun (default: Fridays).

Switches (after / or -, letters in any case):
  /SEED:n             reproducible random draws (default: seeded by the clock)
  /SYNC               the journal and every change reach the disk
  /ROLLBACK           only roll back a run that did not finish; no day
  /NOIDLE, /K         accepted; no effect
  --help, -h, -?, /?  show this help; --version shows the version
Standard input: the maximum course length, asked for when the navigation
files are built and MAXHOPS.DAT is missing (Enter gives 255).

Files, in the current directory:
  KALDRIS.INI   settings; PathToTW names the host game's directory
  KALDRIS.DAT   the race's state          KALDRIS.UI   converted sectors
  KALDRIS.LOG   run log                   KALDRIS.LCK  lock
  KALDRIS.JNL   rollback journal, there while a run changes the universe
  FEDSPACE.DAT, 0&9PORTS.DAT, MAXHOPS.DAT  navigation files
  TW*.DAT in PathToTW  the host game's files, changed in place

Exit codes:
  0   normal end, also when today is not a day to run
  1   start-up failure: host configuration unreadable, KALDRIS.DAT missing
      or bad, negative record number, failed daily journal write
  99  the navigation files cannot be made valid
)";

// Ties the program name, this help and the shared kBatchHelpTail into one ProgramInfo.
inline constexpr ProgramInfo kKaldrisInfo{"kaldris", kKaldrisHelp, kBatchHelpTail};

}  // namespace kald
