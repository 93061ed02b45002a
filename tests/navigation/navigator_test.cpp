/*
 * Exercises the Navigator against a generated host directory and an empty module directory. Open()
 * hands the fixture's files to the HostStore, LoadWarpTable() copies their warps into the shared
 * WarpArray, and PlotCourse() searches that array. The results are read back through CourseText(),
 * CourseHops() and BestCourse(), and through the console transcript and screen. The space-lane
 * tests drive LoadSpaceLanes() and CheckSpecialSectors(), which prompt on the answers stream or
 * read MAXHOPS.DAT, build lanes from shortest courses, and write the three navigation files into
 * the module directory. Host files must be edited with fix.SetWarps before Open(), and the table
 * must be loaded before any course is plotted.
 */
#include "navigation/navigator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "config/module_settings.h"
#include "console/console.h"
#include "console/run_log.h"
#include "console/screen.h"
#include "hoststore/host_store.h"
#include "navigation/navigation_files.h"
#include "runtime/fatal_exit.h"
#include "support/host_fixture.h"
#include "support/reference_course_search.h"
#include "support/temp_dir.h"

namespace kald {
namespace {

// The separator that course texts put between sector numbers; every expected course string is
// assembled from it.
const std::string G = "\xAF";

// Builds a host setup with the given sector count and three special sectors, each zero unless
// given.
test::HostSetup Universe(int sectors, std::int16_t special1 = 0, std::int16_t special2 = 0,
                         std::int16_t special3 = 0) {
  test::HostSetup setup;
  setup.sectors = sectors;
  setup.specialSector1 = special1;
  setup.specialSector2 = special2;
  setup.specialSector3 = special3;
  return setup;
}

// A host directory, an empty module directory and a navigator over both.
class NavigatorTest : public ::testing::Test {
 protected:
  // The setup goes to the host fixture, so a subclass picks its universe before the host files
  // exist; members are built in declaration order, which is why the navigator, holding references
  // to the members above it, comes last.
  explicit NavigatorTest(test::HostSetup setup = {}) : fix(setup) {}

  // Each test edits warps with fix.SetWarps before calling this, so the host store reads the
  // changed files.
  void Open() {
    host.SetHostDirectory(fix.Dir());
    ASSERT_TRUE(host.OpenConfig());
    host.OpenHostFiles();
  }
  std::string ModuleFile(std::string_view name) const {
    return test::ReadFileBytes(moduleDir / std::string(name));
  }
  void PutModuleFile(std::string_view name, const std::string& bytes) {
    test::WriteFileBytes(moduleDir / std::string(name), bytes);
  }
  // The transcript from the given mark on.
  std::string ShownSince(std::size_t mark) const { return console.Transcript().substr(mark); }

