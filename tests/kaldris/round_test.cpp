// A race player's round on a ring universe (sector s warps to s - 1 and s + 1), home sector 20.

#include <gtest/gtest.h>

#include <fstream>

#include "kaldris/round.h"
#include "kaldris/run_state.h"
#include "run_harness.h"

namespace kald::test {
namespace {

// The race's home sector in this fixture; rounds that go home, or that repair a wild sector, end
// here.
constexpr int kHome = 20;
// The host's current day; the round writes it to PlayDay and measures waiting days and death
// delays against it.
constexpr int kToday = 400;
// Owner code that a newly made race ship must carry.
const std::int16_t kRace = CorpOwnerCode(1);

class Round : public ::testing::Test {
 protected:
  // One race player; with the initial and best class both 10, no upgrade changes the ship unless a
  // test raises BestShipClass.
  Round() : h(HostSetup{}, RaceSetup{.players = 1}) {
    h.settings.InitialShipClass = 10;  // 3 turns a warp
    h.settings.BestShipClass = 10;
  }

  // Read-modify-write of user record 1, so every other field keeps what the fixture or an earlier
  // round left; the casts fit the 16-bit record fields.
  void SetUser(int sector, int turns, int playDay) {
    UserRecord user = h.Read<UserRecord>(1);
    user.set(UserRecord::Sector, static_cast<std::int16_t>(sector));
    user.set(UserRecord::Turns, static_cast<std::int16_t>(turns));
    user.set(UserRecord::PlayDay, static_cast<std::int16_t>(playDay));
    h.host.Write(1, user);
  }
  // The same for ship record 1; Class is a byte, so a wild class such as 200 still fits.
  void SetShip(int shipClass, int sector) {
    ShipRecord ship = h.Read<ShipRecord>(1);
    ship.set(ShipRecord::Class, static_cast<std::uint8_t>(shipClass));
    ship.set(ShipRecord::Sector, static_cast<std::int16_t>(sector));
    h.host.Write(1, ship);
  }
  void PlayRound() {
    // Start runs only on the first call; later rounds reuse that run state, so the scripted random
    // stream and the open store carry over from round to round.
    RunState& run = run_ != nullptr ? *run_ : h.Start();
    run_ = &run;
    // Reloading user 1 picks up anything a test wrote through the host between rounds.
    run.ReadUser(1);
    run.SetPlayer(1);
    RunRound(run, 1);
  }
  UserRecord User() const { return h.Read<UserRecord>(1); }

