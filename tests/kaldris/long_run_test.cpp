// Many days of the race on generated universes (500 and 5,000 sectors, several seeds), then the
// invariants a long game must keep; and a seeded run is repeatable. The number of days and
// seeds can be lowered for slow builds: KALD_LONG_RUN_DAYS, KALD_LONG_RUN_SEEDS.

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <regex>
#include <set>
#include <sstream>

#include "console/console.h"
#include "hoststore/host_files.h"
#include "hoststore/host_store.h"
#include "program_run.h"
#include "support/race_fixture.h"
#include "support/settings_file.h"
#include "support/temp_dir.h"
#include "universe.h"

namespace kald::test {
namespace {

namespace fs = std::filesystem;

// Gives the variable's integer value only when it parses to a positive number. Unset, empty, zero,
// negative or non-numeric text (atoi gives 0) all yield the fallback, so KALD_LONG_RUN_DAYS=0
// cannot switch the run off.
int FromEnvironment(const char* name, int fallback) {
  const char* text = std::getenv(name);
  return text != nullptr && std::atoi(text) > 0 ? std::atoi(text) : fallback;
}

// homeSector stays 0 until MakeUniverse copies in the home the race was installed with.
struct Universe {
  fs::path hostDir;
  fs::path moduleDir;
  int homeSector = 0;
};

// An open store on a host directory, for setting up and checking.
class Store {
 public:
  // The config is opened before the host files, and the destructor closes the host files again.
  // Each Store in this file lives in a scope that ends before the next program run.
  explicit Store(const fs::path& dir) : store_(console_) {
    store_.SetHostDirectory(dir.string() + "/");
    store_.OpenConfig();
    store_.OpenHostFiles();
  }
  ~Store() { store_.CloseHostFiles(); }
  // Lets callers write store->ReadSector(...), while get() hands the same HostStore to functions
  // that take a reference.
  HostStore* operator->() { return &store_; }
  HostStore& get() { return store_; }

