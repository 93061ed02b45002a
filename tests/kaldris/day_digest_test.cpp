// Thirty days of the race, installed by kaldinst, on generated universes with large message,
// planet, ship and user files, played by the built programs; the digests of every host file,
// the module's files, the log and the programs' output (time texts masked) must equal the ones
// recorded in data/day_digests.txt. A change meant to alter what a day does updates that file:
//   KALD_RECORD_DIGESTS=1 test_kaldris --gtest_filter='DayDigests*'

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "config/module_settings.h"
#include "console/console.h"
#include "hoststore/host_files.h"
#include "hoststore/host_store.h"
#include "support/program_run.h"
#include "support/settings_file.h"
#include "support/temp_dir.h"
#include "universe.h"

namespace kald::test {
namespace {

namespace fs = std::filesystem;

constexpr int kDays = 30;
const fs::path kDigestFile = fs::path(KALD_SOURCE_DIR) / "tests/kaldris/data/day_digests.txt";

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The wall clock's "hh:mm:ss AM" texts and the elapsed times vary from run to run.
std::string WithoutClock(std::string bytes) {
  for (std::size_t i = 0; i + 11 <= bytes.size(); ++i) {
    const char* t = bytes.data() + i;
    if (IsDigit(t[0]) && IsDigit(t[1]) && t[2] == ':' && IsDigit(t[3]) && IsDigit(t[4]) &&
        t[5] == ':' && IsDigit(t[6]) && IsDigit(t[7]) && t[8] == ' ' &&
        (t[9] == 'A' || t[9] == 'P') && t[10] == 'M') {
      bytes.replace(i, 11, 11, '*');
    }
  }
  const std::string elapsed = "Elapsed Time: ";
  for (std::size_t at = bytes.find(elapsed); at != std::string::npos;
       at = bytes.find(elapsed, at + 1)) {
    std::size_t end = bytes.find_first_of("\r\n", at);
    bytes.erase(at + elapsed.size(), end == std::string::npos ? end : end - at - elapsed.size());
  }
  return bytes;
}

std::string Digest(const std::string& bytes) {
  std::uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : bytes) {
    hash = (hash ^ c) * 1099511628211ull;
  }
  std::ostringstream text;
  text << std::hex << hash;
  return text.str();
}

void NextHostDay(const fs::path& hostDir) {
  Console console(Console::Output::None);
  HostStore store(console);
  store.SetHostDirectory(hostDir.string() + "/");
  ASSERT_TRUE(store.OpenConfig());
  store.Config().set(GameConfig::Today, static_cast<std::int16_t>(store.Today() + 1));
  store.WriteConfig();
}

// Name -> digest of everything a month of play leaves behind.
std::map<std::string, std::string> PlayMonth(std::uint64_t seed) {
  TempDir root;
  const fs::path hostDir = root.path() / "host";
  const fs::path moduleDir = root.path() / "module";
  fs::create_directories(moduleDir);
  tools::Universe universe = tools::GenerateUniverse({1000, seed});
  tools::GrowUniverse(universe, {.users = 2000, .ships = 2000, .planets = 2000, .messages = 20000},
                      seed);
  tools::WriteUniverse(universe, hostDir);

  ModuleSettings settings;
  settings.PathToTW = hostDir.string() + "/";
  settings.DaysToRun = "1234567";
  settings.DaysToRestock = "1234567";
  settings.EnableSound = false;
  settings.PlanetCreationOdds = 50;
  settings.TurnsPerDay = 250;
  WriteSettingsFile(moduleDir / "KALDRIS.INI", settings);
  WriteFileBytes(moduleDir / "MAXHOPS.DAT", "255\r\n");

  std::string output;
  ProgramRun install =
      RunBuiltProgram(KALD_BIN_DIR "/kaldinst", moduleDir, {"/SEED:" + std::to_string(seed)});
  EXPECT_EQ(install.code, 0) << install.output;
  output += install.output;
  for (int day = 1; day <= kDays; ++day) {
    ProgramRun run = RunBuiltProgram(KALD_BIN_DIR "/kaldris", moduleDir,
                                     {"/SEED:" + std::to_string(seed * 1000 + day)});
    EXPECT_EQ(run.code, 0) << "day " << day << "\n" << run.output;
    output += run.output;
    NextHostDay(hostDir);
  }

  std::map<std::string, std::string> digests;
  for (const auto& info : kHostFiles) {
    std::string name(info.name);
    digests[name] = Digest(WithoutClock(ReadFileBytes(hostDir / name)));
  }
  for (const char* name : {"KALDRIS.LOG", "KALDRIS.UI", "KALDRIS.DAT", "FEDSPACE.DAT",
                           "0&9PORTS.DAT", "MAXHOPS.DAT"}) {
    digests[name] = Digest(WithoutClock(ReadFileBytes(moduleDir / name)));
  }
  EXPECT_NE(output.find("begins his rounds"), std::string::npos);
  digests["output"] = Digest(WithoutClock(output));
  return digests;
}

// "seed name digest" lines.
std::map<std::string, std::string> RecordedDigests() {
  std::map<std::string, std::string> recorded;
  std::ifstream in(kDigestFile);
  std::string seed, name, digest;
  while (in >> seed >> name >> digest) {
    recorded[seed + " " + name] = digest;
  }
  return recorded;
}

TEST(DayDigests, AMonthOnLargeFilesGivesTheRecordedFilesAndOutput) {
  const bool record = std::getenv("KALD_RECORD_DIGESTS") != nullptr;
  std::map<std::string, std::string> recorded = RecordedDigests();
  std::ostringstream lines;
  for (std::uint64_t seed : {1, 2}) {
    for (const auto& [name, digest] : PlayMonth(seed)) {
      const std::string key = std::to_string(seed) + " " + name;
      lines << key << " " << digest << "\n";
      if (!record) {
        EXPECT_EQ(digest, recorded[key]) << key;
      }
    }
  }
  if (record) std::ofstream(kDigestFile) << lines.str();
}

}  // namespace
}  // namespace kald::test
