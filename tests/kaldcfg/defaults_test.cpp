// kaldcfg --defaults: KALDRIS.INI with every key at the editor's starting values, written
// without a terminal and never over anything already at that name; and examples/KALDRIS.INI,
// which is that file with a placeholder PathToTW.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "config/settings_loader.h"
#include "console/console.h"
#include "runtime/random.h"
#include "settings_file.h"
#include "settings_file_lines.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

namespace kald {
namespace {

namespace fs = std::filesystem;

using test::ReadFileBytes;
using test::StartingValuesFileLines;
using test::TempDir;

// Discards every notice, since the file is read back with no screen to show notices on.
class NoNotices : public SettingsNotices {
 public:
  void ShowBusy(const SettingsNotice&) override {}
  void HideBusy() override {}
  void ShowTimed(const SettingsNotice&) override {}
};

// Runs the built kaldcfg with --defaults in dir and allows it 20 seconds; the result carries its
// exit code, standard output and standard error.
test::ProgramRun RunDefaults(const fs::path& dir) {
  test::ProgramRunOptions options;
  options.arguments = {"--defaults"};
  options.timeout = std::chrono::seconds(20);
  return test::RunBuiltProgramWith(std::string(KALD_BIN_DIR) + "/kaldcfg", dir, options);
}

// Puts CR LF after every line, the last included, which is how the written file must end.
std::string CrLfText(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines)
    text += line + "\r\n";
  return text;
}

// Every name in the folder with what it is: file contents, a link's target, or a folder.
std::map<std::string, std::string> Listing(const fs::path& dir) {
  std::map<std::string, std::string> listing;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    // Links are tested first and listed by their target text without being followed, so a link to
    // nothing is listed too, and a target file is listed only under its own name.
    if (entry.is_symlink()) {
      listing[name] = "link to " + fs::read_symlink(entry.path()).string();
    } else if (entry.is_directory()) {
      listing[name] = "folder";
    } else {
      listing[name] = ReadFileBytes(entry.path());
    }
  }
  return listing;
}

// The file must match the starting-values lines byte for byte.
TEST(KaldcfgDefaults, WritesEveryKeyAtTheEditorsStartingValues) {
  TempDir dir;
  const test::ProgramRun run = RunDefaults(dir.path());
  ASSERT_EQ(run.code, 0) << run.errors;
  EXPECT_EQ(run.errors, "");
  EXPECT_NE(run.output.find("KALDRIS.INI written"), std::string::npos) << run.output;
  EXPECT_EQ(ReadFileBytes(dir / "KALDRIS.INI"), CrLfText(StartingValuesFileLines()));

  // The editor reads every value back: none stays at what it held before.
  EditorValues read;
  // Every value is first set to a marker, so a key the reader skipped would still hold "not read"
  // or -7 and fail the comparison.
  for (std::size_t i = 0; i < kSettingKeys.size(); ++i)
    read.At(i) = {"not read", -7};
  NoNotices notices;
  ASSERT_TRUE(ReadSettings(read, notices, (dir / "KALDRIS.INI").string()));
  const EditorValues starting;
  for (std::size_t i = 0; i < kSettingKeys.size(); ++i) {
    SCOPED_TRACE(kSettingKeys[i].key);
    if (kSettingKeys[i].type == SettingType::Number) {
      EXPECT_EQ(read.At(i).number, starting.At(i).number);
    } else if (kSettingKeys[i].type == SettingType::FighterMode) {
      EXPECT_EQ(read.At(i).text.substr(0, 1), starting.At(i).text);  // the word's first letter
    } else {
      EXPECT_EQ(read.At(i).text, starting.At(i).text);
    }
  }

  // And the programs' loader takes it as a complete file.
  ModuleSettings loaded;
  Console console(Console::Output::None);
  Random random(1);
  // The loader must accept the file as complete; the checks below sample values of several kinds,
  // among them the empty PathToTW and a DaysToRun listing all seven days.
  ASSERT_TRUE(LoadModuleSettings(loaded, console, random, 6, (dir / "KALDRIS.INI").string()));
  EXPECT_EQ(loaded.PathToTW, "");
  EXPECT_EQ(loaded.TurnsPerDay, 250);
  EXPECT_EQ(loaded.InitialPlanetFuelOre, 1000000);
  EXPECT_TRUE(loaded.EnableLogging);
  EXPECT_FALSE(loaded.AllowDestroyPlanets);
  EXPECT_EQ(loaded.DroppedFighterMode, 2);  // offensive
  EXPECT_EQ(loaded.DaysToRun, "1234567");
  // Compared with a default-constructed ModuleSettings, so the test holds whatever that default
  // is.
  EXPECT_EQ(loaded.RacePassword, ModuleSettings{}.RacePassword);
}

// Each case puts something at KALDRIS.INI; the run must then exit with 1, print nothing to
// standard output, print one line to standard error, and leave every name in the folder as it was.
TEST(KaldcfgDefaults, NeverReplacesAnythingAtTheName) {
  struct Case {
    const char* name;
    void (*make)(const fs::path& dir);
  };
  // The link to nothing must still count as taken: a check that followed links would find no file
  // there.
  const Case cases[] = {
      {"a file", [](const fs::path& dir) { test::WriteFileBytes(dir / "KALDRIS.INI", "old\r\n"); }},
      {"a link to nothing",
       [](const fs::path& dir) { fs::create_symlink("elsewhere.ini", dir / "KALDRIS.INI"); }},
      {"a link to a file",
       [](const fs::path& dir) {
         test::WriteFileBytes(dir / "other.ini", "other\r\n");
         fs::create_symlink("other.ini", dir / "KALDRIS.INI");
       }},
      {"a folder", [](const fs::path& dir) { fs::create_directory(dir / "KALDRIS.INI"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    c.make(dir.path());
    // Taken before the run so that any name created, removed or changed by kaldcfg shows up in the
    // comparison.
    const auto before = Listing(dir.path());
    const test::ProgramRun run = RunDefaults(dir.path());
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.output, "");
    EXPECT_NE(run.errors.find("KALDRIS.INI already exists"), std::string::npos) << run.errors;
    EXPECT_EQ(run.errors.find('\n'), run.errors.size() - 1) << run.errors;  // one line
    EXPECT_EQ(Listing(dir.path()), before);
  }

  // A second run over the first one's file.
  TempDir dir;
  // The first run into an empty folder must succeed; the second must refuse even though the file
  // is kaldcfg's own.
  ASSERT_EQ(RunDefaults(dir.path()).code, 0);
  const auto first = Listing(dir.path());
  EXPECT_EQ(RunDefaults(dir.path()).code, 1);
  EXPECT_EQ(Listing(dir.path()), first);
}

TEST(KaldcfgDefaults, TheExampleFileIsTheDefaultsWithAPlaceholderPath) {
  TempDir dir;
  ASSERT_EQ(RunDefaults(dir.path()).code, 0);
  std::string expected = ReadFileBytes(dir / "KALDRIS.INI");
  // The search includes the CR LF before the key, so it matches the whole PathToTW line and not
  // some longer key ending in those letters.
  const std::string emptyPath = "\r\nPathToTW=\r\n";
  const std::size_t at = expected.find(emptyPath);
  ASSERT_NE(at, std::string::npos);
  expected.replace(at, emptyPath.size(), "\r\nPathToTW=/srv/bbs/doors/tw/\r\n");
  EXPECT_EQ(ReadFileBytes(fs::path(KALD_SOURCE_DIR) / "examples" / "KALDRIS.INI"), expected);
}

}  // namespace
}  // namespace kald
