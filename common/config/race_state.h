#pragma once

// KALDRIS.DAT, written by the installer: the race's home sector and corporation number, one
// decimal number a line (CR LF or LF).

#include <cstdint>
#include <string>
#include <string_view>

namespace kald {

class Console;
class HostStore;

inline constexpr std::string_view kRaceStateFileName = "KALDRIS.DAT";

struct RaceState {
  std::int16_t homeSector = 0;
  std::int16_t raceCorp = 0;
};

// Reads the two lines; a missing line or invalid text gives 0. When the file cannot be opened
// reports it through the host store's I/O check ("opening: KALDRIS.DAT"), shows
// "Unable to open KALDRIS.DAT.  Unable to continue..." and throws FatalExit{1}.
RaceState ReadRaceState(Console& console, HostStore& host,
                        const std::string& fileName = std::string(kRaceStateFileName));

}  // namespace kald
