// ReadSettings and SaveSettings on files in a temporary directory, without a terminal.

#include "settings_file.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "config/settings_loader.h"
#include "console/console.h"
#include "runtime/random.h"
#include "settings_file_lines.h"
#include "support/temp_dir.h"

namespace kald {
namespace {

using test::ReadFileBytes;
using test::ReadTextLines;
using test::StartingValuesFileLines;
using test::TempDir;
using test::WithValue;
using test::WriteFileBytes;

// Records what the operator would have been shown.
class RecordedNotices : public SettingsNotices {
 public:
  // Prefixes the text with "busy:" and raises busy, so a test can check that every busy notice was
  // later cleared by HideBusy.
  void ShowBusy(const SettingsNotice& notice) override {
    shown.push_back("busy:" + std::string(notice.text));
    busy = true;
  }
  // Only lowers the flag and adds nothing to shown, so shown lists what appeared but not when it
  // went away.
  void HideBusy() override { busy = false; }
  // Keeps the whole notice, not just its text, so tests can check the column and row where it was
  // placed.
  void ShowTimed(const SettingsNotice& notice) override {
    shown.push_back("timed:" + std::string(notice.text));
    lastTimed = notice;
  }
  // Every busy and timed notice in call order; tests compare the whole list or only its last
  // entry.
  std::vector<std::string> shown;
  bool busy = false;
  SettingsNotice lastTimed{};
};

// Each test gets a fresh temporary directory, a fresh recorder and editor values as the editor
// starts them; Ini() is the path of KALDRIS.INI inside that directory.
class SettingsFileTest : public ::testing::Test {
 protected:
  std::string Ini() const { return (dir / "KALDRIS.INI").string(); }
  void WriteIni(const std::vector<std::string>& lines) {
    test::WriteTextLines(dir / "KALDRIS.INI", lines);
  }
  TempDir dir;
  RecordedNotices notices;
  EditorValues values;
};

// With no file, ReadSettings returns false and shows one timed notice at column 10, row 10. The
// following save writes the starting values, and since there is nothing to rename it makes no
// KALDRIS.000.
TEST_F(SettingsFileTest, SavingWithoutAFileWritesTheStartingValuesAndNoBackup) {
  EXPECT_FALSE(ReadSettings(values, notices, Ini()));
  EXPECT_EQ(notices.shown, std::vector<std::string>{
                               "timed: Unable to Open KALDRIS.INI, default values will be used. "});
  EXPECT_EQ(notices.lastTimed.column, 10);
  EXPECT_EQ(notices.lastTimed.row, 10);

  ASSERT_TRUE(SaveSettings(values, notices, Ini()));
  EXPECT_EQ(ReadTextLines(Ini()), StartingValuesFileLines());
  EXPECT_FALSE(std::filesystem::exists(dir / "KALDRIS.000"));
  EXPECT_FALSE(notices.busy);
  // The busy notice is the last one shown and busy is false afterwards, so the save both showed
  // and hid it.
  EXPECT_EQ(notices.shown.back(), "busy: Writing KALDRIS.INI, Please Wait. ");
}

// Widths traced: 300 in an 8-bit field keeps 300 - 256 = 44; 70000 in a 16-bit field keeps 70000 -
// 65536 = 4464; MaxFightersToDrop is 32 bits wide, so 300 stays 300.
TEST_F(SettingsFileTest, ValuesAreReadAsWrittenAndWrittenBackInTheirEditorWidth) {
  std::vector<std::string> lines = StartingValuesFileLines();
  lines = WithValue(lines, "PathToTW", "/srv/Games/tw2002/");
  lines = WithValue(lines, "AllowPhotons", "TRUE");             // kept as its first character
  lines = WithValue(lines, "AllowMineDisruptors", "yes");       // case kept
  lines = WithValue(lines, "InitialPlanetCitadel", "9");        // outside the range, kept
  lines = WithValue(lines, "InitialHomeSectorArmids", "300");   // 8 bits: 44
  lines = WithValue(lines, "MaxFightersToDrop", "300");         // 32 bits in the editor
  lines = WithValue(lines, "TurnsPerDay", "70000");             // 16 bits: 4464
  lines = WithValue(lines, "DestroyPortOdds", " 1 2 ");         // spaces removed
  lines = WithValue(lines, "FindCloakedPlayerOdds", "lots");    // invalid: 0
  lines = WithValue(lines, "DroppedFighterMode", "Defensive");  // the whole text
  lines = WithValue(lines, "DaysToRun", "R");
  lines = WithValue(lines, "RacePassword", "SECRET99");
  // A second InitialShipClass line placed among the GLOBAL lines; the read still takes 10, the
  // value in the key's own section.
  lines.insert(lines.begin() + 3, "InitialShipClass=note for later");  // a stray line in GLOBAL
  lines.push_back("");
  lines.push_back("[NEUTRAL ZONE]");
  lines.push_back("Size=12");
  WriteIni(lines);
  // The bytes before any save, compared later with KALDRIS.000 to show the backup is the untouched
  // previous file.
  const std::string original = ReadFileBytes(Ini());

  // When the file opens, the only notice is the reading busy notice, and no timed notice is shown.
  ASSERT_TRUE(ReadSettings(values, notices, Ini()));
  EXPECT_EQ(notices.shown, std::vector<std::string>{"busy: Reading KALDRIS.INI, Please Wait. "});
  EXPECT_FALSE(notices.busy);
  EXPECT_EQ(values.Find("AllowPhotons")->text, "T");
  EXPECT_EQ(values.Find("InitialShipClass")->number, 10) << "found in its own section first";

  // Expected file: the starting values with each edited key as it was read back. Flags are cut to
  // their first character, odds keep digits only, the fighter mode becomes its upper-case word,
  // and numbers are cut to their width. The stray line and the [NEUTRAL ZONE] section are not
  // written again.
  ASSERT_TRUE(SaveSettings(values, notices, Ini()));
  std::vector<std::string> expected = StartingValuesFileLines();
  expected = WithValue(expected, "PathToTW", "/srv/Games/tw2002/");
  expected = WithValue(expected, "AllowPhotons", "T");
  expected = WithValue(expected, "AllowMineDisruptors", "y");
  expected = WithValue(expected, "InitialPlanetCitadel", "9");
  expected = WithValue(expected, "InitialHomeSectorArmids", "44");
  expected = WithValue(expected, "MaxFightersToDrop", "300");
  expected = WithValue(expected, "TurnsPerDay", "4464");
  expected = WithValue(expected, "DestroyPortOdds", "12");
  expected = WithValue(expected, "FindCloakedPlayerOdds", "0");
  expected = WithValue(expected, "DroppedFighterMode", "DEFENSIVE");
  expected = WithValue(expected, "DaysToRun", "R");
  expected = WithValue(expected, "RacePassword", "SECRET99");
  EXPECT_EQ(ReadTextLines(Ini()), expected) << "the unknown section survives only in the backup";
  EXPECT_EQ(ReadFileBytes(dir / "KALDRIS.000"), original);
}

// A file holding only PathToTW: every other number reads as 0 and every other text as empty,
// except RacePassword, which keeps its starting value.
TEST_F(SettingsFileTest, MissingKeysReadAsZeroOrEmptyButThePasswordIsKept) {
  WriteIni({"", "[GLOBAL]", "PathToTW=C:\\TW\\"});
  ASSERT_TRUE(ReadSettings(values, notices, Ini()));
  EXPECT_EQ(values.Find("PathToTW")->text, "C:\\TW\\");
  EXPECT_EQ(values.Find("InitialPlanetFuelOre")->number, 0);
  EXPECT_EQ(values.Find("AllowPhotons")->text, "");
  EXPECT_EQ(values.Find("DaysToRun")->text, "");
  EXPECT_EQ(values.Find("DroppedFighterMode")->text, "");
  EXPECT_EQ(values.Find("RacePassword")->text, "71849105");
}

// SavedValueText returns a word only for "O", "D" and "TOLL"; any other text, including empty text
// and lower-case "toll", gives no line.
TEST_F(SettingsFileTest, FighterModeIsWrittenAsAWordOrLeftOut) {
  const struct {
    const char* mode;
    const char* written;  // nullptr: no line
  } cases[] = {{"O", "OFFENSIVE"}, {"D", "DEFENSIVE"}, {"TOLL", "TOLL"},
               {"X", nullptr},     {"", nullptr},      {"toll", nullptr}};
  const SettingKey& key = *FindSettingKey("DroppedFighterMode");
  for (const auto& c : cases) {
    // Only the text varies between cases; the number is 0 in all of them.
    EditorValue value{c.mode, 0};
    auto text = SavedValueText(key, value);
    if (c.written == nullptr) {
      EXPECT_FALSE(text.has_value()) << c.mode;
    } else {
      EXPECT_EQ(text.value_or("(none)"), c.written) << c.mode;
    }
  }
  // The same rule end to end: a mode of "X" leaves no DroppedFighterMode line anywhere in the
  // saved file.
  values.Find("DroppedFighterMode")->text = "X";
  ASSERT_TRUE(SaveSettings(values, notices, Ini()));
  for (const std::string& line : ReadTextLines(Ini())) {
    EXPECT_FALSE(line.starts_with("DroppedFighterMode")) << line;
  }
}

// The first save has no file to keep. The second renames the first file to KALDRIS.000, and the
// third renames the second file to KALDRIS.001, so no .002 exists.
TEST_F(SettingsFileTest, EachSaveKeepsTheFileBeforeAsTheNextNumberedBackup) {
  ASSERT_TRUE(SaveSettings(values, notices, Ini()));
  const std::string first = ReadFileBytes(Ini());
  values.Find("TurnsPerDay")->number = 1;
  ASSERT_TRUE(SaveSettings(values, notices, Ini()));
  const std::string second = ReadFileBytes(Ini());
  values.Find("TurnsPerDay")->number = 2;
  ASSERT_TRUE(SaveSettings(values, notices, Ini()));
  EXPECT_EQ(ReadFileBytes(dir / "KALDRIS.000"), first);
  EXPECT_EQ(ReadFileBytes(dir / "KALDRIS.001"), second);
  EXPECT_FALSE(std::filesystem::exists(dir / "KALDRIS.002"));
}

// BackupFileName takes the lowest free number: with .000 and .002 present it gives .001, and once
// 000 to 998 all exist it gives .999.
TEST_F(SettingsFileTest, BackupNamesFillGapsAndEndAtNineNineNine) {
  WriteFileBytes(dir / "KALDRIS.000", "0");
  WriteFileBytes(dir / "KALDRIS.002", "2");
  EXPECT_EQ(BackupFileName(Ini()), (dir / "KALDRIS.001").string());
  // Fills every free name from 000 to 998, so .999 is the only free number left.
  for (int n = 0; n <= 998; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "KALDRIS.%03d", n);
    if (!std::filesystem::exists(dir / name)) WriteFileBytes(dir / name, "old");
  }
  EXPECT_EQ(BackupFileName(Ini()), (dir / "KALDRIS.999").string());

