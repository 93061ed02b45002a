// Enemy ships in the sector: visibility, pilots, corbomite, photon detonations, both outcomes.

#include "tests/encounter/encounter_fixture.h"

namespace kald::test {
namespace {

// The pilot's alignment of 400 and experience of 1000 give the kill tests round numbers to halve.
class ShipFight : public EncounterTest {
 protected:
  ShipFight() {
    Edit<UserRecord>(kHuman, [](UserRecord& u) {
      u.set(UserRecord::Alignment, 400);
      u.set(UserRecord::Experience, 1000);
    });
  }
  // Seating the human in a ship makes that ship's fight also a fight with its pilot.
  void PilotFlies(int ship = kHumanShip) {
    Edit<UserRecord>(kHuman, [ship](UserRecord& u) { u.set(UserRecord::Ship, ship); });
  }
  // Status 0 is how these tests see a destroyed ship.
  bool EnemyShipExists() const {
    return host.Read<ShipRecord>(kHumanShip).get(ShipRecord::Status) != 0;
  }
};

TEST_F(ShipFight, FoundPilotDiesWithHisShipAndPaysTheRace) {
  PutEnemyShip(100, 100);
  PilotFlies();
  random.QueueDraws({99});  // the cloak draw, made for every target
  Enter();
  // The enemy ship of 100 + 100 strikes for 200. This takes the race ship's fighters from 1000 to
  // 800.
  EXPECT_TRUE(Shown(At(6, "Tovrel attacks Orland's, [5] Merchant Cruiser   , [3]...")));
  EXPECT_TRUE(Shown(At(8, "Tovrel receives 200 damage from the attack...")));
  EXPECT_FALSE(ShownPart("DESTROYS"));  // the pilot's record carries the outcome instead
  EXPECT_TRUE(JournalHas("attacked someone in the Federation"));

  UserRecord pilot = host.Read<UserRecord>(kHuman);
  // The dead pilot is sent to sector 0 with no turns until the death delay has passed. DeadFlag
  // holds the race player's number as the killer.
  EXPECT_EQ(pilot.get(UserRecord::Sector), 0);
  EXPECT_EQ(pilot.get(UserRecord::PlayDay), kToday + kDeathDelay);
  EXPECT_EQ(pilot.get(UserRecord::Turns), 0);
  EXPECT_EQ(pilot.get(UserRecord::DeadFlag), kRacePlayer);
  EXPECT_EQ(pilot.get(UserRecord::Deaths), 1);
  // PilotKillAlignmentChange(400) is -200.
  EXPECT_EQ(run.user.get(UserRecord::Alignment), -200);  // 400 div 2
  EXPECT_EQ(run.user.get(UserRecord::Experience), 500);  // 1000 div 2

  EXPECT_FALSE(EnemyShipExists());
  ShipRecord race = host.Read<ShipRecord>(kRaceShip);
  EXPECT_EQ(race.get(ShipRecord::Kills), 1);
  EXPECT_EQ(race.get(ShipRecord::Fighters), 800);
  EXPECT_EQ(MessagesTo(kHuman).size(), 1u);
}

TEST_F(ShipFight, WithoutDeathDelayThePilotGoesBackToSectorOne) {
  settings.UseDeathDelay = false;
  PutEnemyShip(100, 100);
  PilotFlies();
  Enter();
  UserRecord pilot = host.Read<UserRecord>(kHuman);
  // Without the delay the pilot is placed in sector 1 with 100 turns right away.
  EXPECT_EQ(pilot.get(UserRecord::Sector), 1);
  EXPECT_EQ(pilot.get(UserRecord::Turns), 100);
  EXPECT_EQ(pilot.get(UserRecord::DeadFlag), kRacePlayer);
}

TEST_F(ShipFight, ShipWithoutPilotIsDestroyedWithAProgressLine) {
  PutEnemyShip(100, 100);
  Enter();
  EXPECT_TRUE(Shown(At(6, "Tovrel DESTROYS Orland's, [5]Merchant Cruiser   , [3]...")));
  EXPECT_FALSE(EnemyShipExists());
  EXPECT_EQ(host.Read<UserRecord>(kHuman).get(UserRecord::Deaths), 0);
  EXPECT_TRUE(JournalHas("DESTROYED ~G~iOrland~c~i's"));
}

TEST_F(ShipFight, CloakedShipsAreFoundOnlyWithinTheOdds) {
  struct Case {
    int odds;
    std::int32_t draw;  // Random(100); the test is draw + 1 <= odds
    bool attacked;
  };
  // Odds 0 never find a cloaked ship. At odds 3, a draw of 2 (3 <= 3) finds it and a draw of 3 (4
  // > 3) does not. At odds 100 every draw finds it.
  for (Case c : {Case{0, 0, false}, Case{3, 2, true}, Case{3, 3, false}, Case{100, 99, true}}) {
    PutEnemyShip(100, 100);
    Edit<ShipRecord>(kHumanShip, [](ShipRecord& s) { s.set(ShipRecord::Cloaked, 1); });
    settings.FindCloakedPlayerOdds = static_cast<std::uint8_t>(c.odds);
    random.QueueDraws({c.draw});
    Enter();
    EXPECT_EQ(EnemyShipExists(), !c.attacked) << c.odds << " " << c.draw;
  }
}

TEST_F(ShipFight, ShipsThatAreNoTargets) {
  // The counter tells SCOPED_TRACE which of the five changes failed.
  int line = 0;
  auto notTarget = [this, &line](auto change) {
    SCOPED_TRACE(++line);
    PutEnemyShip(100, 100);
    Edit<ShipRecord>(kHumanShip, change);
    Enter();
    EXPECT_TRUE(EnemyShipExists());
  };
  notTarget([](ShipRecord& s) { s.set(ShipRecord::Owner, kRaceOwner); });
  notTarget([](ShipRecord& s) { s.set(ShipRecord::Int104, 1); });
  notTarget([](ShipRecord& s) { s.set(ShipRecord::Status, 2); });
  notTarget([](ShipRecord& s) { s.set(ShipRecord::Sector, kSector + 1); });
  notTarget([](ShipRecord& s) { s.set(ShipRecord::Cloaked, 2); });
  EXPECT_FALSE(ShownPart("attacks"));
}

TEST_F(ShipFight, CorbomiteHurtsTheWinner) {
  PutEnemyShip(100, 100);
  PilotFlies();
  Edit<ShipRecord>(kHumanShip, [](ShipRecord& s) { s.set(ShipRecord::Corbomite, 10); });
  Enter();
  EXPECT_TRUE(Shown(At(6, "Enemy ship booby-trapped with Corbomite devices... ")));
  EXPECT_TRUE(JournalHas("took radiation damage attacking ~G~iOrland"));
  EXPECT_FALSE(EnemyShipExists());
}

TEST_F(ShipFight, CorbomiteCanTurnTheFightAndTheEnemyKeepsWhatIsLeft) {
  // The damage is 200 + 200 = 400 against 250, so the race ship is lost after winning the
  // exchange.
  PutRaceShip(150, 100);  // strength 250: the attack's 200, then 10 x 20 more
  PutEnemyShip(120, 80);
  Edit<ShipRecord>(kHumanShip, [](ShipRecord& s) { s.set(ShipRecord::Corbomite, 10); });
  Enter();
  ExpectShipLost(kHuman);
  ShipRecord enemy = host.Read<ShipRecord>(kHumanShip);
  // The enemy loses the race ship's fighters and shields, clamped at 0, and its corbomite is used
  // up.
  EXPECT_EQ(enemy.get(ShipRecord::Fighters), 0);  // 120 - 150, not below 0
  EXPECT_EQ(enemy.get(ShipRecord::Shields), 0);   // 80 - 100
  EXPECT_EQ(enemy.get(ShipRecord::Corbomite), 0);
  EXPECT_TRUE(JournalHas("while attacking"));
}

TEST_F(ShipFight, LostFightLeavesTheEnemyLessTheRaceShipsCargo) {
  PutRaceShip(300, 200);
  PutEnemyShip(5000, 1000);
  Enter();
  ExpectShipLost(kHuman);
  ShipRecord enemy = host.Read<ShipRecord>(kHumanShip);
  // 5000 - 300 and 1000 - 200.
  EXPECT_EQ(enemy.get(ShipRecord::Fighters), 4700);
  EXPECT_EQ(enemy.get(ShipRecord::Shields), 800);
}

TEST_F(ShipFight, PhotonDetonationOnTheWreckEndsTheEncounterAndTheTurns) {
  PutEnemyShip(100, 100);
  Edit<ShipRecord>(kHumanShip, [](ShipRecord& s) { s.set(ShipRecord::Photons, 1); });
  PutPlanet(1, "Cinder");
  Enter();
  EXPECT_TRUE(Shown(At(6,
                       "Photon Detonation on Enemy Ship! Tovrel looses remaining "
                       "turns...")));
  // The detonation takes all of the race player's turns. The planet stage never runs, so planet 1
  // keeps its owner.
  EXPECT_EQ(host.Read<UserRecord>(kRacePlayer).get(UserRecord::Turns), 0);
  EXPECT_FALSE(EnemyShipExists());
  EXPECT_EQ(host.Read<PlanetRecord>(1).get(PlanetRecord::Owner), kHuman);  // never reached
}

TEST_F(ShipFight, CorporationShipsAreNamedByTheirCorporation) {
  host.PutCorp(2, "Star Traders", "Mira");
  PutHuman(6, "Mira", 2);
  // The corporation owner code is shown as -12 in the lines below.
  PutEnemyShip(100, 100, CorpOwnerCode(2));
  Edit<ShipRecord>(kHumanShip, [](ShipRecord& s) { s.set(ShipRecord::Corbomite, 1); });
  Enter();
  EXPECT_TRUE(Shown(At(6,
                       "Tovrel attacks Star Traders's, [-12] Merchant Cruiser   , "
                       "[3]...")));
  EXPECT_TRUE(Shown(At(6,
                       "Tovrel DESTROYS Star Traders's, [-12]Merchant Cruiser   , "
                       "[3]...")));
  EXPECT_TRUE(JournalHas("attacking ~G~iStar Traders'sMerchant Cruiser"));
  // The message goes to corporation member 6, who does not fly the ship.
  EXPECT_EQ(MessagesTo(6).size(), 1u);
}

TEST_F(ShipFight, ShipsOfNobodyAreFoughtSilently) {
  // Owner -5 gives no attack or destroy line, but the damage is still taken.
  PutEnemyShip(100, 100, -5);
  Enter();
  EXPECT_FALSE(EnemyShipExists());
  EXPECT_FALSE(ShownPart("attacks"));
  EXPECT_FALSE(ShownPart("DESTROYS"));
  EXPECT_TRUE(ShownPart("receives 200 damage from the attack..."));
}

TEST_F(ShipFight, EveryVisibleShipIsFoughtInTurn) {
  PutEnemyShip(100, 100, kHuman, 3);
  PutEnemyShip(300, 0, kHuman, 4);
  Enter();
  EXPECT_EQ(host.Read<ShipRecord>(3).get(ShipRecord::Status), 0);
  EXPECT_EQ(host.Read<ShipRecord>(4).get(ShipRecord::Status), 0);
  EXPECT_EQ(host.Read<ShipRecord>(kRaceShip).get(ShipRecord::Kills), 2);
  // 1000 - 200 - 300 = 500 fighters after two kills.
  EXPECT_EQ(host.Read<ShipRecord>(kRaceShip).get(ShipRecord::Fighters), 500);
}

// The corporation's message re-reads the race player from the file, and what the kill earned him
// in the working record is gone with it.
TEST_F(ShipFight, CorporationReportLosesWhatThePilotsDeathEarned) {
  host.PutCorp(2, "Star Traders", "Mira");
  // Mira flies the ship, so destroying it kills her, and the corporation's report is written after
  // that kill.
  PutHuman(6, "Mira", 2, kHumanShip);
  Edit<UserRecord>(6, [](UserRecord& u) {
    u.set(UserRecord::Alignment, 400);
    u.set(UserRecord::Experience, 1000);
  });
  PutEnemyShip(100, 100, CorpOwnerCode(2));
  Enter();
  EXPECT_EQ(host.Read<UserRecord>(6).get(UserRecord::DeadFlag), kRacePlayer);
  EXPECT_FALSE(ShownPart("DESTROYS"));
  // The halved alignment and experience of the kill are lost. Both read 0 again.
  EXPECT_EQ(run.user.get(UserRecord::Alignment), 0);
  EXPECT_EQ(run.user.get(UserRecord::Experience), 0);
  EXPECT_EQ(MessagesTo(6).size(), 1u);
}

}  // namespace
}  // namespace kald::test
