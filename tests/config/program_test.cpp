/*
 * Tests the frame every module program runs in: the banner and elapsed-time lines, reading
 * KALDRIS.DAT into a RaceState, and RunProgram. RunProgram reads the settings, shows the banner,
 * calls the body with a ready Program and closes the log. The ProgramRun fixture makes a host
 * directory and a module directory whose KALDRIS.INI points at it. A FatalExit thrown during
 * start-up or from the body becomes the return code. Output goes to a transcript and a Screen, so
 * both text and per-column colours are checked.
 */
#include "process/program.h"

#include <gtest/gtest.h>

#include "console/colours.h"
#include "console/screen.h"
#include "navigation/warp_array.h"
#include "runtime/fatal_exit.h"
#include "runtime/text.h"
#include "support/host_fixture.h"
#include "support/temp_dir.h"

namespace kald {
namespace {

// Centres text in the 79 columns the banner lines span.
std::string Centred(std::string_view text) {
  return Center(text, 79);
}

// 79 characters, the full banner width; with CR LF it makes the 81 bytes the log tests take from
// the log's end.
const std::string kSeparator =
    "-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-";

// The title gains "  INSTALLATION UTILITY" only for the installer, and the banner ends with an
// empty line after the second separator.
TEST(Banner, ShowsTheFourLinesAndAnEmptyOne) {
  for (bool installation : {false, true}) {
    Console console(Console::Output::None);
    ShowBanner(console, installation);
    const std::string title =
        std::string("THE KALDRIS  v2.0.") + (installation ? "  INSTALLATION UTILITY" : "");
    EXPECT_EQ(console.Transcript(),
              kSeparator + "\n" + Centred(title) + "\n" +
                  Centred("Part of the NEXARIS Series of v2 add-ons modules.") + "\n" + kSeparator +
                  "\n\n");
  }
  EXPECT_EQ(SeparatorLine(), kSeparator);
}

// The 40-character installer title centred in 79 columns starts at column 1 + (79 - 40) / 2 = 20
// and ends at 59. Screen columns count from 1 while RowText is indexed from 0, hence title - 1.
TEST(Banner, ColoursOfEachLine) {
  Console console(Console::Output::None);
  ShowBanner(console, true);
  const Screen& screen = console.screen();
  auto colourAt = [&](int column, int row) { return screen.At(column, row).attribute.Colour(); };
  const int title = 1 + (79 - 40) / 2;  // "THE KALDRIS  v2.0.  INSTALLATION UTILITY"
  EXPECT_EQ(screen.RowText(2).substr(static_cast<std::size_t>(title - 1), 3), "THE");
  EXPECT_EQ(colourAt(1, 1), colour::LightBlue);
  EXPECT_EQ(colourAt(79, 1), colour::LightBlue);
  EXPECT_EQ(colourAt(title, 2), colour::LightGreen);
  EXPECT_EQ(colourAt(title + 39, 2), colour::LightGreen);
  EXPECT_EQ(colourAt(15, 3), colour::Green);
  EXPECT_EQ(colourAt(1, 4), colour::LightBlue);
}

// Milliseconds print with two decimals, .891 rounding to .89, and a comma between each group of
// three digits.
TEST(ElapsedTime, TwoDecimalsWithGroupsAndColours) {
  Console console(Console::Output::None);
  ShowElapsedTime(console, 1234567.891);
  EXPECT_EQ(console.Transcript(), "\xAF Elapsed Time: 1,234,567.89 milliseconds...\n");
}

// Reads KALDRIS.DAT from the fixture's temporary directory through the fixture's host store and
// console.
class RaceStateFile : public testing::Test {
 protected:
  RaceState Read() { return ReadRaceState(console_, host_, (dir_ / "KALDRIS.DAT").string()); }
  test::TempDir dir_;
  Console console_{Console::Output::None};
  HostStore host_{console_};
};

// The first line is the home sector and the second the race corporation. Spaces around a number
// are ignored, and a missing line or text that is not a number gives 0; for example "x\r\n\r\n"
// reads as 0 and 0.
TEST_F(RaceStateFile, ReadsBothLinesWithEitherLineEnd) {
  struct Case {
    const char* file;
    int home, corp;
  };
  for (const Case& c : {Case{"123\r\n7\r\n", 123, 7}, Case{" 45 \n3\n", 45, 3},
                        Case{"99\r\n", 99, 0}, Case{"x\r\n\r\n", 0, 0}, Case{"", 0, 0}}) {
    test::WriteFileBytes(dir_ / "KALDRIS.DAT", c.file);
    const RaceState state = Read();
    EXPECT_EQ(state.homeSector, c.home) << c.file;
    EXPECT_EQ(state.raceCorp, c.corp) << c.file;
  }
}

// The missing file is reported and then FatalExit carries code 1. In the last line, "Unable to
// open " fills columns 1 to 15, so "KALDRIS.DAT" is light red at 16 to 26 and the rest is red.
TEST_F(RaceStateFile, MissingFileEndsTheProgramWithCodeOne) {
  try {
    Read();
    FAIL() << "no FatalExit";
  } catch (const FatalExit& fatal) {
    EXPECT_EQ(fatal.code, 1);
  }
  const std::string& shown = console_.Transcript();
  EXPECT_NE(shown.find("opening: KALDRIS.DAT"), std::string::npos) << shown;
  EXPECT_NE(shown.find("File not found."), std::string::npos) << shown;
  EXPECT_NE(shown.find("Unable to open KALDRIS.DAT.  Unable to continue...\n"), std::string::npos);
  const Screen& screen = console_.screen();
  int row = screen.CursorRow() - 1;  // the line just ended
  EXPECT_EQ(screen.RowText(row).substr(0, 50),
            "Unable to open KALDRIS.DAT.  Unable to continue...");
  for (auto [column, colour] : {std::pair{1, colour::Red},
                                {16, colour::LightRed},
                                {26, colour::LightRed},
                                {27, colour::Red},
                                {50, colour::Red}})
    EXPECT_EQ(screen.At(column, row).attribute.Colour(), colour) << column;
}

// The whole frame on a small universe: start-up, body, end; and the fatal ways out.
class ProgramRun : public testing::Test {
 protected:
  // Nothing is shown on a real screen, and the module directory is the fixture's temporary one, so
  // KALDRIS.INI and KALDRIS.LOG live there.
  ProgramOptions Options() {
    ProgramOptions options;
    options.output = Console::Output::None;
    options.moduleDir = module_.str();
    return options;
  }
  // PathToTW points at the host fixture and logging is on without ANSI codes, so the log compares
  // as plain text; extra appends more lines.
  void WriteIni(const std::string& extra = "") {
    test::WriteFileBytes(module_ / "KALDRIS.INI", "[GLOBAL]\r\nPathToTW=" + host_.Dir() +
                                                      "\r\n[LOGGING]\r\nEnableLogging=Y\r\n"
                                                      "ANSIInLog=N\r\n" +
                                                      extra);
  }
  std::string Log() { return test::ReadFileBytes(module_ / "KALDRIS.LOG"); }

