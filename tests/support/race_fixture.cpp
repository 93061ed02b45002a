/*
 * Writes a race installation into host records for tests. The store overload writes the
 * corporation, then one user and one ship per player, marks the home sector and each race space
 * sector with the home nebula and a beacon, and sets the home sector's defences. It then writes
 * the state file and an empty uninstall file into the module directory. The fixture overload opens
 * a silent store on the fixture's directory, opens its config and host files, delegates to the
 * store overload, and closes the files again.
 */
#include "support/race_fixture.h"

#include <fstream>
#include <string>

#include "config/race_identity.h"
#include "config/race_state.h"
#include "config/uninstall_file.h"
#include "console/console.h"
#include "hoststore/host_store.h"

namespace kald::test {

namespace {
// Reads the sector before changing it, so every field other than nebula and beacon keeps its
// stored value when the record is written back.
void MarkRaceSector(HostStore& store, int s, std::string_view beacon) {
  SectorRecord sector;
  store.ReadSector(s, sector);
  sector.set(SectorRecord::Nebula, race::kHomeNebula);
  sector.set(SectorRecord::Beacon, beacon);
  store.WriteSector(s, sector);
}
}  // namespace

void InstallRace(HostStore& store, const RaceSetup& race, const std::filesystem::path& moduleDir) {
  // One owner code serves for the ships, the home fighters and the home mines alike.
  std::int16_t owner = CorpOwnerCode(race.corp);
  store.WriteCorp(race.corp, MakeCorp(race::kCorpName, "Kaldri1"));
  for (int i = 0; i < race.players; ++i) {
    // With firstUser 1 and two players, the users go to records 1 and 2. With 0, the store is
    // asked for a free record on each pass, after the previous user has been written.
    int u = race.firstUser > 0 ? race.firstUser + i : store.FirstFreeUser();
    int ship = race.firstShip > 0 ? race.firstShip + i : store.FirstFreeShip();
    // Counts from 1, so the players are named Kaldri1, Kaldri2, and so on.
    std::string number = std::to_string(i + 1);
    UserRecord user = MakeUser("Kaldri" + number, std::string(race::kPlayerMarker) + number,
                               race.homeSector, ship, race.corp);
    user.set(UserRecord::Turns, race.turns);
    user.set(UserRecord::PlayDay, static_cast<std::int16_t>(store.Today() - 1));
    store.WriteUser(u, user);
    store.WriteShip(ship, MakeShip(std::string(race::kShipPrefix) + std::to_string(ship), owner,
                                   race.homeSector, race.shipClass));
  }
  // Marked before the defences are read below, so the second write of the home sector keeps the
  // nebula and the beacon.
  MarkRaceSector(store, race.homeSector, race::kHomeBeacon);
  SectorRecord home;
  store.ReadSector(race.homeSector, home);
  home.set(SectorRecord::Fighters, race.homeFighters);
  home.set(SectorRecord::FighterOwner, owner);
  // Armids and limpets are cast to one byte, so RaceSetup values must stay within 0..255.
  home.set(SectorRecord::Armids, static_cast<std::uint8_t>(race.homeArmids));
  home.set(SectorRecord::Limpets, static_cast<std::uint8_t>(race.homeLimpets));
  home.set(SectorRecord::MineOwner, owner);
  store.WriteSector(race.homeSector, home);
  for (int s : race.raceSpace)
    MarkRaceSector(store, s, race::kSpaceBeacon);
  std::ofstream state(moduleDir / kRaceStateFileName, std::ios::binary);
  // With the defaults the file holds "20\r\n1\r\n": the home sector, then the corporation, each
  // ending in CR LF.
  state << race.homeSector << "\r\n" << race.corp << "\r\n";
  // A temporary stream is opened and closed at once, which leaves an empty file and truncates any
  // file already there.
  std::ofstream(moduleDir / kUninstallFileName, std::ios::binary);
}

void InstallRace(HostFixture& host, const RaceSetup& race, const std::filesystem::path& moduleDir) {
  // Output::None keeps the store's console messages out of the test output.
  Console console(Console::Output::None);
  HostStore store(console);
  store.SetHostDirectory(host.Dir());
  store.OpenConfig();
  store.OpenHostFiles();
  InstallRace(store, race, moduleDir);
  store.CloseHostFiles();
}

}  // namespace kald::test
