// The uninstaller's removal steps in-process on a small universe, and the uninstall file.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/module_settings.h"
#include "config/race_identity.h"
#include "config/uninstall_file.h"
#include "console/colours.h"
#include "console/console.h"
#include "hoststore/host_store.h"
#include "kaldinst/install_fixture.h"
#include "kaldunin/uninstaller.h"
#include "support/host_fixture.h"
#include "support/temp_dir.h"

namespace kald {
namespace {

// Every progress line in the transcript carries this marker: a heading has it at the start of the
// line, and a detail line has it after two spaces of indent.
const std::string kMark = "\xAF";
constexpr int kRaceCorp = 3;
// Ships, planets and sector defences that belong to the race corporation carry this owner code
// instead of a player's record number.
const std::int16_t kRaceOwner = CorpOwnerCode(kRaceCorp);

// Sets up a 30-sector universe with corporation record 3 carrying the race's name and player
// record 2, who logs in as KALDRI1 and belongs to that corporation. It also places two ships owned
// by the corporation in sector 20, the home sector passed to RemoveRace.
class Removal : public testing::Test {
 protected:
  Removal() : host_(test::HostOfSectors(30)) {
    host_.PutCorp(kRaceCorp, std::string(race::kCorpName), "Dorav");
    host_.PutUser(2, "Dorav", "KALDRI1", 20, 4, kRaceCorp);
    host_.PutShip(4, "Velkaran-4", kRaceOwner, 20);
    host_.PutShip(5, "Velkaran-5", kRaceOwner, 20);  // the corporation's, no player's
  }
  // Opens the fixture's files through the store, runs RemoveRace with home sector 20 and the
  // corporation datCorp_, then closes the files so that later host_ reads see what was written.
  // The optional list stands for a parsed KALDRIS.UI; with nullopt no sector is restored.
  void Remove(const std::optional<std::vector<UninstallEntry>>& restore = std::nullopt) {
    store_.SetHostDirectory(host_.Dir());
    store_.OpenConfig();
    store_.OpenHostFiles();
    UninstallContext context{console_, store_, settings_, RaceState{20, datCorp_}};
    RemoveRace(context, restore);
    store_.CloseHostFiles();
  }
  // Searches the whole console transcript, so a multi-line argument checks both the wording and
  // that the lines appear together and in that order.
  bool Shows(const std::string& text) const {
    return console_.Transcript().find(text) != std::string::npos;
  }

