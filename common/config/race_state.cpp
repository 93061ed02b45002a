/*
 * Reads the installer's two-line file of home sector and corporation number into a RaceState, and
 * ends the program when it cannot be read.
 */
#include "config/race_state.h"

#include <cerrno>
#include <cstdio>
#include <vector>

#include "config/text_lines.h"
#include "console/colours.h"
#include "console/console.h"
#include "hoststore/host_store.h"
#include "runtime/fatal_exit.h"
#include "runtime/text.h"

namespace kald {

RaceState ReadRaceState(Console& console, HostStore& host, const std::string& fileName) {
  std::vector<std::string> lines;
  // Cleared so the errno passed to IoCheck belongs to this read.
  errno = 0;
  if (!ReadTextLines(fileName, lines, 255, 2)) {
    host.IoCheck(IoErrorCode(errno), "opening: " + std::string(kRaceStateFileName), true);
    console.ShowFailure(Red() + "Unable to open " + LightRed() + std::string(kRaceStateFileName) +
                        Red() + ".  Unable to continue...");
    throw FatalExit{1};
  }
  lines.resize(2);  // a missing line reads as empty text, which is 0
  RaceState state;
  // Narrowed to 16 bits: 70000 reads as 4464.
  state.homeSector = static_cast<std::int16_t>(StrToInt(lines[0]));
  state.raceCorp = static_cast<std::int16_t>(StrToInt(lines[1]));
  return state;
}

}  // namespace kald