  test::HostFixture host_;
  test::TempDir module_;
};

// Inside the body the settings are read, the seed switch is parsed, the host date matches the
// fixture and the warp table exists but is empty. In the log the body's lines end in CR LF, the
// elapsed time is written and the footer separator comes last.
TEST_F(ProgramRun, RunsTheBodyBetweenStartUpAndEnd) {
  WriteIni();
  const std::vector<std::string_view> arguments = {"/SEED:5"};
  std::string shown;
  const int code = RunProgram(Options(), arguments, [&](Program& program) {
    EXPECT_TRUE(program.settingsRead());
    EXPECT_EQ(program.switches().seed, 5u);
    EXPECT_EQ(program.host().Today(), host_.setup().today);
    EXPECT_EQ(program.warps().Warp(1, 1), 0);  // allocated at start, empty
    program.console().ShowLine("work");
    shown = program.console().Transcript();
  });
  EXPECT_EQ(code, 0);
  // Settings first, then the banner.
  EXPECT_EQ(shown.find("\xAF  Reading KALDRIS.INI...\n" + kSeparator + "\n"), 0u);
  const std::string log = Log();
  EXPECT_NE(log.find("work\r\n"), std::string::npos);
  EXPECT_NE(log.find("\xAF Elapsed Time: "), std::string::npos);
  EXPECT_EQ(log.find("THE KALDRIS"), std::string::npos);        // the banner stays off the log
  EXPECT_EQ(log.substr(log.size() - 81), kSeparator + "\r\n");  // footer
}

// A FatalExit from the body skips the elapsed-time line, yet the log keeps the body's output and
// still ends with the footer.
TEST_F(ProgramRun, FatalEndsReturnTheirCodeAndStillCloseTheLog) {
  WriteIni();
  const int code = RunProgram(Options(), {}, [](Program& program) {
    program.console().ShowLine("before");
    throw FatalExit{9};
  });
  EXPECT_EQ(code, 9);
  const std::string log = Log();
  EXPECT_NE(log.find("before\r\n"), std::string::npos);
  EXPECT_EQ(log.find("Elapsed"), std::string::npos);
  EXPECT_EQ(log.substr(log.size() - 81), kSeparator + "\r\n");
}

// PathToTW names the module directory, which holds only KALDRIS.INI, so start-up ends with code 1
// and the body never runs.
TEST_F(ProgramRun, UnreadableHostConfigurationEndsWithCodeOne) {
  test::WriteFileBytes(module_ / "KALDRIS.INI", "[GLOBAL]\r\nPathToTW=" + module_.str() + "/\r\n");
  bool ran = false;
  EXPECT_EQ(RunProgram(Options(), {}, [&](Program&) { ran = true; }), 1);
  EXPECT_FALSE(ran);
}

// With readParameters set, an unreadable '@' file ends the run with code 0 before the body runs
// and before any log file exists.
TEST_F(ProgramRun, UnreadableParameterFileEndsAtOnceWithCodeZero) {
  WriteIni();
  ProgramOptions options = Options();
  options.readParameters = true;
  const std::vector<std::string_view> arguments = {"@nowhere.txt"};
  bool ran = false;
  EXPECT_EQ(RunProgram(options, arguments, [&](Program&) { ran = true; }), 0);
  EXPECT_FALSE(ran);
  EXPECT_FALSE(std::filesystem::exists(module_ / "KALDRIS.LOG"));
}

// Each run draws five numbers below 1000. The seed switch is matched in either case with '/' or
// '-', different seeds give different draws, and runs without a seed repeat the same draws.
TEST_F(ProgramRun, SeedsGiveReproducibleRuns) {
  WriteIni();
  auto draws = [&](std::vector<std::string_view> arguments) {
    std::vector<int> out;
    RunProgram(Options(), arguments, [&](Program& program) {
      for (int i = 0; i < 5; ++i)
        out.push_back(program.random()(1000));
    });
    return out;
  };
  EXPECT_EQ(draws({"-SEED:77"}), draws({"/seed:77"}));
  EXPECT_NE(draws({"/SEED:77"}), draws({"/SEED:78"}));
  EXPECT_EQ(draws({}), draws({}));  // fixed seed when not seeded from the clock
}

}  // namespace
}  // namespace kald