  RunHarness h;
  // Null until the first PlayRound.
  RunState* run_ = nullptr;
};

TEST_F(Round, PlayersWhoMayNotPlayAreOnlyNamed) {
  // Zero turns with PlayDay before today is still turned away, so the out-of-turns check comes
  // before any daily refill.
  SetUser(kHome, 0, kToday - 1);
  PlayRound();
  // 50 turns, but PlayDay is two days past Today, so the wait shown is PlayDay - Today = 2.
  SetUser(kHome, 50, kToday + 2);
  PlayRound();
  EXPECT_NE(h.Transcript().find("Kaldri1 is out of turns for today..."), std::string::npos);
  EXPECT_NE(h.Transcript().find("Kaldri1 cannot play for 2 days..."), std::string::npos);
  EXPECT_EQ(h.Transcript().find("begins his rounds"), std::string::npos);
}

TEST_F(Round, EscapePodDestroysItselfAndStartsTheDeathDelay) {
  // A class 0 ship is the escape pod: it is destroyed before any flying, and the death delay makes
  // PlayDay Today + 2 = 402.
  SetShip(0, 7);
  SetUser(7, 50, kToday - 1);
  PlayRound();
  UserRecord user = User();
  EXPECT_EQ(user.get(UserRecord::Ship), 0);
  EXPECT_EQ(user.get(UserRecord::DeadFlag), -2);
  EXPECT_EQ(user.get(UserRecord::PlayDay), kToday + 2);
  EXPECT_EQ(user.get(UserRecord::Turns), 0);
  EXPECT_EQ(user.get(UserRecord::Deaths), 1);
  EXPECT_EQ(user.get(UserRecord::Sector), kHome);
  EXPECT_EQ(h.Read<ShipRecord>(1).get(ShipRecord::Status), 0);
  EXPECT_NE(h.Transcript().find("Kaldri1's in an Escape Pod, [1], Initiating Self Destruct"),
            std::string::npos);
  EXPECT_EQ(h.host.JournalEntries().size(), 1u);
}

TEST_F(Round, DeathDelayCountsDownThenANewShipIsMade) {
  SetShip(0, 7);
  SetUser(7, 50, kToday - 1);
  PlayRound();
  // The following days: the host moves Today on; the player waits, then flies again.
  for (int day = 1; day <= 2; ++day) {
    // Day 1 has Today 401 < PlayDay 402, so the player only waits; day 2 reaches PlayDay and a new
    // ship is made in record 1, which the pod freed.
    GameConfig config = h.host.Config();
    config.set(GameConfig::Today, static_cast<std::int16_t>(kToday + day));
    h.host.WriteConfig(config);
    // Re-reads the config so the store sees the new Today before the round.
    h.store.OpenConfig();
    UserRecord user = User();
    if (day == 2) user.set(UserRecord::Turns, 10);  // the turn reset gave it turns
    h.host.Write(1, user);
    PlayRound();
  }
  EXPECT_NE(h.Transcript().find("Kaldri1 cannot play for 1 days..."), std::string::npos);
  EXPECT_NE(h.Transcript().find("Kaldri1's Ship was destroyed..."), std::string::npos);
  EXPECT_NE(h.Transcript().find("Creating a new ship, [1] for Kaldri1..."), std::string::npos);
  ShipRecord ship = h.Read<ShipRecord>(1);
  // The new ship's name ends in its record number; compare Velkaran-2 in record 2 below.
  EXPECT_EQ(ship.get(ShipRecord::Name), "Velkaran-1");
  EXPECT_EQ(ship.get(ShipRecord::Owner), kRace);
  EXPECT_EQ(ship.get(ShipRecord::Status), 1);
  // PlayDay stays at 402, which is now Today itself.
  EXPECT_EQ(User().get(UserRecord::PlayDay), kToday + 2);
}

TEST_F(Round, NewShipIsUpgradedOnlyInItsNextRound) {
  // A better class than the initial 10, so an upgrade is due; the test shows that it waits one
  // round.
  h.settings.BestShipClass = 11;
  SetUser(kHome, 7, kToday);
  UserRecord user = User();
  user.set(UserRecord::Ship, 0);
  h.host.Write(1, user);
  h.host.PutShip(1, "Human", 5, 3);  // record 1 is taken: the new ship gets record 2
  PlayRound();
  EXPECT_EQ(User().get(UserRecord::Ship), 2);
  EXPECT_EQ(h.Read<ShipRecord>(2).get(ShipRecord::Class), 10);
  EXPECT_EQ(h.Read<ShipRecord>(2).get(ShipRecord::Name), "Velkaran-2");
  EXPECT_EQ(h.Transcript().find("Upgrading"), std::string::npos);
  // The second round finds the ship already there and upgrades it to class 11.
  PlayRound();
  EXPECT_EQ(h.Read<ShipRecord>(2).get(ShipRecord::Class), 11);
}

TEST_F(Round, NoFreeShipRecordEndsTheRound) {
  // Filling ship records 1 to 10 leaves none free in this host fixture, so making a ship for the
  // shipless user fails and the round stops there.
  for (int s = 1; s <= 10; ++s)
    h.host.PutShip(s, "Human", 5, 3);
  UserRecord user = User();
  user.set(UserRecord::Ship, 0);
  h.host.Write(1, user);
  PlayRound();
  EXPECT_NE(h.Transcript().find("No Ship records currently available..."), std::string::npos);
  EXPECT_EQ(h.Transcript().find("begins his rounds"), std::string::npos);
}

TEST_F(Round, FreshTurnsOnlyOnTheFirstRoundOfTheDay) {
  // The refill is 30; the 5 turns left from yesterday are replaced, not added to.
  h.settings.TurnsPerDay = 30;
  SetUser(kHome, 5, kToday - 1);
  PlayRound();
  EXPECT_NE(h.Transcript().find("begins his rounds with 30 turns"), std::string::npos);
  EXPECT_EQ(User().get(UserRecord::PlayDay), kToday);
  const int left = User().get(UserRecord::Turns);
  // Some turns must be left for the second round to show a same-day start.
  ASSERT_GT(left, 0);
  // Run again the same day: no refill, and the sweep and the hunt run with what is left.
  PlayRound();
  const std::string t = h.Transcript();
  EXPECT_NE(t.find("begins his rounds with " + std::to_string(left) + " turns"), std::string::npos);
  EXPECT_EQ(CountOf(t, "Scanning for Activated Limpets"), 2);
  EXPECT_EQ(CountOf(t, "goes hunting"), 2);
}

// Fewer turns than six warps home and one more: no hunting warp, only the way home, a warp at
// a time. The course home at the start of the round is too long for the turns.
TEST_F(Round, TooFewTurnsToHuntOnlyTryToGetHome) {
  const struct {
    int shipClass, sector, turns;  // C = 3 for class 10, 2 for class 2
    int sectorAfter, turnsAfter;
  } cases[] = {
      {10, 27, 20, 21, 2},  // 20 div 3 - 6 = 0; seven hops home need 24 turns at the start
      {2, 17, 5, 19, 1},    // 5 div 2 - 6 < 0; three hops home need 8
  };
  // Case 1 warps from 27 to 21 at 3 turns a hop, leaving 20 - 6 × 3 = 2, too few for the last hop;
  // case 2 warps from 17 to 19 at 2 a hop, leaving 5 - 2 × 2 = 1. The cases share the fixture and
  // its run state.
  for (const auto& c : cases) {
    SetShip(c.shipClass, c.sector);
    SetUser(c.sector, c.turns, kToday);
    PlayRound();
    EXPECT_NE(h.Transcript().find("Kaldri1 has " + std::to_string(c.turns) +
                                  " turns left;  Attempting to get home..."),
              std::string::npos)
        << c.turns;
    EXPECT_EQ(User().get(UserRecord::Sector), c.sectorAfter) << c.turns;
    EXPECT_EQ(User().get(UserRecord::Turns), c.turnsAfter) << c.turns;
  }
  // Each case reaches the hunt once, and with zero hunting warps neither case selects a warp.
  EXPECT_EQ(CountOf(h.Transcript(), "goes hunting"), 2);
  EXPECT_EQ(h.Transcript().find("selects a warp"), std::string::npos);
}

TEST_F(Round, ReturnHomeNeedsTurnsForTheWholeCourseAtEveryStep) {
  h.settings.InitialShipClass = 2;  // 2 turns a warp
  h.settings.BestShipClass = 2;
  SetShip(2, 17);
  SetUser(17, 9, kToday);  // three hops home need 8 turns before each step
  // At the start, 3 hops need 8 turns and 9 are there, so the warp to 18 leaves 7; the next check
  // still asks for the whole course's 8, so the return stops. The hunt then goes from 18 to 19 to
  // 20 at 2 turns each, leaving 3.
  PlayRound();
  const std::string t = h.Transcript();
  EXPECT_NE(t.find("Kaldri1 returns to his home sector..."), std::string::npos);
  EXPECT_NE(t.find("Kaldri1 warps to sector 18, 7 turns left..."), std::string::npos);
  EXPECT_NE(t.find("Kaldri1 did not have enough turns to get home..."), std::string::npos);
  // The return home is tried before the upgrade step.
  EXPECT_LT(t.find("did not have enough"), t.find("Upgrading"));
  // The hunt (no hunting warps) then goes home a step at a time.
  EXPECT_NE(t.find("Kaldri1 has 7 turns left;  Attempting to get home..."), std::string::npos);
  EXPECT_EQ(User().get(UserRecord::Sector), kHome);
  EXPECT_EQ(User().get(UserRecord::Turns), 3);
  EXPECT_EQ(h.Read<ShipRecord>(1).get(ShipRecord::Sector), kHome);
  // Sector 19, passed on the way home, is marked explored for this user.
  EXPECT_TRUE(h.store.SectorExplored(User(), 19));
}

TEST_F(Round, HuntSpendsTheTurnsAndKeepsSixWarpsForHome) {
  SetUser(kHome, 30, kToday);  // 30 div 3 - 6 = 4 hunting warps
  PlayRound();
  // Each hunting warp prints one "selects a warp" line.
  EXPECT_EQ(CountOf(h.Transcript(), "selects a warp"), 4);
  UserRecord user = User();
  EXPECT_EQ(h.Read<ShipRecord>(1).get(ShipRecord::Sector), user.get(UserRecord::Sector));
  EXPECT_EQ(user.get(UserRecord::PlayDay), kToday);
  // The turns held back for home do not go negative.
  EXPECT_GE(user.get(UserRecord::Turns), 0);
}

TEST_F(Round, WildShipClassCostsOneTurnAWarp) {
  // A wild class costs one turn a warp: 10 div 1 - 6 = 4 hunting warps, as many as class 10 gets
  // from 30 turns.
  SetShip(200, kHome);
  SetUser(kHome, 10, kToday);
  PlayRound();
  EXPECT_EQ(CountOf(h.Transcript(), "selects a warp"), 4);
}

TEST_F(Round, WildSectorAndShipNumbersAreRepaired) {
  UserRecord user = User();
  // Both numbers are far out of range; the round treats the ship number as no ship and puts the
  // user back in the home sector.
  user.set(UserRecord::Sector, 9999);
  user.set(UserRecord::Ship, 30000);
  user.set(UserRecord::Turns, 6);
  user.set(UserRecord::PlayDay, kToday);
  h.host.Write(1, user);
  PlayRound();
  // The first free ship record here is 2, so the new ship is made there.
  EXPECT_NE(h.Transcript().find("Creating a new ship, [2] for Kaldri1"), std::string::npos);
  EXPECT_EQ(User().get(UserRecord::Ship), 2);
  EXPECT_EQ(User().get(UserRecord::Sector), kHome);
}

// The ship lost in the round: the sector beside home is a certain hazard for a weak scout.
TEST_F(Round, ShipLostDuringTheRoundKeepsItsDeathDelay) {
  h.settings.InitialShipClass = 2;
  h.settings.BestShipClass = 2;
  // A class 2 scout with 10 fighters and 10 shields, next to home at sector 21.
  SetShip(2, 21);
  ShipRecord weak = h.Read<ShipRecord>(1);
  weak.set(ShipRecord::Fighters, 10);
  weak.set(ShipRecord::Shields, 10);
  h.host.Write(1, weak);
  SetUser(21, 40, kToday);
  // NavHaz 100 in home sector 20, which the scout must enter from 21 on the ring.
  SectorRecord hazard = h.Read<SectorRecord>(kHome);
  hazard.set(SectorRecord::NavHaz, 100);
  h.host.Write(kHome, hazard);
  PlayRound();
  UserRecord user = User();
  EXPECT_EQ(user.get(UserRecord::Ship), 0);
  // The death delay of Today + 2, set when the ship is lost, survives the end-of-round update of
  // PlayDay.
  EXPECT_EQ(user.get(UserRecord::PlayDay), kToday + 2) << "not moved back to Today";
  // With the user's Ship now 0, the end of the round writes no ship record through that number.
  EXPECT_EQ(h.Read<ShipRecord>(0), ShipRecord{}) << "ship record 0 is never written";
}

// --- ChooseWarp and the random jump

class ChooseWarpTest : public ::testing::Test {
 protected:
  // Forty sectors and home 20 by default; AllFedSpace passes ten sectors and home 5.
  explicit ChooseWarpTest(HostSetup setup = HostSetup{.sectors = 40}, int home = 20)
      : h(setup, RaceSetup{.homeSector = home, .players = 1}) {}
  // ChooseWarp picks from the warps of the sector last loaded with ReadSector, so StartAt makes
  // that the given sector.
  RunState& StartAt(int sector) {
    RunState& run = h.Start();
    run.ReadUser(1);
    run.ReadSector(sector);
    return run;
  }
  RunHarness h;
};

TEST_F(ChooseWarpTest, UnexploredNeighbourIsTaken) {
  h.host.SetWarps(30, {31, 32, 33});
  RunState& run = StartAt(30);
  run.store.MarkSectorExplored(run.user, 31);
  // Each draw indexes the warp list: 0 picks the explored 31, which is passed over, and 2 picks
  // the unexplored 33, which is taken.
  h.random.QueueDraws({0, 2});
  EXPECT_EQ(ChooseWarp(run), 33);
}

TEST_F(ChooseWarpTest, AfterFiftyOneTriesItJumps) {
  // Fifty draws of 0 all land on the explored 31; after the 51st, the jump's draw of 6 gives
  // sector 6 + 1 = 7.
  h.host.SetWarps(30, {31, 32, 33});
  RunState& run = StartAt(30);
  run.store.MarkSectorExplored(run.user, 31);
  for (int i = 0; i < 50; ++i)
    h.random.QueueDraws({0});
  h.random.QueueDraws({2});  // the 51st try finds 33, and is still too late
  h.random.QueueDraws({6});  // the jump: Random(MaxSectors) + 1
  EXPECT_EQ(ChooseWarp(run), 7);
  // Every queued draw is used, so the try limit is counted exactly.
  EXPECT_EQ(h.random.QueuedDraws(), 0u);
}

TEST_F(ChooseWarpTest, DeadEndIsAlwaysTakenAndNoWarpsJump) {
  h.host.SetWarps(30, {31});
  h.host.SetWarps(32, {});
  RunState& run = StartAt(30);
  run.store.MarkSectorExplored(run.user, 31);
  // The only warp is taken though it is explored, and no draw is used.
  EXPECT_EQ(ChooseWarp(run), 31);
  run.ReadSector(32);
  h.random.QueueDraws({11});
  // No warps at all means a jump: 11 + 1 = 12.
  EXPECT_EQ(ChooseWarp(run), 12);
}

TEST_F(ChooseWarpTest, FedSpaceAndLanesAreAvoidedUnlessAllowed) {
  // These are the module files LoadSpaceLanes reads; the draws below treat 10 as a FedSpace sector
  // and 31 as a lane sector.
  std::ofstream(h.moduleDir.path() / "FEDSPACE.DAT") << "31\r\n";
  std::ofstream(h.moduleDir.path() / "0&9PORTS.DAT") << "   0\r\n   0\r\n   0\r\n";
  h.settings.AllowFedSpace = false;
  h.host.SetWarps(11, {10, 12});
  h.host.SetWarps(30, {31, 29});
  // Sector 14's only warp leads to FedSpace sector 10.
  h.host.SetWarps(14, {10});
  RunState& run = StartAt(11);
  ASSERT_TRUE(h.navigator->LoadSpaceLanes());
  h.random.QueueDraws({0, 1});  // FedSpace sector 10 is drawn first and passed over
  EXPECT_EQ(ChooseWarp(run), 12);
  run.ReadSector(30);
  h.random.QueueDraws({0, 1});  // lane sector 31 likewise
  EXPECT_EQ(ChooseWarp(run), 29);
  run.ReadSector(14);
  EXPECT_EQ(ChooseWarp(run), 10) << "the only warp of a sector is always taken";

  // With FedSpace allowed, the first draw is taken for both 10 and lane sector 31, so the lane
  // rule falls under the same setting.
  h.settings.AllowFedSpace = true;
  run.ReadSector(11);
  h.random.QueueDraws({0});
  EXPECT_EQ(ChooseWarp(run), 10);
  run.ReadSector(30);
  h.random.QueueDraws({0});
  EXPECT_EQ(ChooseWarp(run), 31);
  EXPECT_EQ(h.random.QueuedDraws(), 0u);
}

class AllFedSpace : public ChooseWarpTest {
 protected:
  // Ten sectors and home 5; with FedSpace barred, the test expects no sector to be open.
  AllFedSpace() : ChooseWarpTest(HostSetup{.sectors = 10}, 5) {}
};

TEST_F(AllFedSpace, RandomJumpEndsWhenEverySectorIsFedSpace) {
  h.settings.AllowFedSpace = false;
  RunState& run = StartAt(5);
  // RandomJump must still return a sector in 1 to 10 other than the one it left, 5.
  int w = RandomJump(run, 5);
  EXPECT_GE(w, 1);
  EXPECT_LE(w, 10);
  EXPECT_NE(w, 5);
}

TEST_F(ChooseWarpTest, SelectWarpShowsExploredAndUnexploredWarps) {
  h.host.SetWarps(30, {12, 35, 6});
  RunState& run = StartAt(30);
  run.SetPlayer(1);
  run.user.set(UserRecord::Sector, 30);
  // 35 is explored, and the warp line prints unexplored warps in parentheses: (12) 35 (6).
  run.store.MarkSectorExplored(run.user, 35);
  h.random.QueueDraws({0});
  ASSERT_TRUE(SelectWarp(run, 1));
  EXPECT_NE(h.Transcript().find("Kaldri1 selects a warp:  (12) 35 (6)\n"), std::string::npos);
  EXPECT_EQ(run.PlayerSector(), 12);
}

TEST_F(ChooseWarpTest, SelfLoopIsNeverAnEndlessChoice) {
  // The sector's only warp leads back to itself.
  h.host.SetWarps(30, {30});
  RunState& run = StartAt(30);
  run.user.set(UserRecord::Sector, 30);
  ASSERT_TRUE(SelectWarp(run, 1));
  // The move ends in another sector instead of choosing 30 again and again.
  EXPECT_NE(run.PlayerSector(), 30);
}

}  // namespace
}  // namespace kald::test