 private:
  Console console_{Console::Output::None};
  HostStore store_;
};

// The home sector: the first sector past the middle that is no FedSpace and has warps; race
// space is its warps outside FedSpace.
Universe MakeUniverse(const fs::path& root, int sectors, std::uint64_t seed) {
  // homeSector is left at 0 here. Only the module directory is created; WriteUniverse is given the
  // host directory.
  Universe u{root / "host", root / "module"};
  fs::create_directories(u.moduleDir);
  tools::WriteUniverse(tools::GenerateUniverse({sectors, seed}), u.hostDir);
  Store store(u.hostDir);
  // The race takes the corporation that FirstFreeCorp reports, with four players.
  RaceSetup race{.corp = store->FirstFreeCorp(), .players = 4, .firstUser = 0, .firstShip = 0};
  SectorRecord sector;
  // Searches from the middle up to the last sector inclusive, so 500 sectors start at 250. The
  // loop leaves `sector` holding the chosen home's record, and the warp loop below relies on that.
  // If nothing qualifies, homeSector keeps RaceSetup's default and `sector` holds the last sector
  // read.
  for (int s = sectors / 2; s <= sectors; ++s) {
    store->ReadSector(s, sector);
    if (!store->IsFedSpace(s) && WarpCount(sector) > 0) {
      race.homeSector = s;
      break;
    }
  }
  // Warp slots run 1 to 6. A value of 0 or less is no warp, and warps into FedSpace are left out
  // of race space.
  for (int k = 1; k <= 6; ++k) {
    int w = sector.Warp(k);
    if (w > 0 && !store->IsFedSpace(w)) race.raceSpace.push_back(w);
  }
  InstallRace(store.get(), race, u.moduleDir);
  u.homeSector = race.homeSector;

  ModuleSettings settings;
  settings.PathToTW = u.hostDir.string() + "/";
  settings.DaysToRun = "1234567";
  settings.DaysToRestock = "1234567";
  settings.EnableSound = false;
  settings.PlanetCreationOdds = 50;
  settings.TurnsPerDay = 250;  // ten hunting warps a day at the 15 turns of the best class
  WriteSettingsFile(u.moduleDir / "KALDRIS.INI", settings);
  WriteFileBytes(u.moduleDir / "MAXHOPS.DAT", "255\r\n");
  return u;
}

// Moves GameConfig::Today on by one, so each kaldris run in PlayDays sees a new day rather than
// the same one again.
void NextHostDay(const fs::path& hostDir) {
  Store store(hostDir);
  store->Config().set(GameConfig::Today,
                      static_cast<std::int16_t>(store->Config().get(GameConfig::Today) + 1));
  store->WriteConfig();
}

// Runs the days; the transcript of every day, without the elapsed times.
std::string PlayDays(const Universe& u, int days, std::uint64_t seed) {
  std::string transcript;
  for (int day = 1; day <= days; ++day) {
    // Each day gets its own seed: seed 2 on day 7 runs with /SEED:2007. The seeds stay distinct
    // across days and seeds while days stay below 1000.
    ProgramResult result =
        RunKaldrisProgram(u.moduleDir, {"/SEED:" + std::to_string(seed * 1000 + day)});
    // A failed day is reported, but the remaining days still run.
    EXPECT_EQ(result.exitCode, 0) << "day " << day;
    // In ECMAScript syntax '.' stops at a line terminator, so only the rest of each elapsed-time
    // line is removed.
    transcript += std::regex_replace(result.transcript, std::regex("Elapsed Time: .*"), "");
    NextHostDay(u.hostDir);
  }
  return transcript;
}

// Accepts 0 to maxUsers, -11 to -60, -1 and -2. With 2000 users, 1999 and -11 pass, while -3, -10
// and 2001 fail.
bool SaneOwner(int code, int maxUsers) {
  return (code >= 0 && code <= maxUsers) || (code <= -11 && code >= -60) || code == -1 ||
         code == -2;
}

// Compares against the sizes taken before play. The message and journal files may only grow and
// must stay a whole number of records; every other file must keep its exact size. It then
// range-checks users, ships, planets and sector owners, and finally walks race space.
void CheckInvariants(const Universe& u, const std::map<HostFile, std::uintmax_t>& sizes) {
  for (auto [file, size] : sizes) {
    std::uintmax_t now = fs::file_size(u.hostDir / std::string(InfoOf(file).name));
    if (file == HostFile::Message || file == HostFile::Journal) {
      EXPECT_GE(now, size) << InfoOf(file).name;
      // With record size R, a file that ends in a partly written record leaves a remainder and
      // fails here.
      EXPECT_EQ(now % InfoOf(file).recordSize, 0u) << InfoOf(file).name;
    } else {
      EXPECT_EQ(now, size) << InfoOf(file).name;
    }
  }
  Store store(u.hostDir);
  const int sectors = store->MaxSectors();
  const int users = store->MaxUsers();
  for (int n = 1; n <= users; ++n) {
    UserRecord user;
    store->ReadUser(n, user);
    EXPECT_GE(user.get(UserRecord::Sector), 0);
    EXPECT_LE(user.get(UserRecord::Sector), sectors);
    EXPECT_GE(user.get(UserRecord::Ship), 0);
    EXPECT_LE(user.get(UserRecord::Ship), store->MaxShips());
  }
  for (int n = 1; n <= store->MaxShips(); ++n) {
    ShipRecord ship;
    store->ReadShip(n, ship);
    // Records not in use hold no live ship, so their fields are not checked.
    if (!ShipInUse(ship)) continue;
    EXPECT_LE(ship.get(ShipRecord::Sector), sectors) << "ship " << n;
    EXPECT_LT(ship.get(ShipRecord::Class), 20) << "ship " << n;
    EXPECT_TRUE(SaneOwner(ship.get(ShipRecord::Owner), users)) << "ship " << n;
  }
  for (int n = 1; n <= store->MaxPlanets(); ++n) {
    PlanetRecord planet;
    store->ReadPlanet(n, planet);
    if (!PlanetInUse(planet)) continue;
    EXPECT_LE(planet.get(PlanetRecord::Sector), sectors) << "planet " << n;
    EXPECT_LE(planet.get(PlanetRecord::Type), 6) << "planet " << n;
    EXPECT_LE(planet.get(PlanetRecord::Citadel), 7) << "planet " << n;
    EXPECT_TRUE(SaneOwner(planet.get(PlanetRecord::Owner), users)) << "planet " << n;
  }
  // Race space: every sector of the home nebula can be reached from home through race space.
  std::set<int> raceSpace;
  // Sized sectors + 1 so that the index equals the sector number; index 0 is never read.
  std::vector<SectorRecord> all(sectors + 1);
  for (int s = 1; s <= sectors; ++s) {
    store->ReadSector(s, all[s]);
    EXPECT_TRUE(SaneOwner(all[s].get(SectorRecord::FighterOwner), users)) << "sector " << s;
    EXPECT_TRUE(SaneOwner(all[s].get(SectorRecord::MineOwner), users)) << "sector " << s;
    // Race space is every sector whose nebula is named "Morhavel Nebulae".
    if (all[s].get(SectorRecord::Nebula) == "Morhavel Nebulae") raceSpace.insert(s);
  }
  // The walk starts at home, so the final equality also requires the home sector itself to carry
  // the nebula name.
  std::set<int> reached{u.homeSector};
  std::deque<int> queue{u.homeSector};
  while (!queue.empty()) {
    int s = queue.front();
    queue.pop_front();
    for (int k = 1; k <= 6; ++k) {
      int w = all[s].Warp(k);
      // Only warps into race space are followed, so all[w] is always in range. insert().second is
      // true only the first time a sector is reached, so each sector is queued once.
      if (raceSpace.count(w) != 0 && reached.insert(w).second) queue.push_back(w);
    }
  }
  // The walk only reaches race-space sectors, so equality means every nebula sector is connected
  // to home through race space.
  EXPECT_EQ(reached, raceSpace);
}

// Taken right after setup and before any day is played, as the baseline for CheckInvariants.
std::map<HostFile, std::uintmax_t> FileSizes(const fs::path& hostDir) {
  std::map<HostFile, std::uintmax_t> sizes;
  for (HostFile file :
       {HostFile::Config, HostFile::User, HostFile::Ship, HostFile::Planet, HostFile::Sector,
        HostFile::Port, HostFile::Corp, HostFile::Message, HostFile::Journal}) {
    sizes[file] = fs::file_size(hostDir / std::string(InfoOf(file).name));
  }
  return sizes;
}

// The parameter is the number of sectors in the generated universe.
class LongRun : public ::testing::TestWithParam<int> {};

TEST_P(LongRun, KeepsTheUniverseSound) {
  const int days = FromEnvironment("KALD_LONG_RUN_DAYS", 60);
  const int seeds = FromEnvironment("KALD_LONG_RUN_SEEDS", 2);
  for (int seed = 1; seed <= seeds; ++seed) {
    TempDir root;
    Universe u = MakeUniverse(root.path(), GetParam(), seed);
    auto sizes = FileSizes(u.hostDir);
    std::string transcript = PlayDays(u, days, seed);
    EXPECT_NE(transcript.find("begins his rounds"), std::string::npos);
    CheckInvariants(u, sizes);
    // HasFailure counts every failure so far in this test, so once a seed fails the remaining
    // seeds are skipped.
    if (HasFailure()) break;
  }
}

// Runs the whole check once at 500 sectors and once at 5,000.
INSTANTIATE_TEST_SUITE_P(Sectors, LongRun, ::testing::Values(500, 5000));

// The wall clock's time texts (in message and journal records and texts, in the log) and the
// elapsed time differ from run to run; everything else must be the same byte for byte.
std::string WithoutClock(const std::string& bytes) {
  // Elapsed times are cut up to a carriage return, and clock texts are removed entirely rather
  // than masked, since only equality between two runs matters here.
  std::string text = std::regex_replace(bytes, std::regex("Elapsed Time: [^\r]*"), "");
  return std::regex_replace(text, std::regex("[0-9][0-9]:[0-9][0-9]:[0-9][0-9] [AP]M"), "");
}

TEST(SeededRun, GivesTheSameHostFilesAndLogTwice) {
  // Capped at five days, whatever the variable says: unset gives 5, and 3 gives 3.
  const int days = std::min(FromEnvironment("KALD_LONG_RUN_DAYS", 60), 5);
  std::vector<std::map<std::string, std::string>> outcomes;
  for (int run = 0; run < 2; ++run) {
    TempDir root;
    // Both runs use universe seed 7 and the same day seeds, so the only differences left should be
    // clock texts.
    Universe u = MakeUniverse(root.path(), 500, 7);
    PlayDays(u, days, 7);
    std::map<std::string, std::string> files;
    for (const auto& info : kHostFiles) {
      files[std::string(info.name)] =
          WithoutClock(ReadFileBytes(u.hostDir / std::string(info.name)));
    }
    files["KALDRIS.LOG"] = WithoutClock(ReadFileBytes(u.moduleDir / "KALDRIS.LOG"));
    // KALDRIS.UI is compared raw, with no clock masking.
    files["KALDRIS.UI"] = ReadFileBytes(u.moduleDir / "KALDRIS.UI");
    outcomes.push_back(files);
  }
  for (const auto& [name, bytes] : outcomes[0]) {
    // Both maps are built from the same names, so at(name) finds every key.
    EXPECT_TRUE(bytes == outcomes[1].at(name)) << name;
  }
  // Makes sure the equality is not met merely by two empty logs.
  EXPECT_FALSE(outcomes[0].at("KALDRIS.LOG").empty());
}

}  // namespace
}  // namespace kald::test
