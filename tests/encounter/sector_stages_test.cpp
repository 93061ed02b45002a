// Hazards, mines, photons, sector cannons and deployed fighters.

#include <functional>

#include "tests/encounter/encounter_fixture.h"

namespace kald::test {
namespace {

class SectorStages : public EncounterTest {
 protected:
  // Planet 2, "Bastion", with a sector-level cannon of the given percentage and 3000 fuel ore.
  void PutSectorCannon(int percentage) {
    // The record is a local value, so the four settings below reach the host only through the
    // Write at the end.
    PlanetRecord planet = PutPlanet(2, "Bastion");
    planet.set(PlanetRecord::Citadel, 4);
    // The cast narrows to 8 bits, so a percentage above 255 would wrap; the tests use 1 and 30.
    planet.set(PlanetRecord::SectorQuasar, static_cast<std::uint8_t>(percentage));
    // With 3000 ore, a percentage p fires 3000 x p / 3. For example, 30 gives 30000, as in
    // SectorBlast.
    planet.set(PlanetRecord::FuelOre, 3000);
    host.Write(2, planet);
  }
};

// Every draw from 0 to 99 plus one is within a hazard of 100. The 1000 damage is exactly the
// strength of 500 + 500, so the ship goes and no player is the killer.
TEST_F(SectorStages, HazardOfOneHundredAlwaysHitsAndDestroysAShipOfStrengthOneThousand) {
  PutRaceShip(500, 500);
  Edit<SectorRecord>(kSector, [](SectorRecord& s) { s.set(SectorRecord::NavHaz, 100); });
  Enter();
  EXPECT_TRUE(Shown(At(6, "Tovrel receives 1,000 damage from Navigational Hazards...")));
  ExpectShipLost(0);
  EXPECT_TRUE(JournalHas("by collision with a Navigational Hazzard!"));
  // The hazard grows by the wreck.
  EXPECT_EQ(host.Read<SectorRecord>(kSector).get(SectorRecord::NavHaz), 101);
  // The hazard siren is the low one.
  EXPECT_EQ(tone.sweeps, 2);
  // 3500 is half the 7000 that the combat siren reaches in the sound test below.
  EXPECT_EQ(tone.highest, 3500);
}

// A hazard hits when draw + 1 <= NavHaz. The damage is ten times the hazard: 10 gives 100 here,
// and 100 gives 1000 in the test above.
TEST_F(SectorStages, HazardHitsOnlyWhenTheDrawIsWithinIt) {
  Edit<SectorRecord>(kSector, [](SectorRecord& s) { s.set(SectorRecord::NavHaz, 10); });
  random.QueueDraws({10});  // 11 > 10: missed
  Enter();
  EXPECT_FALSE(ShownPart("Navigational Hazards"));

  random.QueueDraws({9});  // 10: hit for 100, taken from strength only
  Enter();
  EXPECT_TRUE(Shown(At(6, "Tovrel receives 100 damage from Navigational Hazards...")));
  // Hazard damage lowers only the strength. The Fighters and Shields fields stay at 1000 each.
  EXPECT_EQ(run.ship.get(ShipRecord::Fighters), 1000);
  EXPECT_EQ(run.ship.get(ShipRecord::Shields), 1000);
  // 100 damage against a strength of 2000 leaves the ship with its player.
  EXPECT_EQ(host.Read<UserRecord>(kRacePlayer).get(UserRecord::Ship), kRaceShip);
}

TEST_F(SectorStages, EnemyLimpetClicksAndTellsItsOwner) {
  // The arguments are 0 armids and 3 limpets. One limpet leaves the sector and sticks to the race
  // ship under the mines' owner.
  host.SetMines(kSector, 0, 3, kHuman);
  Enter();
  EXPECT_TRUE(Shown(At(6, "Tovrel hears a faint click on the hull of his ship...")));
  EXPECT_EQ(host.Read<SectorRecord>(kSector).get(SectorRecord::Limpets), 2);
  EXPECT_EQ(host.Read<ShipRecord>(kRaceShip).get(ShipRecord::LimpetOwner), kHuman);
  auto messages = MessagesTo(kHuman);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].get(MessageRecord::FromCode), -3);
}

