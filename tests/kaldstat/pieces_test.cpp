// The pieces of kaldstat that work without files: texts, the run log's last daily run, and
// which sectors the map draws when race space is large.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "config/race_identity.h"
#include "console/colours.h"
#include "kaldstat/host_snapshot.h"
#include "kaldstat/race_status.h"
#include "kaldstat/space_map.h"
#include "kaldstat/status_text.h"
#include "kaldstat/texts.h"

namespace kald::stat {
namespace {

// Consecutive sectors become one range, and a run of two still becomes a range such as "3-4". The
// parts are joined by ", ", and an empty list gives empty text.
TEST(KaldstatTexts, SectorRanges) {
  EXPECT_EQ(SectorRanges({}), "");
  EXPECT_EQ(SectorRanges({7}), "7");
  EXPECT_EQ(SectorRanges({12, 13, 14, 15, 20}), "12-15, 20");
  EXPECT_EQ(SectorRanges({1, 3, 4, 6, 7, 8, 5000}), "1, 3-4, 6-8, 5000");
}

TEST(KaldstatTexts, NamesWholeWordsOnly) {
  // The empty name must match nothing, and an empty text names no one.
  const std::vector<std::string> names = {"Kaldri1", "", "THE KALDRIS"};
  EXPECT_TRUE(NamesAny("Kaldri1 docked", names));
  EXPECT_TRUE(NamesAny("seen: Kaldri1.", names));
  EXPECT_TRUE(NamesAny("THE KALDRIS have been unleashed", names));
  EXPECT_FALSE(NamesAny("Kaldri10 docked", names));
  EXPECT_FALSE(NamesAny("xKaldri1 docked", names));
  // A name only matches as a whole word, and punctuation such as a full stop counts as a word end.
  EXPECT_FALSE(NamesAny("Kaldri10 and Kaldri11", names));
  // A partial match of Kaldri10 does not stop the search, so the later Kaldri1 is still found.
  EXPECT_TRUE(NamesAny("Kaldri10 and Kaldri1", names));
  EXPECT_FALSE(NamesAny("", names));
}

TEST(KaldstatTexts, HostColourCodes) {
  EXPECT_EQ(StripHostColours("~GVeshani~B~8 DESTROYED~c~i the port"), "Veshani DESTROYED the port");
  // A tilde before anything that is no code stays, as does one at the end.
  EXPECT_EQ(StripHostColours("~~ 50% ~z ~"), "~~ 50% ~z ~");
  // The first piece comes before any code and so has no colour (-1). After ~B~8, "b" is foreground
  // 12 and blinks; ~c~m then gives "c" foreground 2 and background 1 and clears the blink.
  const std::vector<ColouredPiece> pieces = SplitHostColours("a~B~8b~c~mc");
  ASSERT_EQ(pieces.size(), 3u);
  EXPECT_EQ(pieces[0].text, "a");
  EXPECT_EQ(pieces[0].foreground, -1);
  EXPECT_EQ(pieces[1].text, "b");
  EXPECT_EQ(pieces[1].foreground, 12);
  EXPECT_TRUE(pieces[1].blink);
  EXPECT_EQ(pieces[2].text, "c");
  EXPECT_EQ(pieces[2].foreground, 2);
  EXPECT_EQ(pieces[2].background, 1);
  EXPECT_FALSE(pieces[2].blink);
}

TEST(KaldstatTexts, CodePageRenderings) {
  // GlyphText shows each byte as its drawn glyph, so an escape byte appears as a symbol instead of
  // acting on the terminal. PrintableCp437 keeps the code page's letters but puts '.' for control
  // bytes. AsciiText also reduces letters and line-drawing bytes to plain ASCII.
  EXPECT_EQ(GlyphText("R\x82mi\x1b[2J"), "R\u00e9mi\u2190[2J");
  EXPECT_EQ(PrintableCp437("R\x82mi\x1b[2J\x7f"), "R\x82mi.[2J.");
  EXPECT_EQ(AsciiText("R\x82mi \xAF\xC4\xDB\x1b"), "Remi >-#.");
}

TEST(KaldstatTexts, WrapWords) {
  EXPECT_EQ(WrapWords("one two three four", 9),
            (std::vector<std::string>{"one two", "three", "four"}));
  // A word longer than the width is cut into width-sized parts; the rest "ij" still has room for "
  // k".
  EXPECT_EQ(WrapWords("abcdefghij k", 4), (std::vector<std::string>{"abcd", "efgh", "ij k"}));
  // Text of spaces alone gives no lines at all.
  EXPECT_TRUE(WrapWords("   ", 5).empty());
}

TEST(KaldstatRunLog, LastDailyRunIsTheLastHeaderFollowedByTheDayCheck) {
  const std::string frame =
      "-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-";
  EXPECT_FALSE(LastDailyRun(""));
  // A header followed by anything but the day check is not a daily run.
  EXPECT_FALSE(
      LastDailyRun(frame + "\r\n01/02/96 - 04:30:00 AM\r\n" + frame + "\r\n\xAF Resetting\r\n"));
  // Three runs with LF line ends. The third header is followed by "Turns", so the last daily run
  // is the second, not the newest header.
  const auto run = LastDailyRun(
      frame + "\n01/02/96 - 04:30:00 AM\n" + frame + "\n\xAF Checking Day... \n" + frame + "\n" +
      frame + "\n01/03/96 - 04:31:00 PM\n" + frame + "\n\xAF Checking Day... \n" + frame + "\n" +
      frame + "\n01/04/96 - 01:00:00 AM\n" + frame + "\n\xAF Turns\n");
  ASSERT_TRUE(run);
  EXPECT_EQ(run->date, "01/03/96");
  EXPECT_EQ(run->time, "04:31:00 PM");
  // A header cut short at the end of the file is no run.
  EXPECT_FALSE(LastDailyRun(frame + "\n01/02/96 - 04:30:00 AM\n" + frame));
}

// The terminal gets the plain table in colour; a sequence hidden in a record stays text.
TEST(KaldstatStatusText, TerminalTableIsThePlainTableInColour) {
  RaceStatus status;
  status.todayDate = "03/04/96";
  status.dates = {status.todayDate};
  PlayerStatus player;
  player.name = "R\x82mi\x1b[2J";
  player.deathDelayDays = 3;
  status.players.push_back(player);
  status.raceSpace = {5, 6, 7};
  // true asks for the terminal's coloured form, false for the plain table.
  const std::string terminal = StatusText(status, true);
  const std::string plain = StatusText(status, false);
  EXPECT_NE(terminal.find("\x1b["), std::string::npos);
  EXPECT_EQ(plain.find('\x1b'), std::string::npos);
  // The name's bytes come out as glyphs in the plain table, so its escape sequence cannot clear a
  // screen.
  EXPECT_NE(plain.find("R\u00e9mi\u2190[2J"), std::string::npos) << plain;
  // Strips colour sequences and trailing spaces from each terminal line; the result must equal the
  // plain table, so colour is the only difference between the two.
  std::string stripped;
  std::istringstream lines(terminal);
  for (std::string line; std::getline(lines, line);) {
    line = StripAnsi(line);
    while (!line.empty() && line.back() == ' ')
      line.pop_back();
    stripped += line + "\n";
  }
  EXPECT_EQ(stripped, plain);
  // The reset at the end leaves the terminal uncoloured.
  EXPECT_TRUE(terminal.ends_with("\x1b[0m\n"));
}

// A universe in memory: `sectors` sectors, each with warps to the next `fan` sectors (wrapping).
HostSnapshot FannedUniverse(int sectors, int fan) {
  HostSnapshot host;
  host.maxSectors = sectors;
  // Index 0 is unused, so sector s sits at index s.
  host.sectors.resize(static_cast<std::size_t>(sectors) + 1);
  // Warp k of sector s leads to (s+k-1)%sectors+1; with 5000 sectors, sector 5000's first warp
  // gives 5000%5000+1 = 1.
  for (int s = 1; s <= sectors; ++s)
    for (int k = 1; k <= fan; ++k)
      host.sectors[static_cast<std::size_t>(s)].SetWarp(
          k, static_cast<std::int16_t>((s + k - 1) % sectors + 1));
  return host;
}

TEST(KaldstatMapSelection, CutsTheFarthestSectorsFirstAndCountsThem) {
  const HostSnapshot host = FannedUniverse(5000, 6);
  RaceStatus status;
  status.homeSector = 100;
  status.homeInUniverse = true;
  for (int s = 100; s < 160; ++s)
    status.raceSpace.push_back(s);
  PlanetStatus planet;
  planet.sector = 4000;
  status.planets.push_back(planet);

  // Race space (60), the planet's sector, one warp (6) and two warps (6) beyond it.
  SpaceMap all = SelectSpaceMap(host, status, 1000);
  EXPECT_EQ(all.nodes.size(), 73u);
  EXPECT_EQ(all.LeftOut(), 0);
  EXPECT_EQ(all.nodes.front().sector, 100);
  EXPECT_TRUE(all.nodes.front().home);

  // Cutting 73 down to 64 drops nine sectors. The six two warps away go first, then three of the
  // six one warp away; race space and the planet's sector stay.
  SpaceMap cut = SelectSpaceMap(host, status, 64);
  EXPECT_EQ(cut.nodes.size(), 64u);
  EXPECT_EQ(cut.leftOutBeyond, 0);
  EXPECT_EQ(cut.leftOutOneWarp, 3);
  EXPECT_EQ(cut.leftOutTwoWarps, 6);
  // Warps to sectors that were cut leave no edge behind.
  for (const MapEdge& edge : cut.edges) {
    EXPECT_TRUE(
        std::ranges::any_of(cut.nodes, [&](const MapNode& n) { return n.sector == edge.to; }));
    EXPECT_FALSE(edge.twoWay) << "every warp of this universe leads one way";
  }

  // With room for 10, the home sector and nine more of race space are kept. The other 50 race
  // sectors, the planet's sector and all twelve sectors beyond are counted as left out.
  SpaceMap tight = SelectSpaceMap(host, status, 10);
  EXPECT_EQ(tight.nodes.size(), 10u);
  EXPECT_EQ(tight.leftOutRace, 50);
  EXPECT_EQ(tight.nodes.front().sector, 100) << "the home sector is always drawn";
  const MapDrawing drawing = DrawSpaceMap(tight, status);
  ASSERT_EQ(drawing.error, "");
  EXPECT_NE(drawing.svg.find("Left out to stay readable (at most 10 sectors): 50 sectors of race "
                             "space, 1 sector with race planets or ships, 6 sectors one warp away, "
                             "6 sectors two warps away."),
            std::string::npos)
      << drawing.svg.substr(drawing.svg.find("Left out"), 300);
}

TEST(KaldstatMapSelection, WildWarpsAndAHomeOutsideTheUniverse) {
  HostSnapshot host = FannedUniverse(20, 1);
  // Sector 3 gets a warp past the 20 sectors, a negative one and one to itself. None of these may
  // make a node or edge.
  host.sectors[3].SetWarp(2, 30000);
  host.sectors[3].SetWarp(3, -5);
  host.sectors[3].SetWarp(4, 3);  // to itself
  RaceStatus status;
  status.homeSector = 9999;
  status.raceSpace = {3, 4};
  // Home 9999 lies outside the universe, so no node is made for it. From race space {3, 4}, the
  // fanned warps reach 5 (one warp) and 6 (two warps), giving the edges 3-4, 4-5 and 5-6.
  const SpaceMap map = SelectSpaceMap(host, status);
  std::vector<int> sectors;
  for (const MapNode& node : map.nodes)
    sectors.push_back(node.sector);
  EXPECT_EQ(sectors, (std::vector<int>{3, 4, 5, 6}));
  EXPECT_EQ(map.edges.size(), 3u);
  EXPECT_EQ(DrawSpaceMap(map, status).error, "");
}

}  // namespace
}  // namespace kald::stat
