// The real kaldcfg driven in tmux (at 80x25 unless a test needs more): keys in, the screen read
// back, the saved file checked.

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <thread>

#include "config/settings_loader.h"
#include "console/console.h"
#include "runtime/random.h"
#include "settings_file_lines.h"
#include "support/temp_dir.h"
#include "tmux_session.h"
#include "toolkit/terminal.h"

namespace kald {
namespace {

using test::ReadFileBytes;
using test::ReadTextLines;
using test::StartingValuesFileLines;
using test::TempDir;
using test::TmuxSession;
using test::WithValue;

constexpr std::string_view kTitle = "THE KALDRIS CONFIGURATION UTILITY";
constexpr int kMenuColumn = 29;  // first cell of the menu's entries
constexpr int kMenuFirstRow = 4;

class EditorInTmux : public ::testing::Test {
 protected:
  void ExpectText(int column, int row, std::string_view text) {
    EXPECT_TRUE(session->WaitForText(column, row, text))
        << "expected \"" << text << "\" at column " << column << ", row " << row << "\n"
        << session->Dump();
  }
  void StartEditor(const test::TmuxOptions& options = {}) {
    std::filesystem::remove(dir / "exit-code");
    session = std::make_unique<TmuxSession>(dir.path(), options);
  }
  void WriteIni(const std::vector<std::string>& lines) {
    test::WriteTextLines(dir / "KALDRIS.INI", lines);
  }
  void ExpectMenu() { ExpectText(kMenuColumn, kMenuFirstRow, "Global Settings        "); }