TEST_F(SectorStages, TheRaceIgnoresItsOwnMines) {
  // The mines are left alone both under the race corporation's code and under the race player's
  // own number.
  for (std::int16_t owner : {kRaceOwner, static_cast<std::int16_t>(kRacePlayer)}) {
    host.SetMines(kSector, 50, 3, owner);
    Enter();
    SectorRecord sector = host.Read<SectorRecord>(kSector);
    EXPECT_EQ(sector.get(SectorRecord::Armids), 50);
    EXPECT_EQ(sector.get(SectorRecord::Limpets), 3);
  }
  // Neither pass prints anything.
  EXPECT_EQ(console.Transcript(), "");
}

TEST_F(SectorStages, ArmidDamageIsCutToTheShipsStrength) {
  // A strength of 40 makes the cut visible. Without disruptors nothing is cleared before the hits
  // are drawn.
  PutRaceShip(20, 20);
  host.SetMines(kSector, 100, 0, kHuman);
  Edit<ShipRecord>(kRaceShip, [](ShipRecord& s) { s.set(ShipRecord::MineDisruptors, 0); });
  // Each hit does 11: 50 x 11 = 550, which the line shows cut to the strength of 40. The 50 hits
  // also leave 50 of the 100 armids.
  random.QueueDraws({99});  // (99 + 1) div 2 = 50 hits, 550 damage, cut to 40
  Enter();
  EXPECT_TRUE(Shown(At(6, "Tovrel receives 40 damage from Enemy Armid Mines...")));
  ExpectShipLost(kHuman);
  SectorRecord sector = host.Read<SectorRecord>(kSector);
  EXPECT_EQ(sector.get(SectorRecord::Armids), 50);
  EXPECT_EQ(sector.get(SectorRecord::NavHaz), 2);  // one for the mines' wreckage, one for the ship
  auto messages = MessagesTo(kHuman);
  ASSERT_EQ(messages.size(), 2u);  // the damage, then the kill
  EXPECT_NE(messages[1].get(MessageRecord::Text).find("DESTROYED"), std::string::npos);
}

// Armid damage that leaves strength standing comes off both fields: 55 hits each of the 1000
// fighters and the 1000 shields. The 5 hits also spend 5 of the 10 mines.
TEST_F(SectorStages, ArmidsThatLeaveStrengthStandingDamageFightersAndShields) {
  host.SetMines(kSector, 10, 0, kHuman);
  settings.AllowMineDisruptors = false;
  random.QueueDraws({9});  // 5 hits, 55 damage
  Enter();
  EXPECT_TRUE(Shown(At(6, "Tovrel receives 55 damage from Enemy Armid Mines...")));
  EXPECT_EQ(run.ship.get(ShipRecord::Fighters), 945);
  EXPECT_EQ(run.ship.get(ShipRecord::Shields), 945);
  EXPECT_EQ(host.Read<SectorRecord>(kSector).get(SectorRecord::Armids), 5);
}

TEST_F(SectorStages, ArmidsDestroyTheShipExactlyWhenTheyReachItsStrength) {
  struct Case {
    int fighters, shields;  // strength = fighters + shields
    bool lost;
  };
  // Four hits do 44: a ship of strength 44 is destroyed, one of 45 lives on at 1.
  for (Case c : {Case{22, 22, true}, Case{23, 22, false}}) {
    SCOPED_TRACE(c.fighters + c.shields);
    PutRaceShip(c.fighters, c.shields);
    // The first case loses the ship, so the race player is seated again before the second case.
    host.PutUser(kRacePlayer, "Tovrel", "KALDRI1", kSector, kRaceShip, kRaceCorp);
    host.SetMines(kSector, 10, 0, kHuman);
    // The first case's wreck raised the hazard. Clearing it keeps a hazard hit out of the second
    // case.
    Edit<SectorRecord>(kSector, [](SectorRecord& s) { s.set(SectorRecord::NavHaz, 0); });
    settings.AllowMineDisruptors = false;
    random.QueueDraws({7});  // (7 + 1) div 2 = 4 hits
    Enter();
    EXPECT_TRUE(Shown(At(6, "Tovrel receives 44 damage from Enemy Armid Mines...")));
    EXPECT_EQ(host.Read<UserRecord>(kRacePlayer).get(UserRecord::Ship), c.lost ? 0 : kRaceShip);
  }
}

