/*
 * Tests LoadModuleSettings, which reads KALDRIS.INI into ModuleSettings through the kSettingKeys
 * table and converts each value to its field's type and width. It also decides the run and restock
 * flags for the weekday it is given, using a seeded Random. The fixture writes the file to a
 * temporary directory and loads it on a Friday unless a case names another day. A missing file
 * keeps the built-in values and shows an error line. An open file assigns the keys, so most absent
 * keys become zero, false or empty; RacePassword keeps its built-in value when missing or empty.
 */
#include "config/settings_loader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "config/ini_file.h"
#include "config/settings_keys.h"
#include "console/colours.h"
#include "console/console.h"
#include "console/screen.h"
#include "runtime/random.h"
#include "support/temp_dir.h"

namespace kald {
namespace {

// Friday is day 6; the digit lists in DaysToRun and DaysToRestock use the same numbering.
constexpr int kFriday = 6;

class SettingsLoad : public testing::Test {
 protected:
  std::string Path() const { return (dir_ / "KALDRIS.INI").string(); }
  void WriteIni(const std::string& text) { test::WriteFileBytes(Path(), text); }
  // Every call loads into the same settings_ and writes to the same console_, so fields a load
  // leaves alone carry over between cases in one test.
  bool Load(int weekday = kFriday) {
    return LoadModuleSettings(settings_, console_, random_, weekday, Path());
  }

