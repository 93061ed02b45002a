// The limpet sweep: the taunt for a limpet on the race ship, and the chase of ships carrying the
// race's limpets. Ring universe, home sector 20, race ship of class 2 (2 turns a warp).

#include <gtest/gtest.h>

#include "kaldris/limpet_sweep.h"
#include "kaldris/round.h"
#include "kaldris/run_state.h"
#include "run_harness.h"

namespace kald::test {
namespace {

constexpr int kHome = 20;
constexpr int kToday = 400;
const std::int16_t kRace = CorpOwnerCode(1);

class LimpetSweepTest : public ::testing::Test {
 protected:
  LimpetSweepTest() : h(HostSetup{}, RaceSetup{.players = 1, .firstShip = 1, .shipClass = 2}) {
    h.settings.InitialShipClass = 2;
    h.settings.BestShipClass = 2;
  }
  // A human ship in `sector` carrying a limpet of `limpetOwner`.
  void PutMarkedShip(int n, int sector, std::int16_t limpetOwner, std::int16_t owner = 5) {
    ShipRecord ship = MakeShip("Prey", owner, sector, 3);
    ship.set(ShipRecord::LimpetOwner, limpetOwner);
    h.host.Write(n, ship);
  }
  RunState& StartWithTurns(int turns) {
    RunState& run = h.Start();
    run.ReadUser(1);
    run.SetPlayer(1);
    run.user.set(UserRecord::Turns, static_cast<std::int16_t>(turns));
    run.user.set(UserRecord::PlayDay, kToday);
    run.WriteUser(1);
    return run;
  }
  RunHarness h;
};

TEST(LimpetTaunt, IsCutToTheMessageText) {
  std::string taunt = LimpetTaunt();
  EXPECT_EQ(taunt.size(), 160u);
  EXPECT_EQ(taunt.substr(0, 4), "~E~i");
  EXPECT_EQ(taunt.substr(160 - 25), "lousy Limpet tracking min");
}

TEST_F(LimpetSweepTest, LimpetOnTheHullIsRemovedAndItsOwnerTaunted) {
  ShipRecord ship = h.Read<ShipRecord>(1);
  ship.set(ShipRecord::LimpetOwner, 5);
  h.host.Write(1, ship);
  RunState& run = StartWithTurns(0);
  ScanShipForLimpets(run, 1);
  EXPECT_EQ(h.Read<ShipRecord>(1).get(ShipRecord::LimpetOwner), 0);
  auto messages = h.host.Messages();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[1].get(MessageRecord::ToUser), 5);
  EXPECT_EQ(messages[1].get(MessageRecord::FromCode), 1);
  EXPECT_EQ(messages[1].get(MessageRecord::Text), LimpetTaunt());
  EXPECT_NE(h.Transcript().find("Removing Limpet Mine from Kaldri1's Ship..."), std::string::npos);
}

TEST_F(LimpetSweepTest, CorporationLimpetTauntsEveryMember) {
  h.host.PutUser(4, "Ann", "ann", 3, 0, 2);
  h.host.PutUser(5, "Bob", "bob", 3, 0, 2);
  ShipRecord ship = h.Read<ShipRecord>(1);
  ship.set(ShipRecord::LimpetOwner, -12);
  h.host.Write(1, ship);
  RunState& run = StartWithTurns(0);
  ScanShipForLimpets(run, 1);
  auto messages = h.host.Messages();
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages[1].get(MessageRecord::ToUser), 4);
  EXPECT_EQ(messages[2].get(MessageRecord::ToUser), 5);
}

TEST_F(LimpetSweepTest, RoundScansTheHullBeforeTheRefitClearsIt) {
  ShipRecord ship = h.Read<ShipRecord>(1);
  ship.set(ShipRecord::LimpetOwner, 5);
  h.host.Write(1, ship);
  RunState& run = StartWithTurns(0);
  run.user.set(UserRecord::Turns, 1);
  RunRound(run, 1);
  EXPECT_EQ(h.host.Messages().size(), 2u);
  const std::string t = h.Transcript();
  EXPECT_LT(t.find("Scanning Kaldri1's Ship for ENEMY Limpet Mines..."),
            t.find("Restocking Kaldri1's Ship..."));
}

TEST_F(LimpetSweepTest, ChaseNeedsTurnsForTheWholeCourseFirst) {
  PutMarkedShip(5, 24, kRace);  // four hops: 10 turns needed
  RunState& run = StartWithTurns(9);
  HuntActivatedLimpets(run, 1);
  EXPECT_NE(h.Transcript().find("Activated Limpet found in Sector 24, on Ship [5]..."),
            std::string::npos);
  EXPECT_NE(h.Transcript().find("Kaldri1 does not have enough turns left to reach sector 24..."),
            std::string::npos);
  EXPECT_EQ(run.PlayerSector(), kHome);
}

