// The restock and growth phases on small universes.

#include <gtest/gtest.h>

#include <fstream>

#include "hoststore/planet_tables.h"
#include "kaldris/restock.h"
#include "run_harness.h"
#include "runtime/fatal_exit.h"
#include "runtime/random.h"
#include "support/scripted_random.h"

namespace kald::test {
namespace {

constexpr int kRaceCorp = 1;
const std::int16_t kRace = CorpOwnerCode(kRaceCorp);

// The colonist count is written into both the ore and the organics colonist fields. The want
// fields are the expected values after RestockPlanet.
struct PlanetCase {
  const char* what;
  int type;
  int citadel;
  std::int32_t colonists;  // in each colonist field before
  std::uint16_t shields;
  std::int32_t wantOre, wantOrganicsColonists, wantFuel, wantFighters;
  std::uint16_t wantShields;
};

TEST(RestockPlanet, CutsToTheLimitsOfTheType) {
  ModuleSettings settings;  // colonists 1000 (333 a field), products 1000, shields 5000
  // Traces: type 0 adds 333 to each field, so 100 becomes 433. 29900 would reach 30233 and is cut
  // to 30000, and type 6 cuts 2900 + 333 to 3000. Shields grow only at level 6 or above: 100
  // becomes 5100, 48000 is cut to 50000, and 65000 + 5000 would wrap a 16-bit field to 4464 but
  // ends at 50000.
  const PlanetCase cases[] = {
      {"type 0 grows", 0, 0, 100, 0, 433, 433, 1000, 1500, 0},
      {"type 0 at its limit", 0, 0, 29900, 0, 30000, 30000, 1000, 1500, 0},
      {"type 5 has no organics colonists", 5, 0, 100, 0, 433, 0, 1000, 1500, 0},
      {"type 6 small limits", 6, 0, 2900, 0, 3000, 3000, 1000, 1500, 0},
      {"wild type keeps its stocks", 9, 0, 100, 0, 100, 100, 0, 1500, 0},
      {"shields below level 6 stay", 0, 5, 0, 100, 333, 333, 1000, 1500, 100},
      {"shields grow at level 6", 0, 6, 0, 100, 333, 333, 1000, 1500, 5100},
      {"shields stop at 50000", 0, 7, 0, 48000, 333, 333, 1000, 1500, 50000},
      {"shields near the word limit do not wrap", 0, 7, 0, 65000, 333, 333, 1000, 1500, 50000},
  };
  for (const auto& c : cases) {
    PlanetRecord planet = MakePlanet("P", kRace, 3, c.type, c.citadel);
    planet.set(PlanetRecord::ColonistsOre, c.colonists);
    planet.set(PlanetRecord::ColonistsOrganics, c.colonists);
    planet.set(PlanetRecord::ShieldLevel, c.shields);
    RestockPlanet(planet, settings);
    EXPECT_EQ(planet.get(PlanetRecord::ColonistsOre), c.wantOre) << c.what;
    EXPECT_EQ(planet.get(PlanetRecord::ColonistsOrganics), c.wantOrganicsColonists) << c.what;
    EXPECT_EQ(planet.get(PlanetRecord::FuelOre), c.wantFuel) << c.what;
    EXPECT_EQ(planet.get(PlanetRecord::Fighters), c.wantFighters) << c.what;
    EXPECT_EQ(planet.get(PlanetRecord::ShieldLevel), c.wantShields) << c.what;
    // Every case ends with 100000 citadel credits. Byte140 is 1 only at citadel 7 or above.
    EXPECT_EQ(planet.get(PlanetRecord::CitadelCredits), 100000.0) << c.what;
    EXPECT_EQ(planet.get(PlanetRecord::Byte140), c.citadel >= 7 ? 1 : 0) << c.what;
  }
}

TEST(RestockPlanet, FightersStopAtAMillionAndWildStocksDoNotWrap) {
  ModuleSettings settings;
  PlanetRecord planet = MakePlanet("P", kRace, 3, 2);
  planet.set(PlanetRecord::Fighters, 999900);
  planet.set(PlanetRecord::Organics, 2147483000);
  RestockPlanet(planet, settings);
  // 999900 plus the restock would pass a million, so fighters are cut to 1000000.
  EXPECT_EQ(planet.get(PlanetRecord::Fighters), 1000000);
  // Organics near the int32 maximum of 2147483647 end at 1000000 rather than wrapping negative.
  EXPECT_EQ(planet.get(PlanetRecord::Organics), 1000000);
}

// A type 0 planet stocked exactly for citadel level `level` + 1.
PlanetRecord ReadyPlanet(int level) {
  // Requirements are looked up by type 0 and the current level. Fuel and organics are stocked
  // exactly, and equipment has 5 to spare. Colonists are need-2 in ore plus 1 and 1 in the other
  // fields, so they meet the need only when all three fields are counted.
  const CitadelRequirement& need = kCitadelRequirements[0][level];
  PlanetRecord planet = MakePlanet("P", kRace, 3, 0, level);
  planet.set(PlanetRecord::FuelOre, need.fuelOre);
  planet.set(PlanetRecord::Organics, need.organics);
  planet.set(PlanetRecord::Equipment, need.equipment + 5);
  planet.set(PlanetRecord::ColonistsOre, need.colonists - 2);
  planet.set(PlanetRecord::ColonistsOrganics, 1);
  planet.set(PlanetRecord::ColonistsEquipment, 1);
  return planet;
}

TEST(Citadel, ReadyOnlyWhenEveryRequirementIsMet) {
  EXPECT_TRUE(CitadelReady(ReadyPlanet(0)));
  EXPECT_TRUE(CitadelReady(ReadyPlanet(5)));

  // CitadelDays above 0 means a level is still being built, which blocks readiness even when the
  // planet is fully stocked.
  PlanetRecord building = ReadyPlanet(2);
  building.set(PlanetRecord::CitadelDays, 1);
  EXPECT_FALSE(CitadelReady(building));

  PlanetRecord shortOfOre = ReadyPlanet(2);
  shortOfOre.set(PlanetRecord::FuelOre, shortOfOre.get(PlanetRecord::FuelOre) - 1);
  EXPECT_FALSE(CitadelReady(shortOfOre));

  PlanetRecord shortOfColonists = ReadyPlanet(2);
  // Taking one colonist from the equipment field leaves the total one short, which shows all three
  // fields are summed.
  shortOfColonists.set(PlanetRecord::ColonistsEquipment, 0);
  EXPECT_FALSE(CitadelReady(shortOfColonists));

  // At levels 6, 7 and 200 no stock is enough, so there is no level above the table.
  for (int level : {6, 7, 200}) {
    PlanetRecord rich = MakePlanet("P", kRace, 3, 0, level);
    rich.set(PlanetRecord::FuelOre, 900000);
    rich.set(PlanetRecord::Organics, 900000);
    rich.set(PlanetRecord::Equipment, 900000);
    rich.set(PlanetRecord::ColonistsOre, 900000);
    EXPECT_FALSE(CitadelReady(rich)) << level;
  }
  PlanetRecord wildType = ReadyPlanet(0);
  // Only a type with requirements can be ready; type 7 fails even with the type 0 stocks.
  wildType.set(PlanetRecord::Type, 7);
  EXPECT_FALSE(CitadelReady(wildType));
}

TEST(Citadel, BuildingALevelPaysInGoodsNotColonists) {
  PlanetRecord planet = ReadyPlanet(3);  // building level 4 of type 0: 1000/1200/1000, 10 days
  BuildCitadelLevel(planet);
  EXPECT_EQ(planet.get(PlanetRecord::Citadel), 4);
  EXPECT_EQ(planet.get(PlanetRecord::CitadelDays), 10);
  // Fuel and organics were stocked exactly and drop to 0. Equipment had 5 to spare and keeps 5.
  EXPECT_EQ(planet.get(PlanetRecord::FuelOre), 0);
  EXPECT_EQ(planet.get(PlanetRecord::Organics), 0);
  EXPECT_EQ(planet.get(PlanetRecord::Equipment), 5);
  // ColonistsOre stays at need-2 = 5998, so colonists are a threshold and not a cost.
  EXPECT_EQ(planet.get(PlanetRecord::ColonistsOre), 5998);
}

TEST(Citadel, WeaponsFollowTheLevel) {
  struct Case {
    int level;
    int military, atmosphere, sector, byte140;
  } cases[] = {{2, 9, 9, 9, 0},   {3, 0, 9, 9, 0},   {4, 0, 100, 0, 0},
               {6, 0, 100, 0, 0}, {7, 0, 100, 0, 1}, {8, 9, 9, 9, 0}};
  for (const auto& c : cases) {
    PlanetRecord planet = MakePlanet("P", kRace, 3, 0, c.level);
    planet.set(PlanetRecord::MilitaryReaction, 9);
    planet.set(PlanetRecord::AtmosphereQuasar, 9);
    planet.set(PlanetRecord::SectorQuasar, 9);
    ArmCitadel(planet);
    EXPECT_EQ(planet.get(PlanetRecord::MilitaryReaction), c.military) << c.level;
    EXPECT_EQ(planet.get(PlanetRecord::AtmosphereQuasar), c.atmosphere) << c.level;
    EXPECT_EQ(planet.get(PlanetRecord::SectorQuasar), c.sector) << c.level;
    EXPECT_EQ(planet.get(PlanetRecord::Byte140), c.byte140) << c.level;
  }
}

class RestockPhases : public ::testing::Test {
 protected:
  // Home is sector 20, with race space 21 and 22.
  RestockPhases() : h(HostSetup{}, RaceSetup{.raceSpace = {21, 22}}) {}
  RunHarness h;
};

// Planet 1 belongs to the race and is fully stocked, so it is restocked to 1500 fighters and gains
// citadel level 1. The human planet keeps its 500 fighters, and the unused race record is never
// upgraded.
TEST_F(RestockPhases, OnlyRacePlanetsInUseAreRestockedAndUpgraded) {
  h.host.Write(1, ReadyPlanet(0));
  h.host.PutPlanet(2, "Human", 5, 3);
  PlanetRecord gone = ReadyPlanet(0);
  gone.set(PlanetRecord::InUse, 0);
  h.host.Write(3, gone);
  RunState& run = h.Start();
  RestockPlanets(run);
  UpgradeCitadels(run);
  EXPECT_EQ(h.Read<PlanetRecord>(1).get(PlanetRecord::Citadel), 1);
  EXPECT_EQ(h.Read<PlanetRecord>(1).get(PlanetRecord::Fighters), 1500);
  EXPECT_EQ(h.Read<PlanetRecord>(2).get(PlanetRecord::Fighters), 500);
  EXPECT_EQ(h.Read<PlanetRecord>(3).get(PlanetRecord::Citadel), 0);
  EXPECT_NE(h.Transcript().find("Upgrading Planet P's Citadel..."), std::string::npos);
}

TEST_F(RestockPhases, SectorDefencesAreRefilledButNeverRestored) {
  h.host.SetFighters(21, 10, kRace);
  h.host.SetMines(21, 249, 0, kRace);
  h.host.SetFighters(22, 0, kRace);  // destroyed: stays so
  h.host.SetMines(22, 5, 5, kRace);
  h.host.SetFighters(5, 10, kRace);  // outside race space
  h.host.SetFighters(20, 999999, kRace);
  RunState& run = h.Start();
  RestockSectorDefences(run);
  SectorRecord home = h.Read<SectorRecord>(20);
  // 999999 plus the refill is cut to 1000000.
  EXPECT_EQ(home.get(SectorRecord::Fighters), 1000000);
  EXPECT_EQ(home.get(SectorRecord::Armids), 250);
  SectorRecord territory = h.Read<SectorRecord>(21);
  // Territory fighters gain 1000 (10 becomes 1010), armids are topped up to 250 and limpets stay
  // at 0.
  EXPECT_EQ(territory.get(SectorRecord::Fighters), 1010);
  EXPECT_EQ(territory.get(SectorRecord::Armids), 250);
  EXPECT_EQ(territory.get(SectorRecord::Limpets), 0);
  // A race sector whose fighters are at 0 counts as destroyed and gets no mines either.
  EXPECT_EQ(h.Read<SectorRecord>(22).get(SectorRecord::Armids), 5);
  EXPECT_EQ(h.Read<SectorRecord>(5).get(SectorRecord::Fighters), 10);
}

// The home sector follows the same rule: zero fighters means nothing is refilled and nothing is
// reported for sector 20.
TEST_F(RestockPhases, HomeSectorWhoseFightersAreGoneIsNotRefilled) {
  h.host.SetFighters(20, 0, kRace);
  h.host.SetMines(20, 5, 5, kRace);
  RunState& run = h.Start();
  RestockSectorDefences(run);
  SectorRecord home = h.Read<SectorRecord>(20);
  EXPECT_EQ(home.get(SectorRecord::Fighters), 0);
  EXPECT_EQ(home.get(SectorRecord::Armids), 5);
  EXPECT_EQ(home.get(SectorRecord::Limpets), 5);
  EXPECT_EQ(h.Transcript().find("in Sector 20"), std::string::npos);
}

// Five race planets already sit in home sector 20, so the new one goes to 21, the lowest race
// sector after it. It takes record 6, the first free record, and only one planet is made per call.
TEST_F(RestockPhases, NewPlanetGoesToTheLowestRaceSectorWithRoom) {
  h.settings.PlanetCreationOdds = 100;
  for (int p = 1; p <= 5; ++p)
    h.host.PutPlanet(p, "Full", kRace, 20);
  RunState& run = h.Start();
  FoundNewPlanet(run);
  PlanetRecord planet = h.Read<PlanetRecord>(6);
  EXPECT_EQ(planet.get(PlanetRecord::Sector), 21);
  EXPECT_EQ(planet.get(PlanetRecord::Owner), kRace);
  EXPECT_EQ(planet.get(PlanetRecord::CorpName), "THE KALDRI HIGH COUNCIL");
  EXPECT_EQ(planet.get(PlanetRecord::InUse), 1);
  EXPECT_EQ(planet.get(PlanetRecord::ColonistsOre), 1000);
  EXPECT_EQ(planet.get(PlanetRecord::Day84), 400);
  EXPECT_LE(planet.get(PlanetRecord::Type), 6);
  std::string name = planet.get(PlanetRecord::Name);
  // The name takes the form three letters B to Z, a dash, then three digits 1 to 9.
  ASSERT_EQ(name.size(), 7u);
  for (int i : {0, 1, 2})
    EXPECT_TRUE(name[i] >= 'B' && name[i] <= 'Z') << name;
  EXPECT_EQ(name[3], '-');
  for (int i : {4, 5, 6})
    EXPECT_TRUE(name[i] >= '1' && name[i] <= '9') << name;
  EXPECT_EQ(h.Read<PlanetRecord>(7).get(PlanetRecord::InUse), 0) << "one planet a day";
}

TEST_F(RestockPhases, NewPlanetNeedsOddsAndAFreeRecord) {
  h.settings.PlanetCreationOdds = 0;
  RunState& run = h.Start();
  // Odds of 0 stop the first call before any record is searched.
  FoundNewPlanet(run);
  EXPECT_EQ(h.Transcript().find("new planet"), std::string::npos);

  h.settings.PlanetCreationOdds = 100;
  for (int p = 1; p <= 10; ++p)
    h.host.PutPlanet(p, "Far", 5, 3);
  FoundNewPlanet(run);
  EXPECT_EQ(CountOf(h.Transcript(), "No Planet records currently available..."), 3);
}

TEST(NewPlanetName, DrawsLettersAndDigitsFromTheirRanges) {
  ScriptedRandom random;
  // Letters are 'B' plus the draw (0 gives B, 24 gives Z, 12 gives N), and digits are '1' plus the
  // draw (0 gives 1, 8 gives 9, 4 gives 5), which makes BZN-195.
  random.QueueDraws({0, 24, 12, 0, 8, 4});
  EXPECT_EQ(NewPlanetName(random), "BZN-195");
}

// Planet 3 has the race's owner code but a foreign corporation name and is still destroyed, so the
// corporation name decides. Planet 2 carries the race name and is kept, and planet 4 lies outside
// race space.
TEST_F(RestockPhases, ForeignPlanetsInRaceSpaceAreDestroyed) {
  h.host.PutPlanet(1, "Colony", 5, 21);
  PlanetRecord mine = MakePlanet("Captured", kRace, 20);
  mine.set(PlanetRecord::CorpName, "HUMANS INC");
  h.host.Write(3, mine);
  h.host.PutPlanet(4, "Outside", 5, 3);
  SectorRecord sector = h.Read<SectorRecord>(21);
  sector.set(SectorRecord::NavHaz, 250);
  h.host.Write(21, sector);
  h.host.PutPlanet(2, "Home", kRace, 20);
  PlanetRecord home = h.Read<PlanetRecord>(2);
  home.set(PlanetRecord::CorpName, race::kCorpName);
  h.host.Write(2, home);
  RunState& run = h.Start();
  DestroyEnemyPlanets(run);

  for (int p : {1, 3}) {
    PlanetRecord gone = h.Read<PlanetRecord>(p);
    EXPECT_EQ(gone.get(PlanetRecord::InUse), 0) << p;
    EXPECT_EQ(gone.get(PlanetRecord::Sector), 0) << p;
    EXPECT_EQ(gone.get(PlanetRecord::Name), "") << p;
  }
  EXPECT_EQ(h.Read<PlanetRecord>(2).get(PlanetRecord::InUse), 1);
  EXPECT_EQ(h.Read<PlanetRecord>(4).get(PlanetRecord::InUse), 1);
  // The navigation hazard of 250 rises but is cut at 255, the largest value a byte holds.
  EXPECT_EQ(h.Read<SectorRecord>(21).get(SectorRecord::NavHaz), 255) << "stops at the byte";
  auto journal = h.host.JournalEntries();
  ASSERT_EQ(journal.size(), 2u);
  EXPECT_EQ(journal[0].get(JournalRecord::Text),
            "~G~iTHE KALDRI HIGH COUNCIL~B~8 DESTROYED ~c~i the planet ~f~iCaptured");
}

TEST_F(RestockPhases, TerritoryGrowsByOneSectorBesideTheLowestRaceSector) {
  h.host.SetNebula(23, "Actacon");
  h.host.SetWarps(20, {21});
  // Sector 21's warps are skipped in turn: FedSpace 5, race sector 22, 300 beyond the universe and
  // -4. Sector 23 is the first that can be taken.
  h.host.SetWarps(21, {5, 22, 300, -4, 23, 24});  // FedSpace, race space, wild warps, free
  RunState& run = h.Start();
  ExpandTerritory(run);
  SectorRecord converted = h.Read<SectorRecord>(23);
  EXPECT_EQ(converted.get(SectorRecord::Nebula), "Morhavel Nebulae");
  EXPECT_EQ(converted.get(SectorRecord::Beacon), "< KALDRI SPACE >");
  EXPECT_EQ(h.Read<SectorRecord>(24).get(SectorRecord::Nebula), "");
  // Each conversion appends a line: the sector number right-aligned in four characters, followed
  // by the old nebula name.
  EXPECT_EQ(ReadFileBytes(h.moduleDir.path() / "KALDRIS.UI"), "  23Actacon\r\n");
  EXPECT_NE(h.Transcript().find("Converting sector 23 in Actacon to Morhavel Nebulae..."),
            std::string::npos);

  // The second call takes sector 24. Its nebula was blank, so its line has no name and the
  // transcript says *Unexplored*.
  ExpandTerritory(run);  // next: sector 24, the next warp of sector 21, unexplored
  EXPECT_EQ(h.Read<SectorRecord>(24).get(SectorRecord::Nebula), "Morhavel Nebulae");
  EXPECT_EQ(ReadFileBytes(h.moduleDir.path() / "KALDRIS.UI"), "  23Actacon\r\n  24\r\n");
  EXPECT_NE(h.Transcript().find("in *Unexplored* to"), std::string::npos);
}

// A sector is converted only once its line is in KALDRIS.UI: without the line the uninstaller
// could never give it back, so the run stops with the module-file code and a report.
TEST_F(RestockPhases, TerritoryStopsWhenTheUninstallLineCannotBeWritten) {
  h.host.SetNebula(23, "Actacon");
  h.host.SetWarps(20, {21});
  h.host.SetWarps(21, {23});
  std::filesystem::remove(h.moduleDir.path() / "KALDRIS.UI");
  // A directory in place of the file makes the append fail. The run then raises FatalExit with
  // code 3, and sector 23 keeps its nebula.
  std::filesystem::create_directory(h.moduleDir.path() / "KALDRIS.UI");
  RunState& run = h.Start();
  try {
    ExpandTerritory(run);
    ADD_FAILURE() << "the run went on";
  } catch (const FatalExit& fatal) {
    EXPECT_EQ(fatal.code, 3);
  }
  EXPECT_EQ(h.Read<SectorRecord>(23).get(SectorRecord::Nebula), "Actacon");
  EXPECT_NE(h.Transcript().find("Error Writing KALDRIS.UI: Is a directory.\n"
                                "\xAF Sector 23 was not converted.\n"
                                "Unable to continue..."),
            std::string::npos)
      << h.Transcript();
}

TEST_F(RestockPhases, TerritoryNeverTakesFedSpaceOrALane) {
  h.host.SetWarps(20, {10});
  h.host.SetWarps(21, {});
  h.host.SetWarps(22, {15});
  std::ofstream(h.moduleDir.path() / "FEDSPACE.DAT") << "15\r\n";
  std::ofstream(h.moduleDir.path() / "0&9PORTS.DAT") << "   0\r\n   0\r\n   0\r\n";
  RunState& run = h.Start();
  // The lanes must be loaded before ExpandTerritory so that lane sectors are known; the test stops
  // if loading fails.
  ASSERT_TRUE(h.navigator->LoadSpaceLanes());
  ExpandTerritory(run);
  EXPECT_EQ(h.Read<SectorRecord>(10).get(SectorRecord::Nebula), "");
  EXPECT_EQ(h.Read<SectorRecord>(15).get(SectorRecord::Nebula), "");
  // Neither sector 10 nor sector 15 is taken, and nothing is appended to KALDRIS.UI.
  EXPECT_EQ(ReadFileBytes(h.moduleDir.path() / "KALDRIS.UI"), "");
}

}  // namespace
}  // namespace kald::test