  test::TempDir dir_;
  Console console_{Console::Output::None};
  Random random_{7};
  ModuleSettings settings_;
};

// Among the built-ins, TurnsPerDay is 100, RestockToday is set and RunToday is clear; the error
// line is light red, against green for a successful read.
TEST_F(SettingsLoad, MissingFileKeepsBuiltInsAndSaysSo) {
  EXPECT_FALSE(Load());
  EXPECT_EQ(console_.Transcript(), "\xAF  Error reading KALDRIS.INI; Re-run Config Program...\n");
  EXPECT_EQ(console_.screen().At(1, 1).attribute.Colour(), colour::LightRed);
  const ModuleSettings builtIn;
  EXPECT_EQ(settings_.TurnsPerDay, 100);
  EXPECT_TRUE(settings_.RestockToday);
  EXPECT_FALSE(settings_.RunToday);
  EXPECT_EQ(settings_.PathToTW, "");
  EXPECT_EQ(settings_.RacePassword, builtIn.RacePassword);
  EXPECT_EQ(settings_.InitialPlanetCitadel, builtIn.InitialPlanetCitadel);
}

// PathToTW is cut to 79 characters, spaces inside a number are dropped, other text reads as 0 and
// negatives stay. Only the true words set flags, so T gives false. MaxFightersToDrop 300 wraps to
// 300 - 256 = 44, and TurnsPerDay 70000 wraps to 70000 - 65536 = 4464.
TEST_F(SettingsLoad, ConvertsEveryTypeIntoItsWidth) {
  WriteIni("[GLOBAL]\r\nPathToTW=" + std::string(90, 'P') +
           "\r\n[PLANETS]\r\nInitialPlanetFuelOre= 1 234 567 \r\nInitialPlanetOrganics=abc\r\n"
           "InitialPlanetCitadel=9\r\nInitialCitadelCredits=-5\r\n"
           "[ATTACK]\r\nAllowClaimPlanets=yes\r\nAllowDestroyPlanets=On\r\nAllowPhotons=1\r\n"
           "AllowMineDisruptors=T\r\n"
           "[ADVANCEMENT]\r\nMaxFightersToDrop=300\r\n"
           "[MISCELLANEOUS]\r\nTurnsPerDay=70000\r\n");
  EXPECT_TRUE(Load());
  EXPECT_EQ(console_.Transcript(), "\xAF  Reading KALDRIS.INI...\n");
  EXPECT_EQ(console_.screen().At(1, 1).attribute.Colour(), colour::Green);
  EXPECT_EQ(settings_.PathToTW, std::string(79, 'P'));
  EXPECT_EQ(settings_.InitialPlanetFuelOre, 1234567);
  EXPECT_EQ(settings_.InitialPlanetOrganics, 0);
  EXPECT_EQ(settings_.InitialPlanetCitadel, 9);
  EXPECT_EQ(settings_.InitialCitadelCredits, -5);
  EXPECT_TRUE(settings_.AllowClaimPlanets);
  EXPECT_TRUE(settings_.AllowDestroyPlanets);
  EXPECT_TRUE(settings_.AllowPhotons);
  EXPECT_FALSE(settings_.AllowMineDisruptors);
  EXPECT_EQ(settings_.MaxFightersToDrop, 44);
  EXPECT_EQ(settings_.TurnsPerDay, 70000 - 65536);
  // Keys missing from an open file give 0, false or empty text, not the built-in value.
  EXPECT_EQ(settings_.InitialPlanetEquipment, 0);
  EXPECT_FALSE(settings_.EnableLogging);
  EXPECT_EQ(settings_.DaysToRun, "");
  EXPECT_FALSE(settings_.RunToday);
  EXPECT_FALSE(settings_.RestockToday);
  EXPECT_EQ(settings_.DroppedFighterMode, 2);
}

// A distinct value for the nth key of the table, of the key's kind.
std::string DistinctValue(const SettingKey& key, int n) {
  // Flags alternate Y and N with n, the fighter mode is always TOLL, and every other key gets n as
  // text, so no two numeric keys share a value.
  if (key.type == SettingType::Flag) return n % 2 ? "Y" : "N";
  if (key.type == SettingType::FighterMode) return "TOLL";
  return std::to_string(n);
}

// Each key is written in table order, starting a new section when the section changes. The
// expected settings come from applying the same texts with ApplySettingValue, compared field by
// field through each key's member pointer. TOLL gives DroppedFighterMode 1, and RacePassword is
// the table's last key.
TEST_F(SettingsLoad, EveryKeyWrittenInTableOrderReadsBackItsOwnLine) {
  IniFile writer;
  ASSERT_TRUE(writer.CreateIni(Path()));
  std::string_view section;
  int n = 0;
  for (const SettingKey& key : kSettingKeys) {
    if (key.section != section) writer.WriteIniSection(section = key.section);
    writer.WriteIniKey(key.key, DistinctValue(key, ++n));
  }
  ASSERT_TRUE(writer.CloseIni());
  ASSERT_TRUE(Load());
  n = 0;
  ModuleSettings expected;
  for (const SettingKey& key : kSettingKeys) {
    ApplySettingValue(expected, key, DistinctValue(key, ++n));
  }
  for (const SettingKey& key : kSettingKeys) {
    std::visit([&](auto member) { EXPECT_EQ(settings_.*member, expected.*member) << key.key; },
               key.field);
  }
  EXPECT_EQ(settings_.DroppedFighterMode, 1);
  EXPECT_EQ(kSettingKeys.back().key, "RacePassword");
}

struct ModeCase {
  const char* value;
  std::uint8_t before;
  std::uint8_t after;
};

// Only a capital first letter counts: D gives 0, T gives 1 and O gives 2. The lowercase and empty
// values leave the mode as it was before the load.
TEST_F(SettingsLoad, DroppedFighterModeByFirstLetterExactly) {
  for (const ModeCase& c : {ModeCase{"DEFENSIVE", 2, 0}, ModeCase{"Defensive", 2, 0},
                            ModeCase{"defensive", 1, 1}, ModeCase{"TOLL", 0, 1},
                            ModeCase{"Offensive", 0, 2}, ModeCase{"", 1, 1}, ModeCase{"X", 0, 0}}) {
    WriteIni(std::string("[ADVANCEMENT]\nDroppedFighterMode=") + c.value + "\n");
    settings_.DroppedFighterMode = c.before;
    Load();
    EXPECT_EQ(settings_.DroppedFighterMode, c.after) << c.value;
  }
}

struct DayCase {
  const char* value;
  int weekday;
  bool before;
  bool after;
};

// Each digit in the list names a weekday on which the flag is set, and spaces around the digits do
// not matter. An empty list or a lowercase r clears the flag, while R keeps a flag that was
// already set.
TEST_F(SettingsLoad, DayListsDecideBothFlags) {
  for (const DayCase& c : {DayCase{"1234567", 3, false, true}, DayCase{"", kFriday, true, false},
                           DayCase{"r", kFriday, true, false}, DayCase{"17", 7, false, true},
                           DayCase{"17", kFriday, true, false}, DayCase{"R", kFriday, true, true},
                           DayCase{" 6 ", kFriday, false, true}}) {
    WriteIni(std::string("[MISCELLANEOUS]\nDaysToRun=") + c.value + "\nDaysToRestock=" + c.value +
             "\n");
    settings_.RunToday = settings_.RestockToday = c.before;
    Load(c.weekday);
    EXPECT_EQ(settings_.RunToday, c.after) << c.value << " on day " << c.weekday;
    EXPECT_EQ(settings_.RestockToday, c.after) << c.value << " on day " << c.weekday;
  }
}

// With the flag clear, R sets it at random, near 1000 of 2000 times under seed 42, which the 850
// to 1150 bounds allow; with the flag already set, R always keeps it.
TEST(DecideDay, RandomDaysOnlyEverSetTheFlagAboutHalfTheTime) {
  Random random(42);
  int set = 0;
  for (int i = 0; i < 2000; ++i)
    set += DecideDay("R", false, 3, random) ? 1 : 0;
  EXPECT_GT(set, 850);
  EXPECT_LT(set, 1150);
  for (int i = 0; i < 100; ++i)
    EXPECT_TRUE(DecideDay("R", true, 3, random));
}

// A missing or all-space password keeps the built-in value, and a longer one is cut to its first 8
// characters.
TEST_F(SettingsLoad, RacePasswordKeepsItsBuiltInWhenMissingOrEmpty) {
  struct Case {
    const char* file;
    const char* password;
  };
  for (const Case& c : {Case{"[MISCELLANEOUS]\nTurnsPerDay=5\n", "71849105"},
                        Case{"[MISCELLANEOUS]\nRacePassword=   \n", "71849105"},
                        Case{"[MISCELLANEOUS]\nRacePassword=Xq12\n", "Xq12"},
                        Case{"[MISCELLANEOUS]\nRacePassword=1234567890AB\n", "12345678"}}) {
    WriteIni(c.file);
    settings_.RacePassword = ModuleSettings{}.RacePassword;
    Load();
    EXPECT_EQ(settings_.RacePassword, c.password) << c.file;
  }
}

// Random bytes, a 10000-character line without a header and a bare key without '=' must all load
// within the widths of PathToTW and DaysToRun. The last file leaves TurnsPerDay at 0.
TEST_F(SettingsLoad, BrokenFilesLoadWithoutCrashing) {
  std::string junk;
  for (int i = 0; i < 20000; ++i)
    junk.push_back(static_cast<char>((i * 131) % 256));
  for (const std::string& file :
       {junk, std::string(10000, 'x'), std::string("[MISCELLANEOUS]\nTurnsPerDay\n")}) {
    WriteIni(file);
    EXPECT_TRUE(Load());
    EXPECT_LE(settings_.PathToTW.size(), 79u);
    EXPECT_LE(settings_.DaysToRun.size(), 7u);
  }
  EXPECT_EQ(settings_.TurnsPerDay, 0);
}

// Each section appears as one unbroken run in the table, in the order listed. FindSettingKey
// matches names with case, so the lowercase name finds nothing, and TurnsPerDay's 16-bit width is
// why 70000 wraps to 4464.
TEST(SettingKeys, TableNamesEverySectionInOneRun) {
  std::vector<std::string_view> seen;
  for (const SettingKey& key : kSettingKeys) {
    if (seen.empty() || seen.back() != key.section) {
      EXPECT_EQ(std::count(seen.begin(), seen.end(), key.section), 0) << key.section;
      seen.push_back(key.section);
    }
  }
  EXPECT_EQ(seen, (std::vector<std::string_view>{"GLOBAL", "PLANETS", "HOME SECTOR", "TERRITORIAL",
                                                 "ATTACK", "ADVANCEMENT", "SHIPS", "LOGGING",
                                                 "MISCELLANEOUS"}));
  EXPECT_EQ(FindSettingKey("TurnsPerDay")->width, 16);
  EXPECT_EQ(FindSettingKey("turnsperday"), nullptr);
}

}  // namespace
}  // namespace kald