TEST_F(SectorStages, DisruptorsClearUpToTwelveMinesEach) {
  host.SetMines(kSector, 20, 0, kHuman);
  // Two of the five disruptors are used, 12 mines and then the last 8. They leave 3.
  Edit<ShipRecord>(kRaceShip, [](ShipRecord& s) { s.set(ShipRecord::MineDisruptors, 5); });
  random.QueueDraws({11, 7});  // 12, then the 8 left; no hits are drawn from none
  Enter();
  // Both queued draws are used and no more, so no hit draw is made once the armids are at 0.
  EXPECT_EQ(random.QueuedDraws(), 0u);
  EXPECT_EQ(run.ship.get(ShipRecord::MineDisruptors), 3);
  EXPECT_EQ(host.Read<SectorRecord>(kSector).get(SectorRecord::Armids), 0);
  // The damage line and its message appear even at 0 damage.
  EXPECT_TRUE(Shown(At(6, "Tovrel receives 0 damage from Enemy Armid Mines...")));
  auto messages = MessagesTo(kHuman);
  ASSERT_EQ(messages.size(), 3u);  // two disruptions and the (empty) damage
  EXPECT_NE(messages[0].get(MessageRecord::Text).find("~D~i12~c~i of your mines"),
            std::string::npos);
  EXPECT_NE(messages[1].get(MessageRecord::Text).find("~D~i8~c~i of your mines"),
            std::string::npos);
}

// Three foreign planets with fuel, cannons and fighters, mines and fighters in the sector.
class PhotonSector : public EncounterTest {
 protected:
  // Only planet 1 is armed. Planets 2 and 3 just add to the count of foreign planets that the
  // photons need.
  PhotonSector() {
    PlanetRecord armed = PutPlanet(1, "Bastion");
    armed.set(PlanetRecord::Citadel, 4);
    armed.set(PlanetRecord::SectorQuasar, 10);
    armed.set(PlanetRecord::MilitaryReaction, 5);
    armed.set(PlanetRecord::FuelOre, 3000);
    armed.set(PlanetRecord::Fighters, 10);
    host.Write(1, armed);
    PutPlanet(2, "Cinder");
    PutPlanet(3, "Dusk");
    host.SetMines(kSector, 40, 0, kHuman);
    // The human's 300 fighters and 40 armids let the photon tests check that both survive
    // untouched.
    host.SetFighters(kSector, 300, kHuman);
  }
};

TEST_F(PhotonSector, PhotonsSilenceMinesFightersCannonsAndReactionButNotRemainingFighters) {
  Enter();
  EXPECT_TRUE(JournalHas("launched a Photon Missle somewhere"));
  SectorRecord sector = host.Read<SectorRecord>(kSector);
  // Photons leave the sector's mines and fighters in place, but those mines and fighters never
  // strike the ship.
  EXPECT_EQ(sector.get(SectorRecord::Armids), 40);
  EXPECT_EQ(sector.get(SectorRecord::Fighters), 300);
  EXPECT_FALSE(ShownPart("Quasar"));
  EXPECT_FALSE(ShownPart("Military Reaction"));
  // 10 fighters left after the race ship's 1000 div 2 = 0, so nothing remains to fight; the
  // shields-free planets all change hands.
  for (int p = 1; p <= 3; ++p) {
    EXPECT_EQ(host.Read<PlanetRecord>(p).get(PlanetRecord::Owner), kRaceOwner) << p;
  }
}

TEST_F(PhotonSector, RemainingFightersStillFightUnderPhotons) {
  // This test is the same as the one above, except planet 1 has enough fighters to outlast the
  // photons.
  Edit<PlanetRecord>(1, [](PlanetRecord& p) { p.set(PlanetRecord::Fighters, 5000); });
  Enter();
  // 5000 - 1000 div 2 = 4500 fighters remain and strike for three times their number.
  EXPECT_TRUE(Shown(At(6,
                       "Tovrel receives 13,500 damage from Bastion's, [1] remaining "
                       "Fighters...")));
  ExpectShipLost(kHuman);
}