TEST_F(LimpetSweepTest, ChaseWithJustEnoughTurnsReachesTheQuarryThenHeadsHome) {
  PutMarkedShip(5, 24, 1);  // the player's own limpet counts as the race's
  RunState& run = StartWithTurns(12);
  HuntActivatedLimpets(run, 1);
  const std::string t = h.Transcript();
  // The course is plotted while the working ship record still holds the quarry (class 3, three
  // turns a warp); the chase itself costs the race ship's two turns a warp.
  EXPECT_NE(t.find("The shortest path (4 hops, 12 turns) from sector 20 to sector 24 is:"),
            std::string::npos);
  EXPECT_NE(t.find("Kaldri1 warps to sector 24, 4 turns left..."), std::string::npos);
  EXPECT_NE(t.find("Kaldri1 has 4 turns left;  Attempting to get home..."), std::string::npos);
  EXPECT_NE(t.find("Kaldri1 did not have enough turns to get home..."), std::string::npos);
  EXPECT_EQ(h.Read<UserRecord>(1).get(UserRecord::Sector), 22);
  EXPECT_EQ(h.Read<ShipRecord>(1).get(ShipRecord::Sector), 22);
}

// Moves alone never spend the last turn of a chase (it starts with a turn reserve); the way
// home can, and the scan still looks at the next ship.
TEST_F(LimpetSweepTest, TurnsSpentOnTheWayHomeLeaveTheScanGoing) {
  PutMarkedShip(5, 24, kRace);
  PutMarkedShip(6, 16, kRace);
  RunState& run = StartWithTurns(10);
  HuntActivatedLimpets(run, 1);
  EXPECT_EQ(CountOf(h.Transcript(), "Activated Limpet found"), 2);
  EXPECT_NE(h.Transcript().find("Kaldri1 warps to sector 23, 0 turns left..."), std::string::npos);
  EXPECT_NE(h.Transcript().find("enough turns left to reach sector 16..."), std::string::npos);
  EXPECT_EQ(run.PlayerSector(), 23);
}

// A chase keeps a warp's worth of turns in hand, so only an encounter can end the turns on the
// way: here a certain hazard destroys the weak race ship. The scan stops there, without the way
// home and without looking at the next ship.
TEST_F(LimpetSweepTest, ChaseThatEndsTheTurnsEndsTheScan) {
  PutMarkedShip(5, 22, kRace);
  PutMarkedShip(6, 18, kRace);
  ShipRecord weak = h.Read<ShipRecord>(1);
  weak.set(ShipRecord::Fighters, 10);
  weak.set(ShipRecord::Shields, 10);
  h.host.Write(1, weak);
  SectorRecord hazard = h.Read<SectorRecord>(21);
  hazard.set(SectorRecord::NavHaz, 100);
  h.host.Write(21, hazard);
  RunState& run = StartWithTurns(40);
  HuntActivatedLimpets(run, 1);
  const std::string t = h.Transcript();
  EXPECT_EQ(CountOf(t, "Activated Limpet found"), 1);
  EXPECT_NE(t.find("    \xAF"
                   " not enough turns to complete this warp..."),
            std::string::npos);
  EXPECT_EQ(t.find("Attempting to get home"), std::string::npos);
  EXPECT_EQ(h.Read<UserRecord>(1).get(UserRecord::Turns), 0);
}

TEST_F(LimpetSweepTest, FedSpaceHidesTheQuarryUnlessAllowed) {
  PutMarkedShip(5, 3, kRace);
  h.settings.AllowFedSpace = false;
  RunState& run = StartWithTurns(100);
  HuntActivatedLimpets(run, 1);
  EXPECT_NE(h.Transcript().find("Lucky for him he's hiding in Fedspace, Kaldri1~c thinks to "
                                "himself..."),
            std::string::npos);
  EXPECT_EQ(run.PlayerSector(), kHome);
}

TEST_F(LimpetSweepTest, RaceShipsWreckedShipsAndForeignLimpetsAreNoQuarry) {
  PutMarkedShip(5, 24, kRace, kRace);  // the race's own ship
  PutMarkedShip(6, 24, 7);             // someone else's limpet
  PutMarkedShip(7, 24, kRace);
  ShipRecord gone = h.Read<ShipRecord>(7);
  gone.set(ShipRecord::Status, 0);
  h.host.Write(7, gone);
  PutMarkedShip(8, 0, kRace);  // lost in combat: Status 1, no sector
  RunState& run = StartWithTurns(100);
  HuntActivatedLimpets(run, 1);
  EXPECT_EQ(CountOf(h.Transcript(), "Activated Limpet found"), 1);
  EXPECT_NE(h.Transcript().find("enough turns left to reach sector 0..."), std::string::npos);
  EXPECT_EQ(run.PlayerSector(), kHome);
}

TEST_F(LimpetSweepTest, RoundEndStoresTheRaceShipNotTheLastShipScanned) {
  PutMarkedShip(9, 24, 7);
  RunState& run = StartWithTurns(1);
  RunRound(run, 1);
  EXPECT_EQ(h.Read<ShipRecord>(9).get(ShipRecord::Sector), 24);
  EXPECT_EQ(h.Read<ShipRecord>(1).get(ShipRecord::Sector), kHome);
  EXPECT_EQ(h.Read<ShipRecord>(1).get(ShipRecord::Class), 2);
}

}  // namespace
}  // namespace kald::test
