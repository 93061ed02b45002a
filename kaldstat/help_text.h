/*
 * Holds kaldstat's help text and the program information that pairs the name "kaldstat" with it.
 * Because the text is a raw string literal, every line break and space in it is printed exactly as
 * written.
 */
#pragma once

// kaldstat --help: plain ASCII, 80 columns.

#include <string_view>

#include "runtime/program_info.h"

namespace kald {

// The ranges and defaults given here for --days and --wait repeat kMaxDays, kDefaultDays,
// kMaxWaitSeconds and kDefaultWaitSeconds, and they match the error texts of ParseStatOptions. A
// change to one of these needs the others changed as well. The literal starts right after its
// delimiter, so the text begins with "Usage:" and ends with a newline.
inline constexpr std::string_view kKaldstatHelp = R"(Usage: kaldstat [switches]

The state of THE KALDRIS at a glance, read-only: players, planets, race space
and its defences, the space lanes, and the race's journal entries of the last
days. Without a switch it prints the status as a table.

Switches:
  --json                 the status as one JSON document (schema in the README)
  --bulletin FILE        a BBS bulletin: code page 437, ANSI colours, CR LF,
                         one 80x24 screen
  --bulletin-ascii FILE  the same bulletin as plain 7-bit text
  --map FILE.svg         a map of race space and the sectors one or two warps
                         from it (SVG)
  --html DIR             DIR/index.html: the status, the map and the events in
                         one self-contained page (DIR is made when missing)
  --days n               journal entries of the last n days, today included
                         (1 to 366; default 1)
  --wait s               wait up to s seconds for a running program (0 to 600;
                         default 10)
  --help, -h, -?, /?     show this help; --version shows the version
The files are written whole (a temporary file renamed over the old one).

Files, in the current directory:
  KALDRIS.INI   settings; PathToTW names the host game's directory
  KALDRIS.DAT   the race's state          KALDRIS.LOG  run log (last run)
  KALDRIS.LCK   lock, shared while the files are read
  KALDRIS.JNL   when present, an unfinished run awaits rollback
  FEDSPACE.DAT, MAXHOPS.DAT  space lanes
  TW*.DAT in PathToTW  the host game's files, only read

Exit codes:
  0   the status was shown or written
  1   the universe could not be read: host configuration or a host file,
      KALDRIS.DAT missing, the lock file could not be opened
  3   an output file could not be written, or the map could not be drawn
  64  a wrong switch or value
  75  a run held the universe longer than the wait; nothing was shown

See the README for the full guide.
)";

// main hands this to HandleInfoSwitches before any argument is parsed, so --help and --version
// never touch the universe's files.
inline constexpr ProgramInfo kKaldstatInfo{"kaldstat", kKaldstatHelp};

}  // namespace kald