// With photons off, a strength of 20000 lives through every stage, so each stage's line can be
// checked.
TEST_F(PhotonSector, WithoutPhotonsTheSectorFightsBack) {
  settings.AllowPhotons = false;
  settings.AllowMineDisruptors = false;
  PutRaceShip(10000, 10000);
  // Disruptors are off and the single armid draw of 0 gives no hits. The armids add no damage to
  // what follows.
  random.QueueDraws({0});  // one armid hit: (0 + 1) div 2 = 0
  Enter();
  EXPECT_FALSE(JournalHas("Photon"));
  EXPECT_TRUE(ShownPart("Bastion's, [1] Sector Level Quasar Blast..."));
  // The 300 deployed fighters strike for 300.
  EXPECT_TRUE(ShownPart("receives 300 damage from Enemy Fighters..."));
  // Military reaction: 10 fighters x reaction 5 x 2 = 100. This is the same rule as the wild-data
  // test's 2147483647 x 255 x 2.
  EXPECT_TRUE(ShownPart("receives 100 damage from Bastion's, [1] Military Reaction Fighters..."));
}

TEST_F(PhotonSector, RacePlanetsAndRaceSpaceDoNotCount) {
  // A CorpName equal to the race's takes planet 3 out of the count. The two planets left fire no
  // photons.
  Edit<PlanetRecord>(3, [](PlanetRecord& p) { p.set(PlanetRecord::CorpName, race::kCorpName); });
  Enter();
  EXPECT_FALSE(JournalHas("Photon"));

  Edit<PlanetRecord>(3, [](PlanetRecord& p) { p.set(PlanetRecord::CorpName, "Free Traders"); });
  // With all three planets foreign again, the race's home nebula alone stops the photons.
  host.SetNebula(kSector, race::kHomeNebula);
  Enter();
  EXPECT_FALSE(JournalHas("Photon"));
}

TEST_F(SectorStages, OnlyTheRaceCorporationsCodeKeepsAPlanetFromTheCount) {
  struct Case {
    const char* third;  // what the third planet is
    std::function<void(PlanetRecord&)> change;
    bool photons;
  };
  // Each case changes only the third planet. The first two always count, so the third one decides
  // whether photons are fired.
  const Case cases[] = {
      {"owned by the race corporation",
       [](PlanetRecord& p) { p.set(PlanetRecord::Owner, kRaceOwner); }, false},
      // Only the corporation's code is looked at: a planet held by the race player himself
      // still counts as foreign.
      {"owned by the race player",
       [](PlanetRecord& p) { p.set(PlanetRecord::Owner, static_cast<std::int16_t>(kRacePlayer)); },
       true},
      {"not in use", [](PlanetRecord& p) { p.set(PlanetRecord::InUse, 0); }, false},
      {"in another sector", [](PlanetRecord& p) { p.set(PlanetRecord::Sector, kSector + 1); },
       false},
  };
  PutPlanet(1, "Bastion");
  PutPlanet(2, "Cinder");
  // The planets are neither claimed nor destroyed, so they stay as they are for the next case.
  settings.AllowClaimPlanets = false;
  settings.AllowDestroyPlanets = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.third);
    // The journal keeps the earlier cases' launches, so each case counts only what its own entry
    // adds.
    int before = JournalCount("launched a Photon Missle somewhere");
    // Putting planet 3 again undoes the previous case's change before this case's change is
    // applied.
    PutPlanet(3, "Dusk");
    Edit<PlanetRecord>(3, c.change);
    Enter();
    EXPECT_EQ(JournalCount("launched a Photon Missle somewhere") - before, c.photons ? 1 : 0);
  }
}

TEST_F(PhotonSector, LimpetsStillClickUnderPhotons) {
  // The 40 armids stay as they were, while the single limpet still attaches under photons.
  host.SetMines(kSector, 40, 1, kHuman);
  Enter();
  EXPECT_TRUE(JournalHas("Photon"));
  EXPECT_TRUE(Shown(At(6, "Tovrel hears a faint click on the hull of his ship...")));
  EXPECT_EQ(host.Read<SectorRecord>(kSector).get(SectorRecord::Limpets), 0);
  EXPECT_EQ(host.Read<SectorRecord>(kSector).get(SectorRecord::Armids), 40);
}

