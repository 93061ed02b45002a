// Host records with values the host game never writes: the encounter reads and writes nothing
// outside its files and tables, and counts stop at their fields' limits.

#include <limits>

#include "tests/encounter/encounter_fixture.h"

namespace kald::test {
namespace {

using WildData = EncounterTest;

constexpr std::int32_t kMax32 = std::numeric_limits<std::int32_t>::max();

TEST_F(WildData, SectorsOutsideTheUniverseHaveNoEncounter) {
  // 0, negative numbers and anything from 31 up are all outside this universe. None of them prints
  // anything.
  for (int sector : {0, -3, 31, 5000}) {
    Enter(sector);
  }
  EXPECT_EQ(console.Transcript(), "");
}

TEST_F(WildData, RaceShipNumberBeyondTheShipFileIsNeitherReadNorWritten) {
  // Ship 9000 lies beyond the 11-record ship file. The hazard kill clears the player's ship
  // without adding records.
  Edit<UserRecord>(kRacePlayer, [](UserRecord& u) { u.set(UserRecord::Ship, 9000); });
  Edit<SectorRecord>(kSector, [](SectorRecord& s) { s.set(SectorRecord::NavHaz, 100); });
  Enter();
  EXPECT_EQ(host.RecordCount(HostFile::Ship), 11);
  EXPECT_EQ(host.Read<UserRecord>(kRacePlayer).get(UserRecord::Ship), 0);
}

TEST_F(WildData, UnknownShipClassesFightWithOddsOne) {
  // Classes 200 and 250 both fight at odds 1, so the enemy's 100 + 100 strikes for exactly 200.
  // The class name in the destroy line is empty.
  PutRaceShip(1000, 1000, 200);
  PutEnemyShip(100, 100);
  Edit<ShipRecord>(kHumanShip, [](ShipRecord& s) { s.set(ShipRecord::Class, 250); });
  Enter();
  EXPECT_TRUE(ShownPart("receives 200 damage from the attack..."));
  EXPECT_TRUE(
      Shown("      \xAF"
            " Tovrel DESTROYS Orland's, [5], [3]..."));
}

TEST_F(WildData, OwnerCodesNamingNobodyReadNothing) {
  // Each ship is still destroyed, but silently, and no alignment changes for the fighters of owner
  // 999.
  PutEnemyShip(100, 100, 500, 3);   // a user beyond MaxUsers
  PutEnemyShip(100, 100, -100, 4);  // corporation 90
  host.SetFighters(kSector, 10, 999);
  Edit<UserRecord>(kRacePlayer, [](UserRecord& u) { u.set(UserRecord::Alignment, 77); });
  Enter();
  EXPECT_EQ(host.Read<ShipRecord>(3).get(ShipRecord::Status), 0);
  EXPECT_EQ(host.Read<ShipRecord>(4).get(ShipRecord::Status), 0);
  EXPECT_FALSE(ShownPart("attacks"));
  EXPECT_EQ(run.user.get(UserRecord::Alignment), 77);
}

TEST_F(WildData, PortNumbersOutOfRangeAreLeftAlone) {
  // Each out-of-range port number is written back unchanged and no port stage runs.
  for (std::int16_t port : {11, 5000, -7, -2}) {
    Edit<SectorRecord>(kSector, [port](SectorRecord& s) { s.set(SectorRecord::PortNumber, port); });
    Enter();
    EXPECT_EQ(host.Read<SectorRecord>(kSector).get(SectorRecord::PortNumber), port);
  }
  EXPECT_FALSE(ShownPart("Starport"));
}

TEST_F(WildData, NavHazStopsAtItsLimit) {
  // Every draw is within a hazard of 255, and the wreck adds one more.
  Edit<SectorRecord>(kSector, [](SectorRecord& s) { s.set(SectorRecord::NavHaz, 255); });
  Enter();
  ExpectShipLost(0);
  // The wreck's added point stops at 255, the field's limit.
  EXPECT_EQ(host.Read<SectorRecord>(kSector).get(SectorRecord::NavHaz), 255);
}

TEST_F(WildData, EndlessDisruptorsStopWhenTheMinesAreGone) {
  host.SetMines(kSector, 255, 0, kHuman);
  Edit<ShipRecord>(kRaceShip, [](ShipRecord& s) { s.set(ShipRecord::MineDisruptors, 32767); });
  Enter();
  EXPECT_EQ(host.Read<SectorRecord>(kSector).get(SectorRecord::Armids), 0);
  // Clearing stops with the 255 mines, so fewer than 255 disruptors are spent.
  EXPECT_GT(run.ship.get(ShipRecord::MineDisruptors), 32767 - 255);
}

TEST_F(WildData, HugeCountsDoNotOverflow) {
  PutRaceShip(kMax32, kMax32);
  host.SetFighters(kSector, kMax32, kHuman);
  Edit<UserRecord>(kHuman, [](UserRecord& u) {
    u.set(UserRecord::Alignment, std::numeric_limits<std::int32_t>::min());
  });
  PlanetRecord planet = PutPlanet(2, "Cinder");
  planet.set(PlanetRecord::Citadel, 200);
  planet.set(PlanetRecord::Type, 9);
  planet.set(PlanetRecord::Fighters, kMax32);
  planet.set(PlanetRecord::MilitaryReaction, 255);
  planet.set(PlanetRecord::SectorQuasar, 255);
  planet.set(PlanetRecord::FuelOre, kMax32);
  host.Write(2, planet);
  Enter();
  ExpectShipLost(kHuman);
  // The ship falls to the planet first, so the alignment rule on the huge counts is never applied.
  EXPECT_EQ(run.user.get(UserRecord::Alignment), 0);  // destroyed before the fighters
}

TEST_F(WildData, HugeMilitaryReactionIsShownWhole) {
  PutRaceShip(kMax32, kMax32);
  PlanetRecord planet = PutPlanet(2, "Cinder");
  planet.set(PlanetRecord::Citadel, 2);
  planet.set(PlanetRecord::Fighters, kMax32);
  planet.set(PlanetRecord::MilitaryReaction, 255);
  host.Write(2, planet);
  Enter();
  // 2147483647 x 255 x 2, past 32 bits
  EXPECT_TRUE(ShownPart("receives 1,095,216,659,970 damage from Cinder's, [2] Military"));
  ExpectShipLost(kHuman);
}

}  // namespace
}  // namespace kald::test
