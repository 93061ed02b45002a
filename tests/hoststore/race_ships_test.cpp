/*
 * Tests the ship refit and race-ship setup routines. RefitShip should give a ship its class's
 * equipment, take exactly one random draw for the cloak, and mark only class 16. A class outside
 * the table keeps its equipment. NewRaceShip fills the generic fields but keeps the name, sector
 * and owner it is given.
 */
#include "config/race_ships.h"

#include <gtest/gtest.h>

#include "config/module_settings.h"
#include "hoststore/ship_classes.h"
#include "runtime/random.h"
#include "store_test_support.h"

namespace kald::test {
namespace {

TEST(RefitShip, GivesBackTheClassEquipment) {
  ShipRecord ship = MakeShip("Velkaran-3", -13, 9, 10);
  ship.set(ShipRecord::Fighters, 12);
  ship.set(ShipRecord::LimpetOwner, 4);
  ship.set(ShipRecord::FuelOre, 30);
  Random random(1);
  // The refit resets fighters, shields and holds to the class values. It clears fuel ore and the
  // limpet owner.
  RefitShip(10, ship, random);
  EXPECT_EQ(ship.get(ShipRecord::Fighters), 10000);
  EXPECT_EQ(ship.get(ShipRecord::Shields), 3000);
  EXPECT_EQ(ship.get(ShipRecord::Holds), 50);
  EXPECT_EQ(ship.get(ShipRecord::EmptyHolds), 50);
  EXPECT_EQ(ship.get(ShipRecord::FuelOre), 0);
  EXPECT_EQ(ship.get(ShipRecord::LimpetOwner), 0);
  EXPECT_EQ(ship.get(ShipRecord::Mines), 5);
  EXPECT_EQ(ship.get(ShipRecord::Byte117), 2);
  EXPECT_EQ(ship.get(ShipRecord::Corbomite), 1000);
  EXPECT_EQ(ship.get(ShipRecord::MineDisruptors), 5);
  EXPECT_EQ(ship.get(ShipRecord::Byte152), 0);
}

TEST(RefitShip, MarksOnlyInterdictorsAndDrawsOnceForTheCloak) {
  int cloaked = 0;
  Random random(99);
  for (int refit = 0; refit < 2000; ++refit) {
    int shipClass = refit % kShipClassCount;
    ShipRecord ship;
    // The copy advances by one draw. Matching the next draws proves RefitShip used exactly one.
    Random expected = random;
    RefitShip(shipClass, ship, random);
    expected(100);
    EXPECT_EQ(random(1000), expected(1000));  // exactly one draw
    // Only class 16 sets Byte152.
    EXPECT_EQ(ship.get(ShipRecord::Byte152), shipClass == 16 ? 1 : 0);
    cloaked += ship.get(ShipRecord::Cloaked);
  }
  // The 2000 refits should cloak close to half the ships, so the count must fall between 850 and
  // 1150.
  EXPECT_GT(cloaked, 850);
  EXPECT_LT(cloaked, 1150);
}

TEST(RefitShip, AnUnknownClassKeepsItsEquipment) {
  ShipRecord ship = MakeShip("Odd", 2, 4, 200);
  Random random;
  // Class 200 lies outside the table, so the values MakeShip gave stay in place.
  RefitShip(200, ship, random);
  EXPECT_EQ(ship.get(ShipRecord::Fighters), 1000);
  EXPECT_EQ(ship.get(ShipRecord::Shields), 400);
  EXPECT_EQ(ship.get(ShipRecord::Holds), 50);
  EXPECT_EQ(ship.get(ShipRecord::Corbomite), 1000);
}

TEST(NewRaceShip, SetsTheGenericFieldsAndLeavesNameSectorOwner) {
  HostFixture host;
  Console console(Console::Output::None);
  HostStore store(console);
  // The clock's 13:02:03 appears in the registration stamp as 01:02:03 PM, after the store's date.
  store.SetClock([] { return LocalTime{2024, 1, 1, 13, 2, 3, 0}; });
  store.SetHostDirectory(host.Dir());
  ASSERT_TRUE(store.OpenConfig());
  ModuleSettings settings;
  settings.RacePassword = "s3cret";

  ShipRecord ship = MakeShip("Velkaran-7", -12, 33, 3);
  ship.set(ShipRecord::Kills, 9);
  Random random;
  // NewRaceShip also runs the class refit, which is why Fighters and Byte152 take class 16's
  // values.
  NewRaceShip(16, ship, store, settings, random);
  EXPECT_EQ(ship.get(ShipRecord::Name), "Velkaran-7");
  EXPECT_EQ(ship.get(ShipRecord::Sector), 33);
  EXPECT_EQ(ship.get(ShipRecord::Owner), -12);
  EXPECT_EQ(ship.get(ShipRecord::Registered), store.DateText() + " 01:02:03 PM");
  EXPECT_EQ(ship.get(ShipRecord::Password), "s3cret");
  EXPECT_EQ(ship.get(ShipRecord::Status), 1);
  EXPECT_EQ(ship.get(ShipRecord::Class), 16);
  EXPECT_EQ(ship.get(ShipRecord::Byte113), 6);
  // Kills left from the old ship are reset to 0.
  EXPECT_EQ(ship.get(ShipRecord::Kills), 0);
  EXPECT_EQ(ship.get(ShipRecord::Fighters), 100000);
  EXPECT_EQ(ship.get(ShipRecord::Byte152), 1);
}

}  // namespace
}  // namespace kald::test