  // Tests that simulate a KALDRIS.DAT naming another record set this before calling Remove.
  std::int16_t datCorp_ = kRaceCorp;  // the corporation KALDRIS.DAT names
  test::HostFixture host_;
  // The console prints nothing, but it still keeps the transcript that Shows reads; store_ takes
  // it by reference, so console_ must stay declared first.
  Console console_{Console::Output::None};
  HostStore store_{console_};
  ModuleSettings settings_;
};

// Race players of any letter case, their ships, planets owned by the race or carrying its
// corporation name, the corporation and its defences all go; human records stay, apart from the
// race's limpet on a human ship.
TEST_F(Removal, RacePlayersShipsPlanetsCorporationAndDefencesGo) {
  host_.PutUser(3, "Mimic", "xKaLdRi9", 7);  // any letter case is a race player
  host_.PutUser(4, "Human", "bob", 7);
  host_.PutShip(6, "Mimic's", 3, 7);
  host_.PutShip(7, "Bob's", 4, 7);
  host_.PutPlanet(1, "KALDRI", kRaceOwner, 20);
  PlanetRecord claimed = test::MakePlanet("Council Gift", 4, 8);  // a human's, race corp name
  claimed.set(PlanetRecord::CorpName, race::kCorpName);
  host_.Write(2, claimed);
  host_.PutPlanet(3, "Bob's World", 4, 8);
  host_.SetFighters(20, 5000, kRaceOwner);
  host_.SetMines(20, 9, 8, kRaceOwner);
  host_.SetFighters(21, 70, 4);
  // Bob's ship carries a limpet owned by the race corporation; removal must clear only the limpet
  // and leave the ship in use.
  ShipRecord limpeted = host_.Read<ShipRecord>(7);
  limpeted.set(ShipRecord::LimpetOwner, kRaceOwner);
  host_.Write(7, limpeted);
  // Corporation record 0 is snapshotted so the test can require it to be left byte for byte as it
  // was.
  const CorpRecord record0 = host_.Read<CorpRecord>(0);

  Remove();

  // A player record counts as deleted when its login name is empty.
  for (int u : {2, 3})
    EXPECT_EQ(host_.Read<UserRecord>(u).get(UserRecord::LoginName), "") << u;
  EXPECT_EQ(host_.Read<UserRecord>(4).get(UserRecord::LoginName), "bob");
  // Ship Status 0 marks a deleted ship and 1 one still in use, as the checks on ships 4 to 7
  // expect.
  for (int s : {4, 5, 6})
    EXPECT_EQ(host_.Read<ShipRecord>(s).get(ShipRecord::Status), 0) << s;
  EXPECT_EQ(host_.Read<ShipRecord>(7).get(ShipRecord::Status), 1);
  EXPECT_EQ(host_.Read<ShipRecord>(7).get(ShipRecord::LimpetOwner), 0);
  // Planet 2 belongs to human player 4, but it goes too, because its corporation name is the
  // race's.
  for (int p : {1, 2})
    EXPECT_EQ(host_.Read<PlanetRecord>(p).get(PlanetRecord::InUse), 0) << p;
  EXPECT_EQ(host_.Read<PlanetRecord>(3).get(PlanetRecord::InUse), 1);
  EXPECT_EQ(host_.Read<CorpRecord>(kRaceCorp).get(CorpRecord::Name), "");
  EXPECT_EQ(host_.Read<CorpRecord>(0), record0);
  // The race's fighters and mines in sector 20 are cleared, while the 70 fighters of player 4 in
  // sector 21 are kept.
  const SectorRecord home = host_.Read<SectorRecord>(20);
  EXPECT_EQ(home.get(SectorRecord::Fighters), 0);
  EXPECT_EQ(home.get(SectorRecord::MineOwner), 0);
  EXPECT_EQ(host_.Read<SectorRecord>(21).get(SectorRecord::Fighters), 70);

  // Both corporation ships go in the first race player's pass.
  EXPECT_TRUE(Shows("  " + kMark + " Deleting Ship: Velkaran-4\n  " + kMark +
                    " Deleting Ship: Velkaran-5\n  " + kMark +
                    " Deleting Player: Dorav's Messages\n"))
      << console_.Transcript();
  // Mimic's ship goes in its own player's pass, because its owner is player record 3 rather than
  // the corporation code.
  EXPECT_TRUE(Shows("  " + kMark + " Deleting Ship: Mimic's\n"));
  EXPECT_TRUE(Shows("  " + kMark + " Removing Limpet from ship: Bob's\n"));
  EXPECT_TRUE(Shows("  " + kMark + " Deleting Planet: Council Gift\n"));
  // SetMines gives Armid mines before Limpet mines, so sector 20 holds 9 Armids and 8 Limpets; the
  // three counts are reported in this order.
  EXPECT_TRUE(Shows("  " + kMark + " Deleting 5000 deployed fighters in sector 20\n  " + kMark +
                    " Deleting 9 deployed Armid Mines in sector 20\n  " + kMark +
                    " Deleting 8 deployed Limpet Mines in sector 20\n"));
  // Without a restore list, the uninstaller shows no sector-restoring heading at all.
  EXPECT_FALSE(Shows("Restoring Sector Information"));
}

// Once record 3 no longer carries the race's name, no corporation counts as the race's, so the
// corporation's ships and fighters stay. The player with the KALDRI login still goes, because
// players are found by login.
TEST_F(Removal, WithoutTheCorporationItsShipsAndDefencesStay) {
  host_.PutCorp(kRaceCorp, "Renamed", "Dorav");
  host_.SetFighters(20, 5000, kRaceOwner);
  Remove();
  EXPECT_EQ(host_.Read<ShipRecord>(5).get(ShipRecord::Status), 1);
  EXPECT_EQ(host_.Read<ShipRecord>(4).get(ShipRecord::Status), 1);
  EXPECT_EQ(host_.Read<SectorRecord>(20).get(SectorRecord::Fighters), 5000);
  EXPECT_EQ(host_.Read<UserRecord>(2).get(UserRecord::LoginName), "");
}

// Which corporation is the race's: the one KALDRIS.DAT names while it still carries the race's
// name, else the last record that does. Every listed corporation owns a ship (6 onwards) and
// fighters in sector 10 + its number; only the race's go.
struct CorpCase {
  // Becomes the instance's test name.
  const char* name;
  // The corporation number handed to RemoveRace, as KALDRIS.DAT would give it.
  std::int16_t datCorp;
  // Pairs of record number and name written over the fixture's records; record 3 keeps the race's
  // name unless it is listed here.
  std::vector<std::pair<int, std::string>> corps;
  // The record expected to be found and removed.
  int raceCorp;
};

class RaceCorporation : public Removal, public testing::WithParamInterface<CorpCase> {};

TEST_P(RaceCorporation, OnlyTheRacesCorporationItsShipsAndDefencesGo) {
  const CorpCase& c = GetParam();
  datCorp_ = c.datCorp;
  // Numbering starts at 6 because the fixture already uses ships 4 and 5.
  int ship = 6;
  for (const auto& [n, name] : c.corps) {
    host_.PutCorp(n, name, "Someone");
    // Corporation n gets one ship and 100 + n fighters in sector 10 + n, so each sector holds a
    // single corporation's belongings; for n = 7 that is sector 17, inside the 30-sector universe.
    host_.PutShip(ship++, "Ship of " + std::to_string(n), CorpOwnerCode(n), 10 + n);
    host_.SetFighters(10 + n, 100 + n, CorpOwnerCode(n));
  }
  Remove();
  ship = 6;
  for (const auto& [n, name] : c.corps) {
    const bool race = n == c.raceCorp;
    EXPECT_EQ(host_.Read<CorpRecord>(n).get(CorpRecord::Name), race ? "" : name) << n;
    EXPECT_EQ(host_.Read<ShipRecord>(ship++).get(ShipRecord::Status), race ? 0 : 1) << n;
    EXPECT_EQ(host_.Read<SectorRecord>(10 + n).get(SectorRecord::Fighters), race ? 0 : 100 + n)
        << n;
  }
  // Exactly one "Deleting Corp: " line may appear: a second search, starting one character past
  // the first match, must find nothing.
  const std::string& shown = console_.Transcript();
  const std::size_t line = shown.find("Deleting Corp: ");
  ASSERT_NE(line, std::string::npos) << shown;
  EXPECT_EQ(shown.find("Deleting Corp: ", line + 1), std::string::npos) << shown;
}

// Only an exact, case-sensitive match of the race's name counts. In
// NamedRecordRenamedLastCarrierTaken, "The Kaldri High Council" in record 2 is passed over and
// record 6 is taken. In the last two cases the fixture's record 3 still carries the name, so the
// fallback picks the later record 4.
INSTANTIATE_TEST_SUITE_P(
    Cases, RaceCorporation,
    testing::Values(CorpCase{"HumanNamesBeforeAndAfter",
                             kRaceCorp,
                             {{1, "the kaldri high council fans"},
                              {kRaceCorp, std::string(race::kCorpName)},
                              {5, "Friends of THE KALDRI HIGH COUNCIL"}},
                             kRaceCorp},
                    CorpCase{"NamedRecordRenamedLastCarrierTaken",
                             kRaceCorp,
                             {{2, "The Kaldri High Council"},
                              {kRaceCorp, "Renamed"},
                              {6, std::string(race::kCorpName)}},
                             6},
                    CorpCase{"NamedRecordOutsideTheFile",
                             77,
                             {{1, "Traders"}, {kRaceCorp, std::string(race::kCorpName)}},
                             kRaceCorp},
                    CorpCase{"NamedRecordNegative", -1, {{4, std::string(race::kCorpName)}}, 4},
                    CorpCase{"NamedRecordZeroIsNoCorporation",
                             0,
                             {{4, std::string(race::kCorpName)}, {7, "Miners"}},
                             4}),
    [](const auto& info) { return std::string(info.param.name); });

// Each in-range entry puts its name back on its sector and clears the beacon and every defence
// there, whoever owns them. An empty name or "*Unexplored Space*" leaves the nebula empty, and
// both are shown as *Unexplored Space*.
TEST_F(Removal, RestoringNamesAndClearsEveryonesDefences) {
  host_.SetNebula(11, race::kHomeNebula);
  // Player 4's fighters, with a fighter mode given as well, so the test shows that restoring
  // clears them too, not just the race's.
  host_.SetFighters(11, 300, 4, 2);  // a human's
  host_.SetMines(11, 5, 6, 4);
  host_.SetNebula(12, race::kHomeNebula);
  host_.SetNebula(13, race::kHomeNebula);
  Remove(std::vector<UninstallEntry>{
      {11, "Vesta"}, {12, ""}, {13, "*Unexplored Space*"}, {0, "garbage"}, {31, "Titus"}});
  const SectorRecord restored = host_.Read<SectorRecord>(11);
  EXPECT_EQ(restored.get(SectorRecord::Nebula), "Vesta");
  EXPECT_EQ(restored.get(SectorRecord::Beacon), "");
  EXPECT_EQ(restored.get(SectorRecord::Fighters), 0);
  EXPECT_EQ(restored.get(SectorRecord::FighterOwner), 0);
  EXPECT_EQ(restored.get(SectorRecord::FighterMode), 0);
  EXPECT_EQ(restored.get(SectorRecord::Armids), 0);
  EXPECT_EQ(restored.get(SectorRecord::Limpets), 0);
  EXPECT_EQ(restored.get(SectorRecord::MineOwner), 0);
  EXPECT_EQ(host_.Read<SectorRecord>(12).get(SectorRecord::Nebula), "");
  EXPECT_EQ(host_.Read<SectorRecord>(13).get(SectorRecord::Nebula), "");
  EXPECT_TRUE(Shows(kMark + " Restoring Sector Information...\n  " + kMark +
                    " Restoring Sector 11 in Nebulae Vesta\n  " + kMark +
                    " Restoring Sector 12 in Nebulae *Unexplored Space*\n  " + kMark +
                    " Restoring Sector 13 in Nebulae *Unexplored Space*\n  " + kMark +
                    " Line 4 of KALDRIS.UI names sector 0, outside 1 to 30; skipped.\n  " + kMark +
                    " Line 5 of KALDRIS.UI names sector 31, outside 1 to 30; skipped.\n"))
      << console_.Transcript();
}

TEST_F(Removal, HeadingsLightRedDetailsRedWithValuesLightRed) {
  host_.SetFighters(20, 5000, kRaceOwner);
  host_.SetMines(20, 9, 8, kRaceOwner);
  host_.SetNebula(11, "Morhavel Nebulae");
  test::TempDir dir;
  // Records what the console writes, colour switches included, into COLOURS.LOG in a temporary
  // folder; Holds searches that text.
  test::ColourCapture colours(console_, dir / "COLOURS.LOG");
  Remove(std::vector<UninstallEntry>{{11, "Vesta"}, {12, ""}});
  const std::string r = Red();
  const std::string lr = LightRed();
  // A detail line starts in red with the indented marker. Each number or name in it switches to
  // light red and then back to red, except a trailing nebula name, which ends the line in light
  // red.
  const std::string detail = r + "  " + kMark + " ";
  for (const std::string& line : {
           lr + kMark + " Removing Limpets from Trader Ships...\r\n",
           lr + kMark + " Deleting/Unclaiming Planets...\r\n",
           lr + kMark + " Deleting Corporation...\r\n",
           detail + "Deleting Corp: THE KALDRI HIGH COUNCIL\r\n",
           lr + kMark + " Deleting Players & Ships...\r\n",
           detail + "Deleting Ship: Velkaran-4\r\n",
           detail + "Deleting Player: Dorav's Messages\r\n",
           detail + "Deleting Player: Dorav\r\n",
           lr + kMark + " Deleting Deployed Fighters and Mines...\r\n",
           detail + "Deleting " + lr + "5000" + r + " deployed fighters in sector " + lr + "20" +
               r + "\r\n",
           detail + "Deleting " + lr + "9" + r + " deployed Armid Mines in sector " + lr + "20" +
               r + "\r\n",
           detail + "Deleting " + lr + "8" + r + " deployed Limpet Mines in sector " + lr + "20" +
               r + "\r\n",
           lr + kMark + " Restoring Sector Information...\r\n",
           detail + "Restoring Sector " + lr + "11" + r + " in Nebulae " + lr + "Vesta\r\n",
           detail + "Restoring Sector " + lr + "12" + r + " in Nebulae " + lr +
               "*Unexplored Space*\r\n",
       })
    EXPECT_TRUE(colours.Holds(line)) << StripAnsi(line) << "\n" << StripAnsi(colours.Text());
}

// Restoring clears the beacon, the fighter mode and the three words that follow it. It compares
// the whole record against a copy of the original with only those fields changed, so the warps,
// port and hazard are checked too.
TEST_F(Removal, RestoringClearsTheThreeWordsAfterTheFighterMode) {
  host_.SetNebula(11, "Morhavel Nebulae");
  SectorRecord sector = host_.Read<SectorRecord>(11);
  sector.set(SectorRecord::Beacon, "< KALDRI SPACE >");
  sector.set(SectorRecord::FighterMode, 2);
  sector.set(SectorRecord::Int116, 7);
  sector.set(SectorRecord::Int118, -8);
  sector.set(SectorRecord::Int120, 9);
  sector.set(SectorRecord::NavHaz, 12);
  sector.set(SectorRecord::PortNumber, 3);
  host_.Write(11, sector);
  Remove(std::vector<UninstallEntry>{{11, "Vesta"}});
  SectorRecord expected = sector;
  expected.set(SectorRecord::Nebula, "Vesta");
  expected.set(SectorRecord::Beacon, "");
  expected.set(SectorRecord::FighterMode, 0);
  expected.set(SectorRecord::Int116, 0);
  expected.set(SectorRecord::Int118, 0);
  expected.set(SectorRecord::Int120, 0);
  EXPECT_EQ(host_.Read<SectorRecord>(11), expected);  // warps, port and hazard untouched
}

TEST(UninstallFile, LinesWithCrLfOrLfAndTheirParts) {
  test::TempDir dir;
  // The first four characters hold the sector number, right-aligned, and the rest of the line is
  // the nebula name. "xx" reads as sector 0, and a last line with no line ending still counts.
  test::WriteFileBytes(dir / "KALDRIS.UI", "  57Actacon\r\n 123\n4999The Lodi System\nxx\n12");
  std::vector<UninstallEntry> entries;
  ASSERT_TRUE(ReadUninstallFile((dir / "KALDRIS.UI").string(), entries).ok());
  ASSERT_EQ(entries.size(), 5u);
  EXPECT_EQ(entries[0].sector, 57);
  EXPECT_EQ(entries[0].nebula, "Actacon");
  EXPECT_EQ(entries[1].sector, 123);
  EXPECT_EQ(entries[1].nebula, "");
  EXPECT_EQ(entries[2].sector, 4999);
  EXPECT_EQ(entries[2].nebula, "The Lodi System");
  EXPECT_EQ(entries[3].sector, 0);
  EXPECT_EQ(entries[4].sector, 12);
  // Writing pads the number to four characters and ends the line with CR LF, matching the first
  // line read above.
  EXPECT_EQ(FormatUninstallLine(57, "Actacon"), "  57Actacon\r\n");
  EXPECT_EQ(ReadUninstallFile((dir / "missing").string(), entries).outcome, ReadOutcome::Missing);
  // A folder is no uninstall file.
  EXPECT_EQ(ReadUninstallFile(dir.str(), entries).outcome, ReadOutcome::NotOpened);
  // The failed reads leave the vector empty, even though it held five entries before them.
  EXPECT_TRUE(entries.empty());
}

}  // namespace
}  // namespace kald