  // KALDRIS.999 taken as well: the rename is skipped rather than overwriting that backup.
  WriteFileBytes(dir / "KALDRIS.999", "oldest kept");
  // A previous file that differs from the starting values, so the check below shows the save still
  // replaced it even though no backup could be made.
  WriteIni({"", "[GLOBAL]", "PathToTW=/old/"});
  ASSERT_TRUE(SaveSettings(values, notices, Ini()));
  EXPECT_EQ(ReadFileBytes(dir / "KALDRIS.999"), "oldest kept");
  EXPECT_EQ(ReadTextLines(Ini()), StartingValuesFileLines());
}

// Open files limited to those already open: the new file cannot be created while renames work.
class NoMoreOpenFiles {
 public:
  // open returns the lowest free descriptor, so probe is the next descriptor number. Setting the
  // soft limit to that number makes any further open fail while the descriptors already open keep
  // working. For example, with 0 to 5 open, probe is 6, and the limit of 6 blocks a seventh. The
  // destructor restores the saved limit.
  NoMoreOpenFiles() {
    getrlimit(RLIMIT_NOFILE, &saved_);
    int probe = open("/dev/null", O_RDONLY);
    close(probe);
    rlimit limited = saved_;
    limited.rlim_cur = static_cast<rlim_t>(probe);
    setrlimit(RLIMIT_NOFILE, &limited);
  }
  ~NoMoreOpenFiles() { setrlimit(RLIMIT_NOFILE, &saved_); }

