// kaldstat's status, as a table and as JSON, on a hand-built universe: every figure against the
// host records it comes from, the journal's days, and a run that reads without writing.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "hoststore/records.h"
#include "kaldstat/texts.h"
#include "stat_fixture.h"

namespace kald {
namespace {

using nlohmann::json;
using test::RichUniverse;

// Every JSON check goes through here. A nonzero exit only fails an EXPECT, with standard error
// attached, and the parse still runs, so empty output then also throws out of the test.
json ParseJson(const test::Finished& run) {
  EXPECT_EQ(run.code, 0) << run.err;
  return json::parse(run.out);
}

// The words of the table's line that starts with `start` (after its indent).
std::vector<std::string> Row(const std::string& text, const std::string& start) {
  // Lines are scanned from the top and the first one whose text, after its leading spaces, begins
  // with `start` wins. If one name is a prefix of another, the earlier line is the one returned.
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    // A blank or all-space line has no first non-space character. Skipping it keeps substr from
    // getting npos, which would throw out_of_range.
    if (line.find_first_not_of(' ') == std::string::npos) continue;
    if (line.substr(line.find_first_not_of(' ')).starts_with(start)) {
      // The words are split from the whole line, so the indent is dropped and any run of spaces
      // between columns counts as one gap: "  Host day   400" gives {"Host", "day", "400"}.
      std::istringstream words(line);
      std::vector<std::string> row;
      for (std::string word; words >> word;)
        row.push_back(word);
      return row;
    }
  }
  // When nothing matches, a one-word row that names the sought start is returned, so the failing
  // EXPECT_EQ prints what was looked for instead of an empty vector.
  return {"no line starting with " + start};
}

using Words = std::vector<std::string>;

TEST(KaldstatStatus, JsonHoldsWhatTheHostRecordsHold) {
  RichUniverse universe;
  const test::HostFixture& host = universe.host;
  // Most figures are checked against the records the fixture wrote, read back through the host
  // fixture. Only the derived ones, such as names, ranges and death delays, are pinned to literal
  // values.
  const json status = ParseJson(universe.Run({"--json"}));

  EXPECT_EQ(status["hostDay"], RichUniverse::kToday);
  EXPECT_EQ(status["hostDate"], stat::HostDateText(RichUniverse::kToday));
  EXPECT_EQ(status["hostDirectory"], host.Dir());
  // The last run's date and time come through as the text written, not computed from the host day.
  EXPECT_EQ(status["lastRun"], json({{"date", "03/02/96"}, {"time", "04:30:00 AM"}}));
  EXPECT_EQ(status["unfinishedRun"], false);
  // A sound universe gives no notes; the wild-data cases are the ones that fill this array.
  EXPECT_EQ(status["notes"], json::array());
  EXPECT_EQ(status["home"],
            json({{"sector", 20}, {"inUniverse", true}, {"nebula", "Morhavel Nebulae"}}));
  EXPECT_EQ(status["corporation"],
            json({{"number", 2},
                  {"name", host.Read<CorpRecord>(RichUniverse::kCorp).get(CorpRecord::Name)}}));

  // Race players only, in record order, each figure from its user and ship record.
  ASSERT_EQ(status["players"].size(), 3u);
  // Names are compared as UTF-8, and the third one holds a non-ASCII letter, which must reach the
  // JSON unchanged.
  const std::vector<std::string> names = {"Kaldri1", "Kaldri2", "R\u00e9mi"};
  // Users are numbered from 1, so user u is element u-1 of the players array.
  for (int u = 1; u <= 3; ++u) {
    const json& player = status["players"][static_cast<std::size_t>(u - 1)];
    const UserRecord user = host.Read<UserRecord>(u);
    SCOPED_TRACE(player.dump());
    EXPECT_EQ(player["user"], u);
    EXPECT_EQ(player["name"], names[static_cast<std::size_t>(u - 1)]);
    EXPECT_EQ(player["ship"], user.get(UserRecord::Ship));
    EXPECT_EQ(player["sector"], user.get(UserRecord::Sector));
    EXPECT_EQ(player["turns"], user.get(UserRecord::Turns));
    // The death delay is how far the play day runs ahead of today, floored at 0. With today at
    // 400, a PlayDay of 402 gives 2, and a PlayDay of 399 or less gives 0.
    EXPECT_EQ(player["deathDelayDays"],
              std::max(0, user.get(UserRecord::PlayDay) - RichUniverse::kToday));
    // Ship 0 means no ship: the class is null, fighters is 0, and no ship record is read, so
    // shipSector and shields go unchecked for this player.
    if (user.get(UserRecord::Ship) == 0) {
      EXPECT_EQ(player["shipClass"], nullptr);
      EXPECT_EQ(player["fighters"], 0);
      continue;
    }
    const ShipRecord ship = host.Read<ShipRecord>(user.get(UserRecord::Ship));
    EXPECT_EQ(player["shipClass"], ship.get(ShipRecord::Class));
    EXPECT_EQ(player["shipSector"], ship.get(ShipRecord::Sector));
    EXPECT_EQ(player["fighters"], ship.get(ShipRecord::Fighters));
    EXPECT_EQ(player["shields"], ship.get(ShipRecord::Shields));
  }
  // A class with a known name shows that name. The third player's class has none and shows "class"
  // followed by its number, here 200.
  EXPECT_EQ(status["players"][0]["className"], "Havoc GunStar");
  EXPECT_EQ(status["players"][1]["deathDelayDays"], 2);
  EXPECT_EQ(status["players"][2]["className"], "class 200");

  // The race's planets in use; each figure from its record.
  ASSERT_EQ(status["planets"].size(), 2u);
  // Each planet carries its record number, and that number picks the record read back. The check
  // therefore follows whichever records the program chose, with the count pinned at 2 above.
  for (const json& planet : status["planets"]) {
    const PlanetRecord record = host.Read<PlanetRecord>(planet["record"].get<int>());
    SCOPED_TRACE(planet.dump());
    EXPECT_EQ(planet["sector"], record.get(PlanetRecord::Sector));
    EXPECT_EQ(planet["type"], record.get(PlanetRecord::Type));
    EXPECT_EQ(planet["citadel"], record.get(PlanetRecord::Citadel));
    EXPECT_EQ(planet["citadelDays"], record.get(PlanetRecord::CitadelDays));
    EXPECT_EQ(planet["fighters"], record.get(PlanetRecord::Fighters));
    EXPECT_EQ(planet["shields"], record.get(PlanetRecord::ShieldLevel));
  }
  EXPECT_EQ(status["planets"][0]["name"], "Kelvar");
  EXPECT_EQ(status["planets"][0]["citadelDays"], 5);
  EXPECT_EQ(status["planets"][1]["name"], "Z\u00e9ta");

  // Race space and the race's own defences in it and beyond it (not Alice's fighters).
  const json& space = status["raceSpace"];
  // Sectors are listed in ascending order, and consecutive ones fold into a range: 20, 21, 22, 23,
  // 30 becomes "20-23, 30".
  EXPECT_EQ(space["sectors"], json({20, 21, 22, 23, 30}));
  EXPECT_EQ(space["sectorCount"], 5);
  EXPECT_EQ(space["ranges"], "20-23, 30");
  // The race's defences inside race space are summed over sectors 20 and 21 only, which is why
  // "sectors" is 2. Sector 35 lies outside race space and is counted under "elsewhere".
  const SectorRecord home = host.Read<SectorRecord>(20), s21 = host.Read<SectorRecord>(21),
                     s35 = host.Read<SectorRecord>(35);
  EXPECT_EQ(space["defences"],
            json({{"fighters", home.get(SectorRecord::Fighters) + s21.get(SectorRecord::Fighters)},
                  {"armidMines", home.get(SectorRecord::Armids) + s21.get(SectorRecord::Armids)},
                  {"limpetMines", home.get(SectorRecord::Limpets) + s21.get(SectorRecord::Limpets)},
                  {"sectors", 2}}));
  // The "elsewhere" total takes fighters and limpets from sector 35 and expects no armid mines at
  // all.
  EXPECT_EQ(space["elsewhere"], json({{"fighters", s35.get(SectorRecord::Fighters)},
                                      {"armidMines", 0},
                                      {"limpetMines", s35.get(SectorRecord::Limpets)},
                                      {"sectors", 1}}));
  // With the navigation data present, space lanes are known: a sorted sector list, its count, and
  // the MaxHops figure.
  EXPECT_EQ(
      status["spaceLanes"],
      json({{"known", true}, {"sectorCount", 5}, {"sectors", {5, 6, 7, 12, 13}}, {"maxHops", 45}}));
  EXPECT_EQ(status["universeSectors"], 40);
}

TEST(KaldstatStatus, TableShowsTheSameFigures) {
  RichUniverse universe;
  // With no arguments the program prints the table. Stdout is captured by the fixture rather than
  // being a terminal, which is why no escape byte may appear.
  const test::Finished run = universe.Run();
  ASSERT_EQ(run.code, 0) << run.err;
  const std::string& text = run.out;
  EXPECT_EQ(text.find('\x1b'), std::string::npos) << "no colours in a pipe";
  EXPECT_EQ(run.err, "");

  // Rows are compared as word lists, so column widths and padding can change without breaking the
  // test; only the order and content of the words count.
  EXPECT_EQ(Row(text, "Host day"),
            Words({"Host", "day", "400", "(" + stat::HostDateText(400) + ")"}));
  EXPECT_EQ(Row(text, "Last daily run"),
            Words({"Last", "daily", "run", "03/02/96", "04:30:00", "AM"}));
  EXPECT_EQ(Row(text, "Home sector"), Words({"Home", "sector", "20", "in", "Morhavel", "Nebulae"}));
  EXPECT_EQ(Row(text, "Corporation"),
            Words({"Corporation", "2", "THE", "KALDRI", "HIGH", "COUNCIL"}));
  EXPECT_EQ(Row(text, "Kaldri1"), Words({"Kaldri1", "1", "Havoc", "GunStar", "22", "77"}));
  // A player without a ship shows "-" in each ship column. The death delay shows as "2 days left",
  // the same 2 the JSON reports.
  EXPECT_EQ(Row(text, "Kaldri2"), Words({"Kaldri2", "-", "-", "-", "0", "2", "days", "left"}));
  EXPECT_EQ(Row(text, "R\u00e9mi"), Words({"R\u00e9mi", "3", "class", "200", "35", "100"}));
  // The table groups thousands with commas (1,234,567), where the JSON holds plain numbers.
  EXPECT_EQ(Row(text, "Kelvar"),
            Words({"Kelvar", "20", "3", "4", "in", "5", "days", "1,234,567", "4,321"}));
  EXPECT_EQ(Row(text, "Z\u00e9ta"), Words({"Z\u00e9ta", "30", "6", "6", "-", "42", "0"}));
  EXPECT_EQ(Row(text, "Race space"), Words({"Race", "space", "(5", "sectors", "of", "40)"}));
  // The ranges sit on a line of their own, found by their first word.
  EXPECT_EQ(Row(text, "20-23"), Words({"20-23,", "30"}));
  EXPECT_EQ(Row(text, "Defences"),
            Words({"Defences", "100,500", "fighters,", "257", "armid", "mines,", "250", "limpet",
                   "mines", "in", "2", "sectors"}));
  // The unit follows the count: "2 sectors" above, "1 sector" here.
  EXPECT_EQ(Row(text, "Elsewhere"), Words({"Elsewhere", "50", "fighters,", "0", "armid", "mines,",
                                           "3", "limpet", "mines", "in", "1", "sector"}));
  EXPECT_EQ(Row(text, "Space lanes"),
            Words({"Space", "lanes", "(5", "sectors,", "MaxHops", "45)"}));
  EXPECT_EQ(Row(text, "5-7"), Words({"5-7,", "12-13"}));
  EXPECT_EQ(text.find("Alice"), std::string::npos);
  // No indented row may start with these names. The two-space prefix still lets "Alicia" appear
  // inside event text, as in the council's journal entry.
  for (const std::string& line : {std::string("Gone"), std::string("Alicia ")})
    EXPECT_EQ(text.find("  " + line), std::string::npos) << line;
}

TEST(KaldstatStatus, EventsOfTheLastDaysThatNameTheRaceWithoutColourCodes) {
  RichUniverse universe;
  struct Case {
    std::vector<std::string> arguments;
    std::size_t days;
    std::vector<std::string> texts;  // oldest first
  };
  const std::string today = "Kaldri1 DESTROYED a ship in sector 22";
  const std::string remi = "R\u00e9mi took sector 35";
  const std::string council = "THE KALDRI HIGH COUNCIL claimed the planet Alicia";
  const std::string unleashed = "THE KALDRIS have been unleashed in this universe...";
  // The default is one day, and both --days forms are accepted. 366 reaches past every entry yet
  // still reports 366 dates, while 367 is refused in the command-line tests.
  const std::vector<Case> cases = {
      {{}, 1, {today, remi}},
      {{"--days", "2"}, 2, {council, today, remi}},
      {{"--days=3"}, 3, {unleashed, council, today, remi}},
      {{"--days", "366"}, 366, {unleashed, council, today, remi}},
  };
  // All cases reuse one universe. The runs only read from it, so the cases do not depend on their
  // order.
  for (const Case& c : cases) {
    std::vector<std::string> arguments = c.arguments;
    arguments.push_back("--json");
    const json status = ParseJson(universe.Run(arguments));
    std::vector<std::string> texts;
    // Entries come oldest first, with the journal's colour codes already removed from their text.
    for (const json& entry : status["events"]["entries"])
      texts.push_back(entry["text"]);
    EXPECT_EQ(texts, c.texts) << status["events"].dump();
    EXPECT_EQ(status["events"]["days"], c.days);
    // There is one date per requested day, and the first is today's.
    EXPECT_EQ(status["events"]["dates"].size(), c.days);
    EXPECT_EQ(status["events"]["dates"][0], stat::HostDateText(RichUniverse::kToday));
  }
  const test::Finished table = universe.Run({"--days", "2"});
  // A table event line is the date, the time, two spaces, then the text; 399 is the day before
  // kToday.
  EXPECT_NE(table.out.find(stat::HostDateText(399) + " 04:30:00 AM  " + council), std::string::npos)
      << table.out;
  EXPECT_EQ(table.out.find('~'), std::string::npos);
}

// Nothing in the host folder changes, not even a date, and the module folder gains the lock
// file alone, for a host that has not counted its first day (which the writing programs fix
// up in TWCFIG.DAT) and a run that died and left its journal.
TEST(KaldstatStatus, ReadsWithoutWritingAndReportsAnUnfinishedRun) {
  test::HostSetup setup;
  // A host day of 0 means the first day has not been counted, and the status then reports the
  // configured start day instead.
  setup.today = 0;
  test::StatUniverse universe(setup);
  // A leftover journal marks a run that died. It is reported and kept, not rolled back.
  test::WriteFileBytes(universe.Module("KALDRIS.JNL"), "a journal left by a run that died");
  // The snapshots hold each file's bytes and modification time, so even a rewrite of identical
  // bytes would show up.
  const auto hostBefore = test::FolderState(universe.host.path());
  auto moduleBefore = test::FolderState(universe.module.path());

  const test::Finished table = universe.Run();
  ASSERT_EQ(table.code, 0) << table.err;
  EXPECT_NE(table.out.find("An unfinished run awaits rollback"), std::string::npos) << table.out;
  EXPECT_NE(table.out.find("Kaldri1"), std::string::npos) << "the data is shown anyway";
  const json status = ParseJson(universe.Run({"--json"}));
  EXPECT_EQ(status["unfinishedRun"], true);
  EXPECT_EQ(status["hostDay"], setup.startDay);

  EXPECT_EQ(test::FolderState(universe.host.path()), hostBefore);
  auto moduleAfter = test::FolderState(universe.module.path());
  ASSERT_TRUE(moduleAfter.contains("KALDRIS.LCK"));
  // Only the part from the first colon onward is pinned: the lock file must end with that colon.
  // What comes before it is not checked.
  EXPECT_EQ(moduleAfter["KALDRIS.LCK"].substr(moduleAfter["KALDRIS.LCK"].find(':')), ":");
  // With the lock file removed, the module folder must match its earlier snapshot exactly.
  moduleAfter.erase("KALDRIS.LCK");
  EXPECT_EQ(moduleAfter, moduleBefore);
}

}  // namespace
}  // namespace kald