TEST_F(SectorStages, SectorCannonFirstPassShowsTheBlastCutToStrength) {
  PutRaceShip(5000, 5000);
  PutSectorCannon(30);
  Enter();  // 3000 x 30 / 3 = 30000 against 10000
  EXPECT_TRUE(Shown(At(6,
                       "Tovrel receives 10,000 damage from Bastion's, [2] Sector "
                       "Level Quasar Blast...")));
  ExpectShipLost(kHuman);
  // The fuel pays half the blast, 15000, which is more than the 3000 held, so it stops at 0
  // (FuelAfterBlast).
  EXPECT_EQ(host.Read<PlanetRecord>(2).get(PlanetRecord::FuelOre), 0);  // paid 15000
  EXPECT_TRUE(JournalHas("was blasted by a Quasar Cannon!"));
  EXPECT_TRUE(JournalHas("DESTROYED~c~i by a Quasar Cannon!"));
}

TEST_F(SectorStages, SectorCannonSecondPassShowsTheBlastAsFired) {
  // A strength of 1500 survives the first pass of 1000, so a second pass is fired.
  PutRaceShip(750, 750);
  PutSectorCannon(1);
  Enter();
  // First pass 1000 (fuel 2500 left), second 833 against the 500 strength left.
  EXPECT_TRUE(ShownPart("receives 1,000 damage from Bastion's, [2] Sector Level"));
  EXPECT_TRUE(ShownPart("receives 833 damage from Bastion's, [2] Sector Level"));
  ExpectShipLost(kHuman);
  // The first pass fires 3000 x 1 / 3 = 1000 and leaves 3000 - 500 = 2500 ore. The second fires
  // 2500 / 3 = 833 and pays 833 div 2 = 416.
  EXPECT_EQ(host.Read<PlanetRecord>(2).get(PlanetRecord::FuelOre), 2500 - 416);
  auto messages = MessagesTo(kHuman);
  ASSERT_GE(messages.size(), 2u);
  // The owner's message gives the 500 points of strength that were left, while the screen shows
  // the full 833.
  EXPECT_NE(messages[1].get(MessageRecord::Text).find("~B~i500~c~i points(sect)"),
            std::string::npos);
}

TEST_F(SectorStages, DeployedFightersAreBeatenAndCostAlignmentByTheirOwnersStanding) {
  PutRaceShip(600, 1000);
  // A race of alignment 100 fighting a victim of 1000 is good against good, so the rule divides by
  // 10000.
  Edit<UserRecord>(kRacePlayer, [](UserRecord& u) { u.set(UserRecord::Alignment, 100); });
  Edit<UserRecord>(kHuman, [](UserRecord& u) { u.set(UserRecord::Alignment, 1000); });
  host.SetFighters(kSector, 500, kHuman, 2);
  Enter();
  EXPECT_TRUE(Shown(At(6, "Tovrel receives 500 damage from Enemy Fighters...")));
  EXPECT_TRUE(Shown(At(6, "Tovrel Destroyed 500 Enemy Fighters...")));
  SectorRecord sector = host.Read<SectorRecord>(kSector);
  EXPECT_EQ(sector.get(SectorRecord::Fighters), 0);
  EXPECT_EQ(sector.get(SectorRecord::FighterOwner), 0);
  // 600 - 500 = 100 ship fighters remain. The shields stay at 1000 because fighters fight only
  // fighters.
  EXPECT_EQ(run.ship.get(ShipRecord::Fighters), 100);
  EXPECT_EQ(run.ship.get(ShipRecord::Shields), 1000);        // fighters fight fighters
  EXPECT_EQ(run.user.get(UserRecord::Alignment), 100 - 50);  // 1000 x 500 / 10000
  auto messages = MessagesTo(kHuman);
  ASSERT_EQ(messages.size(), 1u);
  // The owner gets one damage message, code -2, and no kill message, since the ship lives.
  EXPECT_EQ(messages[0].get(MessageRecord::FromCode), -2);
}

TEST_F(SectorStages, DeployedFightersThatOutlastTheShipDestroyIt) {
  PutRaceShip(500, 500);
  host.SetFighters(kSector, 2000, kHuman);
  Enter();
  // The ship's 500 fighters kill 500 of the 2000. The rest destroy a ship of strength 1000.
  EXPECT_EQ(host.Read<SectorRecord>(kSector).get(SectorRecord::Fighters), 1500);
  ExpectShipLost(kHuman);
  auto messages = MessagesTo(kHuman);
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].get(MessageRecord::FromCode), -2);  // the damage
  EXPECT_EQ(messages[1].get(MessageRecord::FromCode), -3);  // the kill
}