 private:
  rlimit saved_{};
};

// With no descriptor free, SaveSettings can rename but cannot create the new file. It returns
// false with a timed notice at column 26, puts the previous file back under its name and leaves no
// KALDRIS.000.
TEST_F(SettingsFileTest, AFailedCreatePutsThePreviousFileBack) {
  WriteIni({"", "[GLOBAL]", "PathToTW=/keep/me/"});
  const std::string previous = ReadFileBytes(Ini());
  bool saved = true;
  // The undefined-behaviour sanitizer checks the notices' dynamic type on their first call
  // through the base class, with a pipe: make that call while descriptors are still free.
  static_cast<SettingsNotices&>(notices).HideBusy();
  {
    // The scope lifts the limit again before the checks below, which need descriptors of their
    // own.
    NoMoreOpenFiles limit;
    saved = SaveSettings(values, notices, Ini());
  }
  EXPECT_FALSE(saved);
  EXPECT_EQ(notices.shown.back(), "timed: Unable to create KALDRIS.INI. ");
  EXPECT_EQ(notices.lastTimed.column, 26);
  EXPECT_EQ(ReadFileBytes(Ini()), previous);
  EXPECT_FALSE(std::filesystem::exists(dir / "KALDRIS.000"));
}

// The editor writes and the program's loader reads. Values not set here load as the loader reads
// the starting values, for example fuel ore 1000000 and shields 50000.
TEST_F(SettingsFileTest, TheProgramsLoaderReadsBackEveryValueTheEditorWrote) {
  values.Find("PathToTW")->text = "/srv/Games/TW/";
  values.Find("InitialPlanetCitadel")->number = 3;
  values.Find("RestockPlanetShields")->number = 4321;
  values.Find("InitialTerritorialLimpets")->number = 7;
  values.Find("AllowClaimPlanets")->text = "N";
  values.Find("AllowDestroyPlanets")->text = "Y";
  values.Find("DroppedFighterMode")->text = "T";
  values.Find("MaxFightersToDrop")->number = 90;
  values.Find("BestShipClass")->number = 19;
  values.Find("DaysToRun")->text = "26";
  values.Find("DaysToRestock")->text = "7";
  values.Find("TurnsPerDay")->number = 65535;
  values.Find("EnableTimeSlices")->text = "Y";
  values.Find("ANSIInLog")->text = "N";
  ASSERT_TRUE(SaveSettings(values, notices, Ini()));

  ModuleSettings loaded;
  Console console(Console::Output::None);
  Random random(1);
  // With day number 2, DaysToRun "26" gives RunToday true and DaysToRestock "7" gives RestockToday
  // false, as the checks below expect.
  constexpr int kMonday = 2;
  ASSERT_TRUE(LoadModuleSettings(loaded, console, random, kMonday, Ini()));
  EXPECT_EQ(loaded.PathToTW, "/srv/Games/TW/");
  EXPECT_EQ(loaded.InitialPlanetFuelOre, 1000000);
  EXPECT_EQ(loaded.InitialPlanetCitadel, 3);
  EXPECT_EQ(loaded.InitialPlanetShieldLevel, 50000);
  EXPECT_EQ(loaded.RestockPlanetShields, 4321);
  EXPECT_EQ(loaded.InitialHomeSectorArmids, 250);
  EXPECT_EQ(loaded.InitialTerritorialLimpets, 7);
  EXPECT_FALSE(loaded.AllowClaimPlanets);
  EXPECT_TRUE(loaded.AllowDestroyPlanets);
  EXPECT_TRUE(loaded.AllowPhotons);
  EXPECT_EQ(loaded.DestroyPortOdds, 10);
  EXPECT_EQ(loaded.PlanetCreationOdds, 15);
  EXPECT_EQ(loaded.DroppedFighterMode, 1);
  EXPECT_EQ(loaded.MaxFightersToDrop, 90);
  EXPECT_EQ(loaded.MineDropOdds, 18);
  EXPECT_EQ(loaded.MaxMinesToDrop, 20);
  EXPECT_EQ(loaded.InitialShipClass, 10);
  EXPECT_EQ(loaded.BestShipClass, 19);
  EXPECT_TRUE(loaded.EnableLogging);
  EXPECT_FALSE(loaded.ANSIInLog);
  EXPECT_TRUE(loaded.KillMessages);
  EXPECT_EQ(loaded.AllowAllToPlay, 6);
  EXPECT_EQ(loaded.DaysToRun, "26");
  EXPECT_TRUE(loaded.RunToday);
  EXPECT_EQ(loaded.DaysToRestock, "7");
  EXPECT_FALSE(loaded.RestockToday);
  EXPECT_EQ(loaded.TurnsPerDay, 65535);
  EXPECT_TRUE(loaded.EnableTimeSlices);
  EXPECT_TRUE(loaded.EnablePathCalculations);
  EXPECT_EQ(loaded.RacePassword, "71849105");
}

}  // namespace
}  // namespace kald
