// Enemy planets: atmosphere cannons, shields, military reaction, remaining fighters, conquest.

#include "tests/encounter/encounter_fixture.h"

namespace kald::test {
namespace {

// Every test starts with planet 2, Cinder, owned by the human player in the encounter sector with
// no fighters.
class PlanetInvasion : public EncounterTest {
 protected:
  PlanetInvasion() { PutPlanet(2, "Cinder"); }
  void ChangePlanet(auto change, int p = 2) { Edit<PlanetRecord>(p, change); }
  PlanetRecord Planet(int p = 2) const { return host.Read<PlanetRecord>(p); }
  // Whatever the outcome, an invasion leaves the race player and ship in the home sector with no
  // fighters.
  void ExpectSentHome() const {
    EXPECT_EQ(host.Read<UserRecord>(kRacePlayer).get(UserRecord::Sector), kHome);
    ShipRecord ship = host.Read<ShipRecord>(kRaceShip);
    EXPECT_EQ(ship.get(ShipRecord::Sector), kHome);
    EXPECT_EQ(ship.get(ShipRecord::Fighters), 0);
  }
};

TEST_F(PlanetInvasion, TenFightersBreakOneShieldPoint) {
  struct Case {
    int fighters;
    int shieldsLeft;
    bool conquered;
  };
  // Ten fighters break one shield point, rounded down. 95 fighters break 9 of 10 and leave 1, 100
  // fighters break all 10 and take the planet, and 0 fighters leave all 10. Each row resets the
  // planet and the ship.
  for (Case c : {Case{95, 1, false}, Case{100, 0, true}, Case{0, 10, false}}) {
    SCOPED_TRACE(c.fighters);
    PutPlanet(2, "Cinder");
    ChangePlanet([](PlanetRecord& p) { p.set(PlanetRecord::ShieldLevel, 10); });
    PutRaceShip(c.fighters, 1000);
    Enter();
    EXPECT_EQ(Planet().get(PlanetRecord::ShieldLevel), c.shieldsLeft);
    EXPECT_EQ(Planet().get(PlanetRecord::Owner), c.conquered ? kRaceOwner : kHuman);
    ExpectSentHome();
  }
  // The transcript builds up over all rows, so these lines are checked once after the loop.
  EXPECT_TRUE(
      Shown("      \xAF"
            " Tovrel attacks Cinder's, [2] planetary shielding..."));
  EXPECT_TRUE(
      Shown("      \xAF"
            " Insufficient Fighters to destroy all shields; returning to "
            "home sector..."));
  EXPECT_TRUE(JournalHas("was defeated invading ~f~iCinder"));
}

// The ship takes the unshielded planet 2, but a single shield point on planet 3 ends the invasion
// with that planet unchanged.
TEST_F(PlanetInvasion, ASecondPlanetsShieldsAlwaysSendTheShipHome) {
  PutPlanet(3, "Dusk");
  ChangePlanet([](PlanetRecord& p) { p.set(PlanetRecord::ShieldLevel, 1); }, 3);
  Enter();
  EXPECT_EQ(Planet(2).get(PlanetRecord::Owner), kRaceOwner);
  EXPECT_EQ(Planet(3).get(PlanetRecord::Owner), kHuman);
  EXPECT_EQ(Planet(3).get(PlanetRecord::ShieldLevel), 1);
  EXPECT_TRUE(ShownPart("Insufficient Fighters"));
}

TEST_F(PlanetInvasion, SeveralUnshieldedPlanetsFallInOneEncounter) {
  PutPlanet(3, "Dusk");
  Enter();
  EXPECT_EQ(Planet(2).get(PlanetRecord::Owner), kRaceOwner);
  EXPECT_EQ(Planet(3).get(PlanetRecord::Owner), kRaceOwner);
  ExpectSentHome();
}

TEST_F(PlanetInvasion, ConquestFollowsTheSettings) {
  struct Case {
    bool claim, destroy;
    // -1 queues nothing. With both settings on, a draw of 50 claims the planet and 49 destroys it.
    std::int32_t draw;  // Random(100), only drawn when both are set
    std::int16_t owner;
    int inUse;
    std::string_view line;
  };
  const Case cases[] = {
      {true, false, -1, kRaceOwner, 1,
       " Tovrel Captured  planet Cinder, [2]; returning to home "
       "sector..."},
      {false, true, -1, kHuman, 0,
       " Tovrel Destroyed  planet Cinder, [2]; returning to home "
       "Sector..."},
      {true, true, 50, kRaceOwner, 1, " Tovrel Claims ownership of planet Cinder, [2]..."},
      {true, true, 49, kHuman, 0, " Tovrel Destroys planet Cinder, [2]..."},
      {false, false, -1, kHuman, 1,
       " Tovrel has done enough destruction for one day; "
       "returning to home sector..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    PutPlanet(2, "Cinder");
    // The hazard is cleared so a planet destroyed in one row does not affect the next row's entry.
    Edit<SectorRecord>(kSector, [](SectorRecord& s) { s.set(SectorRecord::NavHaz, 0); });
    settings.AllowClaimPlanets = c.claim;
    settings.AllowDestroyPlanets = c.destroy;
    if (c.draw >= 0) random.QueueDraws({c.draw});
    Enter();
    // No queued draw may be left over, so Random(100) is taken exactly when both settings are on.
    EXPECT_EQ(random.QueuedDraws(), 0u);
    PlanetRecord planet = Planet();
    EXPECT_EQ(planet.get(PlanetRecord::Owner), c.owner);
    EXPECT_EQ(planet.get(PlanetRecord::InUse), c.inUse);
    // Claimed or destroyed, the planet keeps its name, sector and former corporation's name.
    EXPECT_EQ(planet.get(PlanetRecord::Name), "Cinder");
    EXPECT_EQ(planet.get(PlanetRecord::Sector), kSector);
    EXPECT_EQ(planet.get(PlanetRecord::CorpName), "Free Traders");
    EXPECT_TRUE(ShownPart(c.line));
    ExpectSentHome();
  }
}

TEST_F(PlanetInvasion, DestroyingAPlanetRaisesTheHazardAndCostsAlignment) {
  settings.AllowClaimPlanets = false;
  settings.AllowDestroyPlanets = true;
  Enter();
  // The sector hazard goes from 0 to 20.
  EXPECT_EQ(host.Read<SectorRecord>(kSector).get(SectorRecord::NavHaz), 20);
  UserRecord user = host.Read<UserRecord>(kRacePlayer);
  EXPECT_EQ(user.get(UserRecord::Alignment), -50);
  EXPECT_EQ(user.get(UserRecord::Experience), 25);
  EXPECT_TRUE(JournalHas("DESTROYED ~c~i the planet ~f~iCinder"));
}

TEST_F(PlanetInvasion, AtmosphereCannonFiresFirstOnlyAtShieldedHighCitadels) {
  PutRaceShip(5000, 5000);
  ChangePlanet([](PlanetRecord& p) {
    p.set(PlanetRecord::Citadel, 5);
    p.set(PlanetRecord::AtmosphereQuasar, 2);
    p.set(PlanetRecord::FuelOre, 4000);
    p.set(PlanetRecord::ShieldLevel, 100);
  });
  // Each Quasar Cannon shot deals the fuel on hand and halves it: 4000 deals 4,000 and leaves
  // 2000, then 2000 deals 2,000 and leaves 1000.
  Enter();
  // First shot 4000, fuel 2000 left; shields fall to 1000 fighters; second shot 2000.
  EXPECT_TRUE(
      Shown("      \xAF"
            " Tovrel receives 4,000 damage from Cinder's, [2] Atmosphere "
            "Level Quasar Blast..."));
  EXPECT_TRUE(
      Shown("      \xAF"
            " Tovrel Received 4,000 damage from Quasar Cannon..."));
  EXPECT_TRUE(
      Shown("      \xAF"
            " Tovrel Received 2,000 damage from Quasar Cannon..."));
  EXPECT_EQ(Planet().get(PlanetRecord::FuelOre), 1000);
  EXPECT_EQ(Planet().get(PlanetRecord::Owner), kRaceOwner);
}

TEST_F(PlanetInvasion, AtmosphereCannonBlastIsCutToStrengthAndCanDestroy) {
  PutRaceShip(500, 500);
  ChangePlanet([](PlanetRecord& p) {
    p.set(PlanetRecord::Citadel, 3);
    p.set(PlanetRecord::AtmosphereQuasar, 10);
    p.set(PlanetRecord::FuelOre, 1000);
  });
  // The blast shows 5,000 against a ship whose shields and fighters add up to 1000; the loss is
  // credited to the planet's owner.
  Enter();
  EXPECT_TRUE(ShownPart("receives 5,000 damage from Cinder's, [2] Atmosphere Level"));
  EXPECT_TRUE(
      Shown("      \xAF"
            " Tovrel Received 1,000 damage from Quasar Cannon..."));
  ExpectShipLost(kHuman);
  EXPECT_EQ(Planet().get(PlanetRecord::Owner), kHuman);
}

TEST_F(PlanetInvasion, MilitaryReactionSurvivedAtExactlyZero) {
  PutRaceShip(300, 300);
  ChangePlanet([](PlanetRecord& p) {
    p.set(PlanetRecord::Citadel, 2);
    p.set(PlanetRecord::Fighters, 100);
    p.set(PlanetRecord::MilitaryReaction, 3);
  });
  // The planet's fighters fall by the ship's 300 but stop at 0. The human's second message reports
  // the 300 fighters.
  Enter();  // 100 x 3 x 2 = 600 against 600: the ship lives on at 0
  EXPECT_TRUE(
      Shown("      \xAF"
            " Tovrel receives 600 damage from Cinder's, [2] Military "
            "Reaction Fighters..."));
  EXPECT_EQ(Planet().get(PlanetRecord::Fighters), 0);  // 100 - 300, not below 0
  EXPECT_EQ(Planet().get(PlanetRecord::Owner), kRaceOwner);
  auto messages = MessagesTo(kHuman);
  ASSERT_GE(messages.size(), 2u);
  EXPECT_NE(messages[1].get(MessageRecord::Text).find("~D~i300~c~i of your fighters"),
            std::string::npos);
}

TEST_F(PlanetInvasion, MilitaryReactionBeyondStrengthDestroys) {
  PutRaceShip(300, 299);
  ChangePlanet([](PlanetRecord& p) {
    p.set(PlanetRecord::Citadel, 2);
    p.set(PlanetRecord::Fighters, 100);
    p.set(PlanetRecord::MilitaryReaction, 3);
  });
  // Reaction damage of 600 against strength 599 ends in the ship's loss.
  Enter();
  ExpectShipLost(kHuman);
  EXPECT_TRUE(JournalHas("by some fighters!"));
}

TEST_F(PlanetInvasion, RemainingFightersStrikeAfterTheShipsShareIsTaken) {
  PutRaceShip(1000, 5000);
  ChangePlanet([](PlanetRecord& p) {
    p.set(PlanetRecord::Citadel, 2);
    p.set(PlanetRecord::Fighters, 1000);
  });
  // Half of 1000, 500 fighters, is taken by the ship, and the 500 left strike for 1,500, three
  // times their number.
  Enter();
  // No reaction (factor 0); 1000 - 1000 div 2 = 500 remain and strike for 1500.
  EXPECT_TRUE(ShownPart("receives 0 damage from Cinder's, [2] Military Reaction Fighters..."));
  EXPECT_TRUE(
      Shown("      \xAF"
            " Tovrel receives 1,500 damage from Cinder's, [2] remaining "
            "Fighters..."));
  EXPECT_EQ(Planet().get(PlanetRecord::Fighters), 0);
  EXPECT_EQ(Planet().get(PlanetRecord::Owner), kRaceOwner);
}

TEST_F(PlanetInvasion, RacePlanetsAreLeftAlone) {
  ChangePlanet([](PlanetRecord& p) { p.set(PlanetRecord::Owner, kRaceOwner); });
  // A planet the race already owns is not attacked, and the ship is not sent home.
  Enter();
  EXPECT_FALSE(ShownPart("attacks planet"));
  EXPECT_EQ(host.Read<UserRecord>(kRacePlayer).get(UserRecord::Sector), kSector);
}

}  // namespace
}  // namespace kald::test