  test::HostFixture fix;
  test::TempDir moduleDir;
  Console console{Console::Output::None};
  HostStore host{console};
  ModuleSettings settings;
  // Operator input for the prompts; tests fill it with str() before a prompt is shown.
  std::istringstream answers;
  WarpArray warps;
  Navigator nav{warps, host, console, settings, answers, moduleDir.path()};
};

// Bad warps are zeroed in place and the other slots keep their positions, so {6, 31, 0, 4} loads
// as {6, 0, 0, 4, 0, 0}.
TEST_F(NavigatorTest, LoadWarpTableDropsWarpsBeyondTheUniverse) {
  fix.SetWarps(5, {6, 31, 0, 4});                         // 31 is past MaxSectors 30
  fix.SetWarps(7, {-2, 8});                               // a negative warp
  fix.SetWarps(8, {static_cast<std::int16_t>(6000), 9});  // past the table
  Open();
  // Sector 40 lies past this 30-sector universe, so only a full clear of the table by the load can
  // make it read zero.
  warps.SetWarp(40, 1, 41);  // left over from before: cleared
  nav.LoadWarpTable();
  EXPECT_EQ(warps.Warps(5), (WarpArray::Entry{6, 0, 0, 4, 0, 0}));
  EXPECT_EQ(warps.Warps(7), (WarpArray::Entry{0, 8, 0, 0, 0, 0}));
  EXPECT_EQ(warps.Warps(8), (WarpArray::Entry{0, 9, 0, 0, 0, 0}));
  // Sector 30 was not edited and keeps the fixture's default warps to its neighbours 1 and 29,
  // wrapping round the universe.
  EXPECT_EQ(warps.Warps(30), (WarpArray::Entry{1, 29, 0, 0, 0, 0}));
  EXPECT_EQ(warps.Warp(40, 1), 0);
  EXPECT_EQ(console.Transcript(),
            "Interlink established with KALDRI Navigation system...\n"
            "Sector transit information being downloaded.\n\n"
            "Transmission complete, ready for warp calculations.\n");
}

// A universe larger than the table: sectors 1 to 5000 are loaded, warps beyond them read as none.
class BigUniverseTest : public NavigatorTest {
 protected:
  BigUniverseTest() : NavigatorTest(Universe(5003)) {}
};

TEST_F(BigUniverseTest, LoadWarpTableKeepsToTheTable) {
  Open();
  nav.LoadWarpTable();
  // Sector 5000's warp to 5001 is dropped and sector 1's warp to 5003 is dropped, leaving only
  // their neighbours inside the table.
  EXPECT_EQ(warps.Warps(5000), (WarpArray::Entry{0, 4999, 0, 0, 0, 0}));
  EXPECT_EQ(warps.Warps(1), (WarpArray::Entry{2, 0, 0, 0, 0, 0}));
  // 4998 to 4999 to 5000 gives two hops.
  EXPECT_TRUE(nav.PlotCourse(4998, 5000, 0));
  EXPECT_EQ(nav.CourseHops(), 2);
  EXPECT_FALSE(nav.PlotCourse(5000, 2, 0));  // the way round through 5001 is cut
}

TEST_F(NavigatorTest, PlotCourseShowsHopsAndTurns) {
  Open();
  nav.LoadWarpTable();
  // Caps the search at 45 hops for the courses below.
  nav.SetMaxHops(45);
  // The transcript length before the call, so ShownSince compares only what this plot printed.
  std::size_t mark = console.Transcript().size();
  // Along the default ring: 1, 2, 3, 4 is three hops. BestCourse is numbered from 1: position 1 is
  // the start, position 4 the destination, and position 5, past the end, reads 0.
  ASSERT_TRUE(nav.PlotCourse(1, 4, 0));
  EXPECT_EQ(nav.CourseHops(), 3);
  EXPECT_EQ(nav.BestCourse(1), 1);
  EXPECT_EQ(nav.BestCourse(4), 4);
  EXPECT_EQ(nav.BestCourse(5), 0);
  // "Computed." is padded with spaces to cover "Computing shortest path..." on the same screen
  // row; the transcript still holds both lines.
  EXPECT_EQ(ShownSince(mark),
            "Computing shortest path...\n"
            "Computed.                 \n"
            "The shortest path (3 hops) from sector 1 to sector 4 is:\n"
            "1" +
                G + "2" + G + "3" + G + "4\n\n");
  // The overwritten line on the screen.
  EXPECT_NE(console.screen().RowText(console.screen().CursorRow() - 4).find("Computed."),
            std::string::npos);

  mark = console.Transcript().size();
  // The last argument is turns per warp: 3 hops at 2 turns each shows as 6 turns, while the call
  // above with 0 shows hops alone.
  ASSERT_TRUE(nav.PlotCourse(30, 27, 2));  // Scout Marauder: 2 turns per warp
  EXPECT_NE(ShownSince(mark).find("The shortest path (3 hops, 6 turns) from sector 30 to sector "
                                  "27 is:\n30" +
                                  G + "29" + G + "28" + G + "27\n"),
            std::string::npos);
}

TEST_F(NavigatorTest, PlotCourseWithoutACourse) {
  // Sector 20 loses its warps and its neighbours 19 and 21 are left pointing only away from it, so
  // no warp leads into 20.
  fix.SetWarps(20, {});
  fix.SetWarps(19, {18});
  fix.SetWarps(21, {22});
  Open();
  nav.LoadWarpTable();
  nav.SetMaxHops(45);
  EXPECT_FALSE(nav.PlotCourse(1, 20, 0));
  // On failure the message replaces the course text, the hop count reports the 45-hop limit, and
  // the course positions are cleared.
  EXPECT_EQ(nav.CourseText(), "No path available within 45 hops.");
  EXPECT_EQ(nav.CourseHops(), 45);
  EXPECT_EQ(nav.BestCourse(1), 0);
  EXPECT_NE(console.Transcript().find("(45 hops) from sector 1 to sector 20 is:\n"
                                      "No path available within 45 hops.\n"),
            std::string::npos);
}

TEST_F(NavigatorTest, WithoutPathCalculationsACourseIsOneJump) {
  Open();
  nav.LoadWarpTable();
  // Switched off after the table is loaded. The course becomes a direct jump from start to
  // destination, no search runs and nothing is printed.
  settings.EnablePathCalculations = false;
  const std::size_t mark = console.Transcript().size();
  EXPECT_TRUE(nav.PlotCourse(1, 15, 0));
  EXPECT_EQ(nav.CourseText(), "1" + G + "15");
  EXPECT_EQ(nav.CourseHops(), 1);
  // Position 2 of the one-jump course is the destination itself.
  EXPECT_EQ(nav.BestCourse(2), 15);
  EXPECT_EQ(ShownSince(mark), "");
}

TEST_F(NavigatorTest, CourseTextGoesToTheLog) {
  Open();
  nav.LoadWarpTable();
  RunLog log;
  const auto logFile = (moduleDir / "KALDRIS.LOG").string();
  // The log is created in the module directory so nothing is left behind in the host directory.
  ASSERT_TRUE(log.Open(logFile, true, false, "01-01-1996", "12:00:00"));
  console.AttachLog(&log);
  nav.PlotCourse(1, 3, 0);
  console.AttachLog(nullptr);
  log.Close();
  const std::string logged = test::ReadFileBytes(logFile);
  // Only the course line reaches the log, ended with CR LF; the heading lines stay on the screen.
  EXPECT_NE(logged.find("1" + G + "2" + G + "3\r\n"), std::string::npos);
  EXPECT_EQ(logged.find("shortest path"), std::string::npos);  // screen only
}

// The operator's answer to the prompt, as MaxHops and as MAXHOPS.DAT.
TEST_F(NavigatorTest, AskMaxHopsAnswers) {
  // What the operator types, the MaxHops it must give, and the bytes WriteMaxHops must put into
  // MAXHOPS.DAT.
  struct Answer {
    std::string typed;
    int maxHops;
    std::string file;
  };
  // Empty input, values over 255, text, negatives and end of input all give 255. Numbers are
  // written right-aligned to three places with CR LF (45 as " 45"), a trailing CR is ignored, and
  // spaces between digits are dropped, so " 1 2 " gives 12.
  const Answer cases[] = {{"\n", 255, "255\r\n"},     {"300\n", 255, "255\r\n"},
                          {"45\n", 45, " 45\r\n"},    {"7\r\n", 7, "  7\r\n"},
                          {" 1 2 \n", 12, " 12\r\n"}, {"abc\n", 255, "255\r\n"},
                          {"-5\n", 255, "255\r\n"},   {"", 255, "255\r\n"}};
  for (const auto& c : cases) {
    // Clears the end-of-file and fail flags the previous case left, or the next read would fail at
    // once.
    answers.clear();
    answers.str(c.typed);
    nav.AskMaxHops();
    EXPECT_EQ(nav.MaxHops(), c.maxHops) << c.typed;
    nav.WriteMaxHops();
    EXPECT_EQ(ModuleFile(kMaxHopsFile), c.file) << c.typed;
  }
  // The prompt is drawn on screen row 17.
  EXPECT_EQ(console.screen().RowText(17).substr(0, 37), "Maximum Course Length (ENTER = 255): ");
  EXPECT_NE(console.Transcript().find("If you do not remember, just enter 255 and it will be "
                                      "calcuated with 255\nas the maximum course length.\n\n"
                                      "NOTE:\nSetting this value larger than 45 will "
                                      "*EXPONENTIALLY* increase warp \ncalculation time...\n"),
            std::string::npos);
}

// After the banner the programs narrow the window; the prompt still stands on screen row 17.
TEST_F(NavigatorTest, AskMaxHopsPromptOnScreenRow17InNarrowedWindow) {
  console.SetWindow(1, 6, 80, 23);
  answers.str("45\n");
  nav.AskMaxHops();
  EXPECT_EQ(console.screen().RowText(17).substr(0, 37), "Maximum Course Length (ENTER = 255): ");
  EXPECT_EQ(nav.MaxHops(), 45);
}

TEST_F(NavigatorTest, ReadMaxHopsValues) {
  // A number with leading spaces or without a line end is read as written. Zero, negatives, values
  // over 255, text, an empty file, and a file whose first line is blank all give 255, so a number
  // on a later line is never read.
  const std::pair<std::string, int> cases[] = {{" 45\r\n", 45}, {"45", 45},     {"0\r\n", 255},
                                               {"-3\n", 255},   {"999\n", 255}, {"x\n", 255},
                                               {"", 255},       {"\n12\n", 255}};
  for (const auto& [contents, hops] : cases) {
    PutModuleFile(kMaxHopsFile, contents);
    nav.ReadMaxHops();
    EXPECT_EQ(nav.MaxHops(), hops) << contents;
  }
}

TEST_F(NavigatorTest, LoadSpaceLanesReadsTheFile) {
  // Kept: 12, 15 and 4999. Dropped: 0, blank lines, 5001, -3, text, and the second 12.
  PutModuleFile(kSpaceLanesFile, "12\r\n0\r\n\r\n 15 \n4999\n5001\n-3\nabc\n12\n");
  // The host is never opened here; the lane file exists, so no build runs.
  EXPECT_TRUE(nav.LoadSpaceLanes());
  EXPECT_EQ(nav.SpaceLanes(), (std::vector<std::uint16_t>{12, 15, 4999}));
  EXPECT_TRUE(nav.IsOnSpaceLane(15));
  EXPECT_FALSE(nav.IsOnSpaceLane(0));
  EXPECT_FALSE(nav.IsOnSpaceLane(5001));
  EXPECT_EQ(console.Transcript(), "");  // nothing built
}

// More lane sectors than the old 300 places: all of them stay lanes.
TEST_F(NavigatorTest, LoadSpaceLanesKeepsMoreThan300Sectors) {
  std::string contents;
  // Seven hundred lane sectors, 11 to 710.
  for (int s = 11; s <= 710; ++s)
    contents += std::to_string(s) + "\r\n";
  PutModuleFile(kSpaceLanesFile, contents);
  EXPECT_TRUE(nav.LoadSpaceLanes());
  EXPECT_EQ(nav.SpaceLanes().size(), 700u);
  EXPECT_TRUE(nav.IsOnSpaceLane(710));
}

TEST_F(NavigatorTest, NavigationFilesCannotBeCreated) {
  Open();
  // Its module directory does not exist, so creating any of its files fails.
  Navigator lost{warps, host, console, settings, answers, moduleDir / "missing"};
  for (auto write :
       {&Navigator::WriteSpaceLanesFile, &Navigator::WritePortsFile, &Navigator::WriteMaxHops}) {
    const std::size_t mark = console.Transcript().size();
    int code = 0;
    // Each write reports the error on the console and throws FatalExit; code stays 0 if nothing is
    // thrown, which fails the check.
    try {
      (lost.*write)();
    } catch (const FatalExit& exit) {
      code = exit.code;
    }
    EXPECT_EQ(code, 99);
    EXPECT_NE(ShownSince(mark).find("] - File not found.\nThis error occurred: creating "),
              std::string::npos);
    EXPECT_NE(ShownSince(mark).find("\nUnable to continue...\n"), std::string::npos);
  }
}

TEST(NavigationFiles, PortsFileWidths) {
  // Ports are right-aligned to four places with CR LF. Parsing accepts bare LF and fills missing
  // entries with 0, lane formatting skips zero entries, and line splitting takes CR LF or LF and
  // keeps a last line without an ending.
  EXPECT_EQ(FormatPortsFile({5, 100, 2000}), "   5\r\n 100\r\n2000\r\n");
  EXPECT_EQ(ParsePortsFile("   5\r\n 100\n"), (std::array<int, 3>{5, 100, 0}));
  EXPECT_EQ(FormatSpaceLanes({0, 12, 0, 1234}), "12\r\n1234\r\n");
  EXPECT_EQ(SplitTextLines("a\r\nb\nc"), (std::vector<std::string>{"a", "b", "c"}));
}

// A universe with three special sectors and a tangle of extra warps around a ring.
class SpaceLaneTest : public NavigatorTest {
 protected:
  // Every sector warps to its next sector, two random ones, an empty slot and its previous sector
  // (sector 1's previous is 60). The fixed seed keeps the universe the same on every run.
  SpaceLaneTest() : NavigatorTest(Universe(60, 23, 41, 57)) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> sector(1, 60);
    for (int s = 1; s <= 60; ++s) {
      fix.SetWarps(s, {s % 60 + 1, sector(rng), 0, sector(rng), (s + 58) % 60 + 1});
    }
  }