  TempDir dir;
  std::unique_ptr<TmuxSession> session;
};

TEST_F(EditorInTmux, WithoutAFileShowsTheStartingScreenAndSavesTheStartingValues) {
  StartEditor();
  ExpectText(11, 11, " Unable to Open KALDRIS.INI, default values will be used. ");
  ExpectText(24, 1, kTitle);
  ExpectText(1, 2, "\xE2\x96\x93\xE2\x96\x93\xE2\x96\x93");  // the shaded background
  session->SendKeys({"x"});                                  // closes the timed box early
  ExpectMenu();
  ExpectText(31, 3, "CONFIGURATION MENU");
  const char* entries[] = {"Global Settings",      "Planetary Settings", "Home Sector Settings",
                           "Territorial Settings", "Attack Settings",    "Advancement Settings",
                           "Ship Class Settings",  "Log File Settings",  "Miscellaneous Settings",
                           "Save Settings & Exit", "Abort & Exit"};
  int row = kMenuFirstRow;
  for (const char* entry : entries)
    ExpectText(kMenuColumn, row++, entry);
  ExpectText(8, 18, "We've attempted to make this NEXARIS as user-configurable as");
  ExpectText(8, 21, "to let us know.  We will be more than happy to add more options!");

  session->SendKeys({"Up", "Up", "Enter"});  // the bar wraps to the last entries
  ASSERT_EQ(session->WaitForExit(), 0) << session->Dump();
  EXPECT_EQ(ReadTextLines(dir / "KALDRIS.INI"), StartingValuesFileLines());
  EXPECT_FALSE(std::filesystem::exists(dir / "KALDRIS.000"));
}

TEST_F(EditorInTmux, FormsEditValuesWithRangesAndPickListsAndSaveThem) {
  WriteIni(WithValue(StartingValuesFileLines(), "PathToTW", "/srv/Games/TW/"));
  const std::string original = ReadFileBytes(dir / "KALDRIS.INI");
  StartEditor();
  ExpectMenu();

  // Planetary form: labels and fields at their columns.
  session->SendKeys({"Down", "Enter"});
  ExpectText(30, 3, "[PLANETARY SETTINGS]");
  ExpectText(23, 5, "Initial Fuel Ore:         [1000000]");
  ExpectText(23, 10, "Initial Citadel Level:          [6]");
  ExpectText(23, 12, "Initial Shields:          [50000  ]");
  ExpectText(23, 19, "Restock Shields:          [5000   ]");
  ExpectText(32, 22, "[F2 - PickList]");

  // A value outside the range is refused when leaving the field; Escape then leaves the field
  // as it was.
  session->SendKeys({"0", "Down"});
  ExpectText(10, 23, "Error: Value must be in the range 1 to 1000000 - Press Any Key");
  session->SendKeys({"x"});
  ExpectText(50, 5, "0      ");
  session->SendKeys({"Escape"});
  ExpectMenu();
  session->SendKeys({"Enter"});  // the bar stays on the entry last chosen
  ExpectText(50, 5, "1000000");

  // Up on the first field reaches the last.
  session->SendKeys({"Up", "4321", "Enter"});
  ExpectText(50, 19, "4321   ");
  session->SendKeys({"Escape"});
  ExpectMenu();

  // Attack form: YES from the pick list of "Allow Planet Destruction".
  session->SendKeys({"Down", "Down", "Down", "Enter"});
  ExpectText(31, 8, "[ATTACK SETTINGS]");
  ExpectText(23, 11, "Allow Planet Destruction:       [N]");
  session->SendKeys({"Down", "F2"});
  ExpectText(39, 12, "YES ");
  ExpectText(39, 13, "NO  ");
  session->SendKeys({"Enter"});
  ExpectText(56, 11, "Y");
  session->SendKeys({"Escape"});
  ExpectMenu();

  // Advancement form: "Charge Toll" for the dropped fighter mode.
  session->SendKeys({"Down", "Enter"});
  ExpectText(29, 7, "[ADVANCEMENT SETTINGS]");
  session->SendKeys({"Up", "Up", "Up", "F2"});
  ExpectText(35, 13, "Charge Toll");
  session->SendKeys({"Down", "Enter"});
  ExpectText(23, 16, "Dropped Fighter Mode:           [T]");
  session->SendKeys({"Escape"});
  ExpectMenu();

  // Miscellaneous form: Monday and Friday tagged for Days to Run; Escape from the Days to
  // Restock list changes nothing.
  session->SendKeys({"Down", "Down", "Down", "Enter"});
  ExpectText(28, 9, "[MISCELLANEOUS SETTINGS]");
  ExpectText(21, 15, "Days to Run:                 [1234567]");
  session->SendKeys({"Down", "Down", "Down", "Down", "F2"});
  ExpectText(13, 6, "Use the [SPACEBAR] to tag the days in the list.");
  ExpectText(37, 10, "Sunday   ");
  ExpectText(34, 10, "\xE2\x88\x9A");  // tagged: the check mark
  session->SendKeys({"Space", "Down", "Down", "Space", "Down", "Space", "Down", "Space", "Down",
                     "Down", "Space"});
  ExpectText(34, 16, " ");
  session->SendKeys({"Enter"});
  ExpectText(51, 15, "26     ");
  session->SendKeys({"Down", "F2"});
  ExpectText(37, 10, "Sunday   ");
  session->SendKeys({"Escape"});
  ExpectText(21, 16, "Days to Restock:             [1234567]");
  session->SendKeys({"Escape"});
  ExpectMenu();

  session->SendKeys({"Down", "Enter"});  // Save Settings & Exit
  ASSERT_EQ(session->WaitForExit(), 0) << session->Dump();

  std::vector<std::string> expected =
      WithValue(StartingValuesFileLines(), "PathToTW", "/srv/Games/TW/");
  expected = WithValue(expected, "RestockPlanetShields", "4321");
  expected = WithValue(expected, "AllowDestroyPlanets", "Y");
  expected = WithValue(expected, "DroppedFighterMode", "TOLL");
  expected = WithValue(expected, "DaysToRun", "26");
  EXPECT_EQ(ReadTextLines(dir / "KALDRIS.INI"), expected);
  EXPECT_EQ(ReadFileBytes(dir / "KALDRIS.000"), original);

  ModuleSettings loaded;
  Console console(Console::Output::None);
  Random random(1);
  ASSERT_TRUE(LoadModuleSettings(loaded, console, random, 6, (dir / "KALDRIS.INI").string()));
  EXPECT_EQ(loaded.PathToTW, "/srv/Games/TW/");
  EXPECT_EQ(loaded.RestockPlanetShields, 4321);
  EXPECT_TRUE(loaded.AllowDestroyPlanets);
  EXPECT_EQ(loaded.DroppedFighterMode, 1);
  EXPECT_EQ(loaded.DaysToRun, "26");
  EXPECT_TRUE(loaded.RunToday);
}

TEST_F(EditorInTmux, PathToTwKeepsLetterCaseAndTakesSeventyNineCharacters) {
  WriteIni(WithValue(StartingValuesFileLines(), "PathToTW", "/srv/Games/TW/"));
  StartEditor();
  ExpectMenu();
  session->SendKeys({"Enter"});
  ExpectText(3, 10, "Path to TW:      [/srv/Games/TW/ ");
  const std::string longPath = "/srv/BBS/Doors/TradeWars/Node1/" + std::string(60, 'x');
  session->SendKeys({longPath, "Enter"});
  const std::string kept = longPath.substr(0, 79);
  ExpectText(21, 10, kept.substr(0, 54));  // shown from its start again once taken
  session->SendKeys({"Escape"});
  ExpectMenu();
  session->SendKeys({"Up", "Up", "Enter"});
  ASSERT_EQ(session->WaitForExit(), 0) << session->Dump();
  EXPECT_EQ(ReadTextLines(dir / "KALDRIS.INI")[2], "PathToTW=" + kept);
}

TEST_F(EditorInTmux, AbortAndEscapeLeaveTheFileUntouched) {
  WriteIni(StartingValuesFileLines());
  const std::string original = ReadFileBytes(dir / "KALDRIS.INI");
  for (const char* leave : {"Abort", "Escape"}) {
    SCOPED_TRACE(leave);
    std::filesystem::remove(dir / "exit-code");
    StartEditor();
    ExpectMenu();
    session->SendKeys({"Down", "Enter"});
    ExpectText(30, 3, "[PLANETARY SETTINGS]");
    session->SendKeys({"123", "Enter"});
    ExpectText(50, 5, "123    ");
    session->SendKeys({"Escape"});
    ExpectMenu();
    if (std::string_view(leave) == "Abort") {
      session->SendKeys({"Up", "Up", "Enter"});  // from Planetary Settings to Abort & Exit
    } else {
      session->SendKeys({"Escape"});
    }
    ASSERT_EQ(session->WaitForExit(), 0) << session->Dump();
    EXPECT_EQ(ReadFileBytes(dir / "KALDRIS.INI"), original);
    EXPECT_FALSE(std::filesystem::exists(dir / "KALDRIS.000"));
  }
}

TEST_F(EditorInTmux, ASignalGivesTheTerminalBack) {
  StartEditor();
  ExpectText(11, 11, " Unable to Open KALDRIS.INI, default values will be used. ");
  EXPECT_EQ(session->PaneFormat("#{alternate_on} #{cursor_flag}"), "1 0");
  const int pid = session->ProgramPid();
  ASSERT_GT(pid, 0);
  ASSERT_EQ(kill(pid, SIGTERM), 0);
  EXPECT_EQ(session->WaitForExit(), 128 + SIGTERM);
  EXPECT_EQ(session->PaneFormat("#{alternate_on} #{cursor_flag}"), "0 1");
  EXPECT_FALSE(std::filesystem::exists(dir / "KALDRIS.INI"));
}

TEST_F(EditorInTmux, ALargerTerminalShowsTheScreenInItsMiddleAndTakesClicksThere) {
  test::TmuxOptions options;
  options.columns = 120;
  options.rows = 40;
  StartEditor(options);
  constexpr int kLeft = (120 - 80) / 2;  // columns and rows before the screen
  constexpr int kTop = (40 - 25) / 2;
  ExpectText(kLeft + 24, kTop + 1, kTitle);
  session->SendKeys({"x"});
  ExpectText(kLeft + kMenuColumn, kTop + kMenuFirstRow, "Global Settings");
  ExpectText(kLeft + 27, kTop + 3, "\u250C\u2500\u2500");  // the menu's frame
  ExpectText(kLeft + 1, kTop + 2, "\u2593");               // the background's corners
  ExpectText(kLeft + 80, kTop + 24, "\u2593");
  const auto screen = session->Capture();
  int strayCells = 0;
  for (int row = 1; row <= options.rows; ++row) {
    for (int column = 1; column <= options.columns; ++column) {
      const bool onScreen =
          row > kTop && row <= kTop + 25 && column > kLeft && column <= kLeft + 80;
      if (!onScreen && TmuxSession::TextAt(screen, column, row, 1) != " ") ++strayCells;
    }
  }
  EXPECT_EQ(strayCells, 0) << session->Dump();

  // A click (an X10 mouse report of press and release, 0-based cell + 33) on the second entry
  // where it is shown.
  const char x = static_cast<char>(kLeft + kMenuColumn + 2 - 1 + 33);
  const char y = static_cast<char>(kTop + kMenuFirstRow + 1 - 1 + 33);
  session->SendText(std::string("\x1b[M ") + x + y + "\x1b[M#" + x + y);
  ExpectText(kLeft + 30, kTop + 3, "[PLANETARY SETTINGS]");
  session->SendKeys({"Escape"});
  ExpectText(kLeft + kMenuColumn, kTop + kMenuFirstRow, "Global Settings");
  session->SendKeys({"Escape"});
  EXPECT_EQ(session->WaitForExit(), 0) << session->Dump();
}

// Down in the pane's keypad mode is ESC O B; over a slow link the O B may come 60 ms after the
// ESC. Within the Escape delay it is still Down (the bar moves to Planetary Settings); an
// operator's shorter ESCDELAY is honoured and makes it an Escape, which leaves the editor.
TEST_F(EditorInTmux, ACursorKeyInPiecesIsTheKeyWithinTheEscapeDelay) {
  WriteIni(StartingValuesFileLines());
  const std::string original = ReadFileBytes(dir / "KALDRIS.INI");
  struct Case {
    const char* name;
    const char* escapeDelay;  // ESCDELAY, or none
    bool down;
  };
  for (const Case& c : {Case{"default delay", nullptr, true}, Case{"ESCDELAY=1000", "1000", true},
                        Case{"ESCDELAY=10", "10", false}}) {
    SCOPED_TRACE(c.name);
    test::TmuxOptions options;
    if (c.escapeDelay != nullptr)
      options.environment.push_back(std::string("ESCDELAY=") + c.escapeDelay);
    StartEditor(options);
    ExpectMenu();
    session->SendKeys({"Escape"});
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    session->SendText("OB");
    if (c.down) {
      session->SendKeys({"Enter"});
      ExpectText(30, 3, "[PLANETARY SETTINGS]");
      session->SendKeys({"Escape"});
      ExpectMenu();
      session->SendKeys({"Escape"});
    }
    EXPECT_EQ(session->WaitForExit(), 0) << session->Dump();
    EXPECT_EQ(ReadFileBytes(dir / "KALDRIS.INI"), original);
  }
}

TEST_F(EditorInTmux, ALoneEscapeLeavesOnceTheDelayIsOver) {
  WriteIni(StartingValuesFileLines());
  StartEditor();
  ExpectMenu();
  const auto sent = std::chrono::steady_clock::now();
  session->SendKeys({"Escape"});
  ASSERT_EQ(session->WaitForExit(), 0) << session->Dump();
  EXPECT_GE(std::chrono::steady_clock::now() - sent,
            std::chrono::milliseconds(toolkit::kDefaultEscapeDelayMs));
}

// Without UTF-8 the terminal's own line-drawing characters stand in for the shades, the frames
// and the tag mark (tmux keeps them as letters of its alternate character set).
TEST_F(EditorInTmux, WithoutUtf8TheScreenUsesTheTerminalsLineDrawingCharacters) {
  test::TmuxOptions options;
  options.environment = {"-u", "ESCDELAY", "LANG=C", "LC_ALL=C"};
  StartEditor(options);
  ExpectText(24, 1, kTitle);
  session->SendKeys({"x"});
  ExpectMenu();
  ExpectText(1, 2, "\u2592\u2592\u2592");  // the checker board
  ExpectText(27, 3, "\u250C\u2500\u2500");
  ExpectText(53, 15, "\u2518");
  EXPECT_EQ(session->Dump().find('#'), std::string::npos) << session->Dump();

  session->SendKeys({"Up", "Up", "Up", "Enter"});  // Miscellaneous Settings
  ExpectText(28, 9, "[MISCELLANEOUS SETTINGS]");
  session->SendKeys({"Down", "Down", "Down", "Down", "F2"});
  ExpectText(34, 10, "\u25C6");  // a tagged day: the diamond
  session->SendKeys({"Escape"});
  ExpectText(21, 15, "Days to Run:                 [1234567]");
  session->SendKeys({"Escape"});
  ExpectMenu();
  session->SendKeys({"Escape"});
  EXPECT_EQ(session->WaitForExit(), 0) << session->Dump();
}

TEST_F(EditorInTmux, ASmallTerminalGetsAClearMessage) {
  session = std::make_unique<TmuxSession>(dir.path(), 70, 20);
  ASSERT_EQ(session->WaitForExit(), 1);
  EXPECT_EQ(ReadFileBytes(dir / "stderr"),
            "kaldcfg needs a terminal of at least 80 columns and 25 rows; this one has 70 "
            "columns and 20 rows. Enlarge the window and start kaldcfg again.\n");
}

}  // namespace
}  // namespace kald
