// Module files that are not plain files: a symbolic link to a file outside the module folder, a
// link to nothing, or a FIFO stands under a module file's name. Whatever the program makes of
// it, it ends (no hang, no crash) and nothing it writes lands outside the module folder.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "safety/safety_support.h"
#include "support/temp_dir.h"

namespace kald {
namespace {

constexpr std::chrono::seconds kHangLimit{10};
const std::string kSentinel = "a file outside the module folder; it must stay as it is\r\n";

enum class Kind { Link, DanglingLink, Fifo };

struct Plant {
  std::string program;
  std::string file;
  Kind kind;
};

std::string KindName(Kind kind) {
  switch (kind) {
    case Kind::Link:
      return "Link";
    case Kind::DanglingLink:
      return "DanglingLink";
    case Kind::Fifo:
      return "Fifo";
  }
  return "";
}

void PrintTo(const Plant& plant, std::ostream* out) {
  *out << plant.program << " " << plant.file << " " << KindName(plant.kind);
}

// The files each program reads or writes (KALDRIS.INI, read by all, comes as a FIFO only: a
// linked KALDRIS.INI is an operator's choice and must keep working).
std::vector<Plant> Plants() {
  const std::vector<std::pair<std::string, std::vector<std::string>>> files = {
      {"kaldinst",
       {"KALDRIS.DAT", "KALDRIS.UI", "FEDSPACE.DAT", "0&9PORTS.DAT", "MAXHOPS.DAT", "KALDRIS.LOG",
        "KALDRIS.LCK"}},
      {"kaldris",
       {"KALDRIS.LOG", "KALDRIS.UI", "FEDSPACE.DAT", "0&9PORTS.DAT", "MAXHOPS.DAT", "KALDRIS.DAT",
        "KALDRIS.LCK"}},
      {"kaldunin",
       {"KALDRIS.UI", "KALDRIS.DAT", "KALDRIS.LOG", "FEDSPACE.DAT", "0&9PORTS.DAT", "MAXHOPS.DAT",
        "KALDRIS.LCK"}},
      {"kaldturn", {"KALDRIS.LOG", "KALDRIS.LCK"}},
  };
  std::vector<Plant> plants;
  for (const auto& [program, names] : files) {
    for (const std::string& name : names)
      for (Kind kind : {Kind::Link, Kind::DanglingLink, Kind::Fifo})
        plants.push_back({program, name, kind});
    plants.push_back({program, "KALDRIS.INI", Kind::Fifo});
  }
  return plants;
}

class LinksAndFifos : public testing::TestWithParam<Plant> {
 protected:
  // One universe for the whole suite, fresh and installed, put back before every case.
  static void SetUpTestSuite() {
    universe_ = new test::SafetyUniverse(100, 3);
    fresh_ = new test::FileTree(universe_->Snapshot());
    ASSERT_EQ(universe_->Run("kaldinst", {"/SEED:3"}).code, 0);
    installed_ = new test::FileTree(universe_->Snapshot());
  }
  static void TearDownTestSuite() {
    delete installed_;
    delete fresh_;
    delete universe_;
  }

  static test::ProgramRun RunWithLimit(const std::string& program) {
    test::ProgramRunOptions options;
    options.input = test::kMaxHopsAnswer;
    options.environment = test::SanitizerEnvironment();
    options.timeout = kHangLimit;
    return test::RunBuiltProgramWith(test::ProgramPath(program), universe_->module, options);
  }

  // Every entry of a folder with the bytes of the regular files.
  static std::map<std::string, std::string> Entries(const std::filesystem::path& dir) {
    std::map<std::string, std::string> entries;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
      entries[entry.path().filename().string()] =
          entry.is_regular_file() ? test::ReadFileBytes(entry.path()) : "(not a file)";
    return entries;
  }

  static test::SafetyUniverse* universe_;
  static test::FileTree* fresh_;
  static test::FileTree* installed_;
};

test::SafetyUniverse* LinksAndFifos::universe_ = nullptr;
test::FileTree* LinksAndFifos::fresh_ = nullptr;
test::FileTree* LinksAndFifos::installed_ = nullptr;

TEST_P(LinksAndFifos, ProgramEndsAndWritesNothingOutside) {
  const Plant& plant = GetParam();
  test::SafetyUniverse& u = *universe_;
  u.Restore(plant.program == "kaldinst" ? *fresh_ : *installed_);
  test::TempDir outside;
  const std::filesystem::path target = outside / plant.file;
  const std::filesystem::path name = u.module / plant.file;
  std::filesystem::remove(name);
  switch (plant.kind) {
    case Kind::Link:
      test::WriteFileBytes(target, kSentinel);
      std::filesystem::create_symlink(target, name);
      break;
    case Kind::DanglingLink:
      std::filesystem::create_symlink(target, name);
      break;
    case Kind::Fifo:
      ASSERT_EQ(mkfifo(name.c_str(), 0600), 0);
      break;
  }
  const auto outsideBefore = Entries(outside.path());

  const test::ProgramRun run = RunWithLimit(plant.program);
  EXPECT_FALSE(run.timedOut) << "still running after " << kHangLimit.count() << " s";
  EXPECT_EQ(run.signal, 0);
  EXPECT_EQ(Entries(outside.path()), outsideBefore) << "a write went through the link";
}

INSTANTIATE_TEST_SUITE_P(ModuleFiles, LinksAndFifos, testing::ValuesIn(Plants()),
                         [](const testing::TestParamInfo<Plant>& info) {
                           std::string name = info.param.program + "_" + info.param.file + "_" +
                                              KindName(info.param.kind);
                           std::replace_if(
                               name.begin(), name.end(),
                               [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); },
                               '_');
                           return name;
                         });

// An operator may keep KALDRIS.INI elsewhere and link it in: it is read through the link.
TEST(LinkedSettings, KaldrisIniIsReadThroughALink) {
  test::SafetyUniverse u(100, 3);
  test::TempDir outside;
  std::filesystem::rename(u.module / "KALDRIS.INI", outside / "KALDRIS.INI");
  std::filesystem::create_symlink(outside / "KALDRIS.INI", u.module / "KALDRIS.INI");
  const std::string settings = test::ReadFileBytes(outside / "KALDRIS.INI");

  const test::ProgramRun run = u.Run("kaldinst", {"/SEED:3"});
  EXPECT_EQ(run.code, 0) << run.output;
  EXPECT_EQ(test::RaceCorporations(u.host), 1);
  EXPECT_EQ(test::ReadFileBytes(outside / "KALDRIS.INI"), settings);
  EXPECT_EQ(u.Run("kaldris", {"/SEED:4"}).code, 0);
}

}  // namespace
}  // namespace kald