  // The lane file as the depth-first search would make it.
  std::string ExpectedLanes(int maxHops) {
    const int s1 = 23, s2 = 41, s3 = 57;
    // Sector 1 to each special sector and back, and each pair of special sectors both ways.
    const int pairs[8][2] = {{1, s1},  {s1, 1},  {s1, s2}, {s2, s1},
                             {s1, s3}, {s3, s1}, {s2, s3}, {s3, s2}};
    std::set<int> lanes;
    for (const auto& pair : pairs) {
      Course course;
      // The reference course lists hops + 1 sectors from index 0, start and destination included.
      EXPECT_TRUE(reference::FindShortestCourse(warps, pair[0], pair[1], maxHops, course));
      for (int i = 0; i <= course.hops; ++i)
        lanes.insert(course.best[static_cast<std::size_t>(i)]);
    }
    std::string file;
    for (int s : lanes) {
      if (!host.IsFedSpace(s)) file += std::to_string(s) + "\r\n";
    }
    return file;
  }
};

TEST_F(SpaceLaneTest, FirstRunAsksBuildsAndWritesAllThreeFiles) {
  Open();
  // An empty answer gives the default of 255 hops.
  answers.str("\n");
  settings.EnablePathCalculations = false;
  EXPECT_TRUE(nav.LoadSpaceLanes());
  // The build turns path calculations on even though they were off.
  EXPECT_TRUE(settings.EnablePathCalculations);
  EXPECT_EQ(nav.MaxHops(), 255);
  EXPECT_EQ(ModuleFile(kMaxHopsFile), "255\r\n");
  // The ports file holds the three special sectors.
  EXPECT_EQ(ModuleFile(kPortsFile), "  23\r\n  41\r\n  57\r\n");
  const std::string lanes = ModuleFile(kSpaceLanesFile);
  EXPECT_EQ(lanes, ExpectedLanes(255));
  EXPECT_EQ(FormatSpaceLanes(nav.SpaceLanes()), lanes);
  EXPECT_NE(lanes, "");
  const std::string shown = console.Transcript();
  const char* steps[] = {"Finding the major space lanes...",
                         "Maximum Course Length",
                         "Transmission complete",
                         "Removing Duplicate Sectors...",
                         "Removing FedSpace Sectors...",
                         "Sorting Space Lanes...",
                         "Writing Spacelanes Data File (FEDSPACE.DAT)...",
                         "Writing Port Data File (0&9PORTS.DAT)...",
                         "Writing Hops Data File (MAXHOPS.DAT)..."};
  // Each step is searched for from where the previous one was found, so the steps must appear in
  // this order.
  std::size_t at = 0;
  for (const char* step : steps) {
    at = shown.find(step, at);
    EXPECT_NE(at, std::string::npos) << step;
  }
  // A second check against files that match prints nothing.
  EXPECT_TRUE(nav.CheckSpecialSectors());  // files match: nothing more
  EXPECT_EQ(console.Transcript(), shown);
}

TEST_F(SpaceLaneTest, ChangedSpecialSectorsRebuildWithoutAPrompt) {
  Open();
  PutModuleFile(kMaxHopsFile, " 45\r\n");
  // The stored third special sector, 56, no longer matches the host's 57.
  PutModuleFile(kPortsFile, "  23\r\n  41\r\n  56\r\n");
  PutModuleFile(kSpaceLanesFile, "30\r\n");
  answers.str("7\n");  // must not be read
  // Loads the lane file as it stands; sector 30 is a lane until the check below rebuilds.
  ASSERT_TRUE(nav.LoadSpaceLanes());
  EXPECT_TRUE(nav.IsOnSpaceLane(30));
  // The rebuild uses the 45 hops already stored, so the operator is not asked.
  EXPECT_TRUE(nav.CheckSpecialSectors());
  EXPECT_EQ(nav.MaxHops(), 45);
  // The answers stream was never read from.
  EXPECT_EQ(answers.tellg(), 0);
  EXPECT_EQ(console.Transcript().find("Maximum Course Length"), std::string::npos);
  EXPECT_EQ(ModuleFile(kMaxHopsFile), " 45\r\n");
  EXPECT_EQ(ModuleFile(kPortsFile), "  23\r\n  41\r\n  57\r\n");
  EXPECT_EQ(ModuleFile(kSpaceLanesFile), ExpectedLanes(45));
  EXPECT_EQ(FormatSpaceLanes(nav.SpaceLanes()), ExpectedLanes(45));
}

TEST_F(SpaceLaneTest, MissingPortsFileIsAChangedUniverse) {
  Open();
  PutModuleFile(kMaxHopsFile, "255\r\n");
  // The missing ports file is shown as an error, then treated as a changed universe and rebuilt.
  EXPECT_TRUE(nav.CheckSpecialSectors());
  EXPECT_NE(console.Transcript().find("**ERROR** [2] - File not found.\n"
                                      "This error occurred: opening 0&9PORTS.DAT\n"),
            std::string::npos);
  EXPECT_EQ(ModuleFile(kSpaceLanesFile), ExpectedLanes(255));
}

// Special sector 41 has no way in: the build fails, the files are written all the same.
TEST_F(SpaceLaneTest, ALaneThatCannotBeFoundFailsTheBuild) {
  for (int s = 1; s <= 60; ++s) {
    if (s == 41) continue;
    // Sector 40 now skips forward to 42 and sector 42 skips back to 39, so no sector warps into
    // 41.
    fix.SetWarps(s, {s == 40 ? 42 : s % 60 + 1, s == 42 ? 39 : (s + 58) % 60 + 1});
  }
  Open();
  PutModuleFile(kMaxHopsFile, "255\r\n");
  // The check reports failure, yet the ports and lane files are still written.
  EXPECT_FALSE(nav.CheckSpecialSectors());
  EXPECT_EQ(ModuleFile(kPortsFile), "  23\r\n  41\r\n  57\r\n");
  EXPECT_NE(ModuleFile(kSpaceLanesFile), "");
  EXPECT_NE(console.Transcript().find("No path available within 255 hops."), std::string::npos);
}

// On a ring of 400 sectors the lanes between 386, 26 and 251 run to more than 255 characters.
// Only whole sector numbers of the cut texts go into FEDSPACE.DAT: the course 26 -> 251 is cut
// in the middle of 354, and its "35" is no lane sector.
class LongLaneTest : public NavigatorTest {
 protected:
  // Special sectors 386, 26 and 251 on the fixture's 400-sector ring.
  LongLaneTest() : NavigatorTest(Universe(400, 386, 26, 251)) {}
};

TEST_F(LongLaneTest, KeepsOnlyWholeSectorNumbers) {
  Open();
  PutModuleFile(kMaxHopsFile, "255\r\n");
  ASSERT_TRUE(nav.LoadSpaceLanes());
  std::vector<std::uint16_t> expected;
  // The lane sectors the build must keep, as four ascending runs.
  for (auto [from, to] : {std::pair{11, 25}, {252, 314}, {323, 385}, {387, 400}}) {
    for (int s = from; s <= to; ++s)
      expected.push_back(static_cast<std::uint16_t>(s));
  }
  EXPECT_EQ(nav.SpaceLanes(), expected);
  EXPECT_FALSE(nav.IsOnSpaceLane(35));
}

}  // namespace
}  // namespace kald
