// Starports, drops of fighters and mines, and the loss of the race ship.

#include <filesystem>
#include <functional>

#include "console/colours.h"
#include "console/run_log.h"
#include "support/temp_dir.h"
#include "tests/encounter/encounter_fixture.h"

namespace kald::test {
namespace {

// Puts port 4 in the encounter sector and sets the destroy odds to 100, so by default every entry
// destroys it.
class Starport : public EncounterTest {
 protected:
  Starport() {
    host.PutPort(kSector, 4, "Alderan Outpost");
    settings.DestroyPortOdds = 100;
  }
  // A port stands only while its record is marked 1 and the sector still points at port 4.
  bool PortStands() const {
    return host.Read<PortRecord>(4).get(PortRecord::Status) == 1 &&
           host.Read<SectorRecord>(kSector).get(SectorRecord::PortNumber) == 4;
  }
};

TEST_F(Starport, DestroyedPortIsMarkedAndCostsAlignment) {
  Enter();
  EXPECT_TRUE(Shown(At(6, "Tovrel DESTROYS Starport Alderan Outpost, [4]...")));
  EXPECT_EQ(host.Read<PortRecord>(4).get(PortRecord::Status), 0);
  SectorRecord sector = host.Read<SectorRecord>(kSector);
  // A destroyed port leaves the sector's PortNumber at -2 and raises its hazard to 25. It costs
  // the player 50 alignment, gives 25 experience and sounds the siren four times, reaching 7000
  // Hz.
  EXPECT_EQ(sector.get(SectorRecord::PortNumber), -2);
  EXPECT_EQ(sector.get(SectorRecord::NavHaz), 25);
  EXPECT_EQ(run.user.get(UserRecord::Alignment), -50);
  EXPECT_EQ(run.user.get(UserRecord::Experience), 25);
  EXPECT_TRUE(JournalHas("the Star Port in sector ~D~i5"));
  EXPECT_EQ(tone.sweeps, 4);
  EXPECT_EQ(tone.highest, 7000);
}

TEST_F(Starport, PortsThatStand) {
  struct Case {
    const char* why;
    std::function<void()> arrange;
  };
  const Case cases[] = {
      {"odds 0", [this] { settings.DestroyPortOdds = 0; }},
      {"not allowed", [this] { settings.AllowPortDestruction = false; }},
      {"race space", [this] { host.SetNebula(kSector, race::kHomeNebula); }},
      {"closed",
       [this] { Edit<PortRecord>(4, [](PortRecord& p) { p.set(PortRecord::Status, 0); }); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // Each case starts from fresh settings, clear space and an open port 4, because the previous
    // case changed one of them. Drops stay off so they take no draws.
    settings = ModuleSettings{};
    settings.AllowFighterMineDrop = false;
    settings.DestroyPortOdds = 100;
    host.SetNebula(kSector, "");
    host.PutPort(kSector, 4, "Alderan Outpost");
    c.arrange();
    Enter();
    EXPECT_FALSE(ShownPart("Starport"));
    EXPECT_EQ(host.Read<SectorRecord>(kSector).get(SectorRecord::PortNumber), 4);
  }
}

TEST_F(Starport, OddsDecideByTheDraw) {
  settings.DestroyPortOdds = 3;
  // The draw plus one is compared with the odds: 3 + 1 = 4 exceeds 3 and the port stands, while 2
  // + 1 = 3 does not and it is destroyed.
  random.QueueDraws({3});  // 4 > 3
  Enter();
  EXPECT_TRUE(PortStands());
  random.QueueDraws({2});
  Enter();
  EXPECT_FALSE(PortStands());
}

TEST_F(Starport, ADestroyedPortIsLeftAlone) {
  Enter();
  ASSERT_EQ(host.Read<SectorRecord>(kSector).get(SectorRecord::PortNumber), -2);
  // The hazard is cleared so the check below shows that the second entry does not raise it again.
  Edit<SectorRecord>(kSector, [](SectorRecord& s) { s.set(SectorRecord::NavHaz, 0); });
  random.QueueDraws({0});
  Enter();
  // The queued draw is still there, so a sector whose port is already destroyed draws nothing.
  EXPECT_EQ(random.QueuedDraws(), 1u);  // no port, no draw
  EXPECT_EQ(host.Read<SectorRecord>(kSector).get(SectorRecord::NavHaz), 0);
}

// The progress lines as the log keeps them, colour sequences included, of what `play` shows.
std::string ColouredLines(HostFixture& host, Console& console, const std::function<void()>& play) {
  // The log is detached and closed before the file is read, so nothing is still being written to
  // it.
  auto logPath = host.path() / "KALDRIS.LOG";
  RunLog log;
  EXPECT_TRUE(log.Open(logPath.string(), true, true, "01/01/96", "12:00:00 PM"));
  console.AttachLog(&log);
  play();
  console.AttachLog(nullptr);
  log.Close();
  return test::ReadFileBytes(logPath);
}

TEST_F(Starport, DestroysBlinksInTheLog) {
  std::string text = ColouredLines(host, console, [this] { Enter(); });
  // Only DESTROYS blinks; the name and numbers keep their own colours.
  EXPECT_NE(text.find(LightCyan() + "Tovrel" + Green() + BlinkLightRed() + " DESTROYS" + Green() +
                      " Starport " + Yellow() + "Alderan Outpost" + Green() + ", [" + Yellow() +
                      "4" + Green() + "]..."),
            std::string::npos);
}

class Drops : public EncounterTest {
 protected:
  // Drops are switched on with certain odds; each test queues the draws it needs.
  Drops() {
    settings.AllowFighterMineDrop = true;
    settings.FighterDropOdds = 100;
    settings.MineDropOdds = 100;
  }
};

TEST_F(Drops, FightersAndMinesReplaceWhatWasThere) {
  host.SetFighters(kSector, 0, 0);
  Edit<ShipRecord>(kRaceShip, [](ShipRecord& s) { s.set(ShipRecord::Mines, 50); });
  // The draws come in the order fighter odds, fighter count, mine odds, mine count. A count is its
  // draw plus one: 41 gives 42 and 6 gives 7.
  random.QueueDraws({0, 41, 0, 6});  // fighters: odds, count 42; mines: odds, count 7
  Enter();
  EXPECT_TRUE(Shown(At(6, "Tovrel drops 42 Fighters in this sector...")));
  EXPECT_TRUE(Shown(At(6, "Tovrel drops 7 Armid Mines in this sector...")));
  SectorRecord sector = host.Read<SectorRecord>(kSector);
  EXPECT_EQ(sector.get(SectorRecord::Fighters), 42);
  EXPECT_EQ(sector.get(SectorRecord::FighterOwner), kRaceOwner);
  EXPECT_EQ(sector.get(SectorRecord::FighterMode), 2);
  EXPECT_EQ(sector.get(SectorRecord::Armids), 7);
  EXPECT_EQ(sector.get(SectorRecord::MineOwner), kRaceOwner);
  // The ship keeps what it dropped.
  EXPECT_EQ(run.ship.get(ShipRecord::Fighters), 1000);
  EXPECT_EQ(run.ship.get(ShipRecord::Mines), 50);
}

TEST_F(Drops, CountsAreBoundByTheShipsCargoOrTheSetting) {
  struct Case {
    int shipFighters;
    std::uint8_t most;
    int dropped;
  };
  // Mine drops are off, so only fighter draws are taken.
  settings.MineDropOdds = 0;
  // The highest count draw, cut to the range the drop draws from.
  for (Case c : {Case{0, 100, 1}, Case{1000, 1, 1}, Case{5, 100, 5}, Case{1000, 100, 100}}) {
    SCOPED_TRACE(c.shipFighters);
    PutRaceShip(c.shipFighters, 1000);
    settings.MaxFightersToDrop = c.most;
    if (c.shipFighters == 0) {
      random.QueueDraws({0, 99});  // Random(0) draws nothing
    } else {
      random.QueueDraws({0, 9999, 99});
    }
    Enter();
    // Every queued draw must be used, so the encounter draws exactly as many values as were
    // queued.
    EXPECT_EQ(random.QueuedDraws(), 0u);
    EXPECT_EQ(host.Read<SectorRecord>(kSector).get(SectorRecord::Fighters), c.dropped);
  }
}

TEST_F(Drops, NothingIsDroppedInRaceSpaceAndMissedOddsDropNothing) {
  host.SetNebula(kSector, race::kHomeNebula);
  Enter();
  EXPECT_FALSE(ShownPart("drops"));

  host.SetNebula(kSector, "");
  settings.FighterDropOdds = 0;
  settings.MineDropOdds = 0;
  // Clearing the mines first shows that odds of zero leave the sector with no mines at all.
  host.SetMines(kSector, 0, 0, 0);
  Enter();
  EXPECT_FALSE(ShownPart("drops"));
  EXPECT_EQ(host.Read<SectorRecord>(kSector).get(SectorRecord::Armids), 0);
}

// An invasion sends the ship home with no fighters, yet the drop still places one fighter.
TEST_F(Drops, AfterAnInvasionTheEmptiedShipDropsOneFighter) {
  PutPlanet(2, "Cinder");
  settings.MineDropOdds = 0;
  random.QueueDraws({0, 50});
  Enter();
  EXPECT_TRUE(Shown(At(6, "Tovrel drops 1 Fighters in this sector...")));
}

TEST_F(EncounterTest, DamageExceededPutsThePlayerOutAndClearsTheShip) {
  run.ReadUser(kRacePlayer);
  run.SetPlayer(kRacePlayer);
  run.ReadShip(kRaceShip);
  run.ship.set(ShipRecord::Byte113, 6);
  run.ReadSector(kSector);
  // Calls the loss directly with killer -12; ExpectShipLost checks that DeadFlag records that
  // killer.
  DamageExceeded(run, kRacePlayer, kSector, 0, -12);
  ExpectShipLost(-12);
  ShipRecord ship = host.Read<ShipRecord>(kRaceShip);
  // The loss clears Byte113 from 6 but leaves the ship's status and the sector hazard untouched.
  EXPECT_EQ(ship.get(ShipRecord::Byte113), 0);
  EXPECT_EQ(ship.get(ShipRecord::Status), 1);  // left as it was
  EXPECT_EQ(host.Read<SectorRecord>(kSector).get(SectorRecord::NavHaz), 0);
}

TEST_F(EncounterTest, ProgressLinesCarryTheirColours) {
  PutEnemyShip(100, 100);
  PutPlanet(2, "Cinder");
  Edit<PlanetRecord>(2, [](PlanetRecord& p) { p.set(PlanetRecord::ShieldLevel, 100); });
  std::string text = ColouredLines(host, console, [this] {
    // Clearing 100 shield points at ten fighters each would take 1000 fighters, more than the 800
    // left.
    Enter();  // the ship fight is won; 800 fighters are too few for 100 shield points
    Edit<SectorRecord>(kSector, [](SectorRecord& s) { s.set(SectorRecord::NavHaz, 100); });
    Enter();  // the hazard destroys the ship
  });
  const std::string guillemet = "\xAF ";
  const std::string name = LightCyan() + "Tovrel" + Green();
  // Each line only has to appear somewhere in the log. Names, counts and ids carry their own
  // colour codes, and large counts get commas, as in "1,000".
  for (const std::string& line : {
           Green() + "      " + guillemet + name + " " + LightRed() + "attacks" + Green() +
               " Orland's, [" + Yellow() + "5" + Green() + "] Merchant Cruiser   , [" + Yellow() +
               "3" + Green() + "]...",
           Green() + "        " + guillemet + name + " receives " + Yellow() + "200" + Green() +
               " damage from the attack...",
           name + LightRed() + " DESTROYS" + Green() + " Orland's, [" + Yellow() + "5" + Green() +
               "]Merchant Cruiser   , [" + Yellow() + "3" + Green() + "]...",
           name + " " + LightRed() + "attacks" + Green() + " " + Magenta() + "Cinder" + Green() +
               "'s, [" + Yellow() + "2" + Green() + "] planetary shielding...",
           LightRed() + "      " + guillemet +
               "Insufficient Fighters to destroy all shields; returning to home sector...",
           Green() + "      " + guillemet + name + " receives " + Yellow() + "1,000" + Green() +
               " damage from Navigational Hazards...",
           Red() + "  " + guillemet + "Damage exceeded strength; " + LightCyan() + "Tovrel" +
               Red() + " is out of the game for " + LightRed() + "2" + Red() + " days...",
       }) {
    EXPECT_NE(text.find(line), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace kald::test
