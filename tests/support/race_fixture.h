#pragma once

// The race as an installation leaves it, put into a test universe by hand: the corporation,
// players KALDRI1.. with one ship each in the home sector, race space with its beacons, sector
// defences in the home sector, and KALDRIS.DAT / an empty KALDRIS.UI in the module directory.

#include <cstdint>
#include <filesystem>
#include <vector>

#include "support/host_fixture.h"

namespace kald {
class HostStore;
}

namespace kald::test {

struct RaceSetup {
  int homeSector = 20;
  int corp = 1;
  int players = 2;
  int firstUser = 1;  // players take user records firstUser, firstUser + 1, ...; 0: free ones
  int firstShip = 1;  // and ship records firstShip, ...; 0: free ones
  int shipClass = 10;
  std::int16_t turns = 100;
  std::vector<int> raceSpace = {};  // further sectors of the home nebula
  std::int32_t homeFighters = 100000;
  int homeArmids = 250;
  int homeLimpets = 250;
};

// Writes the race through an open store (any host directory, generated ones too).
void InstallRace(HostStore& store, const RaceSetup& race, const std::filesystem::path& moduleDir);
// The same into a fixture's files.
void InstallRace(HostFixture& host, const RaceSetup& race, const std::filesystem::path& moduleDir);

}  // namespace kald::test
