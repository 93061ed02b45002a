#include "support/race_fixture.h"

#include <fstream>
#include <string>

namespace kald::test {

namespace {
constexpr std::string_view kCorpName = "THE KALDRI HIGH COUNCIL";
constexpr std::string_view kNebula = "Morhavel Nebulae";
}  // namespace

void InstallRace(HostFixture& host, const RaceSetup& race,
                 const std::filesystem::path& moduleDir) {
  std::int16_t owner = RaceOwnerCode(race.corp);
  host.PutCorp(race.corp, kCorpName, "Kaldri1");
  for (int i = 0; i < race.players; ++i) {
    int u = race.firstUser + i;
    int ship = race.firstShip + i;
    std::string number = std::to_string(i + 1);
    UserRecord user =
        MakeUser("Kaldri" + number, "KALDRI" + number, race.homeSector, ship, race.corp);
    user.set(UserRecord::Turns, race.turns);
    user.set(UserRecord::PlayDay, host.setup().today - 1);
    host.Write(u, user);
    ShipRecord record = MakeShip("Velkaran-" + std::to_string(ship), owner, race.homeSector,
                                 race.shipClass);
    host.Write(ship, record);
  }
  host.SetNebula(race.homeSector, kNebula);
  SectorRecord home = host.Read<SectorRecord>(race.homeSector);
  home.set(SectorRecord::Beacon, "< KALDRI HOME SECTOR >");
  host.Write(race.homeSector, home);
  host.SetFighters(race.homeSector, race.homeFighters, owner);
  host.SetMines(race.homeSector, race.homeArmids, race.homeLimpets, owner);
  for (int s : race.raceSpace) {
    host.SetNebula(s, kNebula);
    SectorRecord sector = host.Read<SectorRecord>(s);
    sector.set(SectorRecord::Beacon, "< KALDRI SPACE >");
    host.Write(s, sector);
  }
  std::ofstream state(moduleDir / "KALDRIS.DAT", std::ios::binary);
  state << race.homeSector << "\r\n" << race.corp << "\r\n";
  std::ofstream(moduleDir / "KALDRIS.UI", std::ios::binary);
}

}  // namespace kald::test