TEST_F(SectorStages, AsManyFightersAsDeployedClearTheSectorAndStrengthDecides) {
  struct Case {
    int shields;
    bool lost;
  };
  // 500 ship fighters against 500 deployed: the sector is cleared either way; the 500 damage
  // leaves a strength of 1 with one shield point and 0 (destroyed) with none.
  for (Case c : {Case{1, false}, Case{0, true}}) {
    SCOPED_TRACE(c.shields);
    PutRaceShip(500, c.shields);
    // The race player is seated again, because the no-shields case loses the ship.
    host.PutUser(kRacePlayer, "Tovrel", "KALDRI1", kSector, kRaceShip, kRaceCorp);
    host.SetFighters(kSector, 500, kHuman);
    // The mark restricts the check below to this case's output.
    std::size_t mark = Mark();
    Enter();
    SectorRecord sector = host.Read<SectorRecord>(kSector);
    EXPECT_EQ(sector.get(SectorRecord::Fighters), 0);
    EXPECT_EQ(sector.get(SectorRecord::FighterOwner), 0);
    EXPECT_EQ(run.ship.get(ShipRecord::Fighters), 0);
    EXPECT_EQ(host.Read<UserRecord>(kRacePlayer).get(UserRecord::Ship), c.lost ? 0 : kRaceShip);
    // The destroyed-fighters line appears only when the ship survives.
    EXPECT_EQ(ShownPartSince(mark, "Tovrel Destroyed 500 Enemy Fighters..."), !c.lost);
  }
}

TEST_F(SectorStages, CorporationFightersReachEveryMemberAndLeaveAlignmentAlone) {
  host.PutCorp(2, "Star Traders", "Orland");
  PutHuman(6, "Mira", 2);
  PutHuman(7, "Jonas", 2);
  // Both members of corporation 2 get a message. Corporation-owned fighters change no alignment.
  host.SetFighters(kSector, 100, CorpOwnerCode(2));
  Enter();
  EXPECT_EQ(MessagesTo(6).size(), 1u);
  EXPECT_EQ(MessagesTo(7).size(), 1u);
  EXPECT_EQ(run.user.get(UserRecord::Alignment), 0);
}

TEST_F(SectorStages, CombatSoundsAtEveryHitAndOnlyWhenEnabled) {
  struct Case {
    bool enabled;
    int sweeps;
  };
  // Mines, deployed fighters, an enemy ship and a planet's shields: four combat sirens of four
  // sweeps each, the high one.
  for (Case c : {Case{true, 16}, Case{false, 0}}) {
    SCOPED_TRACE(c.enabled);
    settings.EnableSound = c.enabled;
    settings.AllowMineDisruptors = false;
    // Each case starts a fresh tone counter and seats the race player again.
    tone = CountingTone{};
    host.PutUser(kRacePlayer, "Tovrel", "KALDRI1", kSector, kRaceShip, kRaceCorp);
    PutRaceShip(1000, 1000);
    host.SetMines(kSector, 10, 0, kHuman);
    host.SetFighters(kSector, 100, kHuman);
    PutEnemyShip(100, 100);
    PutPlanet(2, "Cinder");
    Edit<PlanetRecord>(2, [](PlanetRecord& p) { p.set(PlanetRecord::ShieldLevel, 1); });
    // With disruptors off, the draw of 9 gives 5 armid hits, so the mines stage makes its own
    // siren.
    random.QueueDraws({9});  // 5 armid hits
    Enter();
    EXPECT_TRUE(ShownPart("Enemy Armid Mines"));
    EXPECT_TRUE(ShownPart("Enemy Fighters"));
    EXPECT_TRUE(ShownPart("damage from the attack"));
    EXPECT_TRUE(ShownPart("planetary shielding"));
    // Four sirens of four sweeps each give 16. The sound setting off gives none.
    EXPECT_EQ(tone.sweeps, c.sweeps);
    EXPECT_EQ(tone.highest, c.enabled ? 7000 : 0);
  }
}

}  // namespace
}  // namespace kald::test
