// kaldris from start-up to exit code on a small universe.

#include <gtest/gtest.h>

#include "kaldris/daily_driver.h"
#include "program_run.h"
#include "support/host_fixture.h"
#include "support/race_fixture.h"
#include "support/settings_file.h"
#include "support/temp_dir.h"

namespace kald::test {
namespace {

// Builds a small host with special sectors 2, 3 and 4 and one installed race player. Settings are
// written only inside Run(), so a test can change them first.
class KaldrisProgram : public ::testing::Test {
 protected:
  KaldrisProgram()
      : host(HostSetup{.specialSector1 = 2, .specialSector2 = 3, .specialSector3 = 4}) {
    InstallRace(host, RaceSetup{.players = 1}, dir.path());
    settings.PathToTW = host.Dir();
    settings.DaysToRun = "1234567";
    settings.DaysToRestock = "1234567";
    settings.EnableSound = false;
    settings.AllowFighterMineDrop = false;
    WriteFileBytes(dir.path() / "MAXHOPS.DAT", " 45\r\n");
  }
  // Writes KALDRIS.INI on every call, so a settings change between two Run calls takes effect. The
  // seed is fixed at 5.
  ProgramResult Run() {
    WriteSettingsFile(dir.path() / "KALDRIS.INI", settings);
    return RunKaldrisProgram(dir.path(), {"/SEED:5"});
  }

  HostFixture host;
  TempDir dir;
  ModuleSettings settings;
};

TEST_F(KaldrisProgram, RunsTheDayAndEndsWithTheElapsedTime) {
  ProgramResult result = Run();
  EXPECT_EQ(result.exitCode, 0);
  const std::string& t = result.transcript;
  for (const char* line :
       {"Checking Day... ", "Reading Sector data for course plotting...",
        "Restocking THE KALDRI HIGH COUNCIL's Planets...",
        "Kaldri1 begins his rounds with 100 turns...", "Finished... ", " milliseconds..."}) {
    EXPECT_NE(t.find(line), std::string::npos) << line;
  }
  // The elapsed time comes after the "Finished" line.
  EXPECT_LT(t.find("Finished... "), t.find("Elapsed Time: "));
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "FEDSPACE.DAT"));
  EXPECT_NE(ReadFileBytes(dir.path() / "KALDRIS.LOG").find("Finished... "), std::string::npos);
}

// An empty day list means no day matches. The day ends with exit code 0, and the user file stays
// unchanged byte for byte.
TEST_F(KaldrisProgram, EmptyDayListNeverRuns) {
  settings.DaysToRun = "";
  std::string users = ReadFileBytes(host.File(HostFile::User));
  ProgramResult result = Run();
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_NE(result.transcript.find("Today is not the day to run...\n"), std::string::npos);
  EXPECT_NE(result.transcript.find("Elapsed Time: "), std::string::npos);
  EXPECT_EQ(result.transcript.find("Finished"), std::string::npos);
  EXPECT_EQ(ReadFileBytes(host.File(HostFile::User)), users);
}

TEST_F(KaldrisProgram, MissingRaceStateEndsWithCodeOne) {
  std::filesystem::remove(dir.path() / "KALDRIS.DAT");
  EXPECT_EQ(Run().exitCode, 1);
}

TEST_F(KaldrisProgram, HomeSectorOutsideTheUniverseEndsWithCodeOne) {
  // Once the day list is empty the same module files end with 0, which shows that the day check
  // comes before the home-sector check.
  WriteFileBytes(dir.path() / "KALDRIS.DAT", "31\r\n1\r\n");
  ProgramResult result = Run();
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.transcript.find("is not a sector of this universe"), std::string::npos);
  settings.DaysToRun = "";
  result = Run();
  EXPECT_EQ(result.exitCode, 0) << "a day without a run ends normally";
  EXPECT_NE(result.transcript.find("Today is not the day to run..."), std::string::npos);
}

// A changed universe (other special sectors) makes the lanes be built again; a lane that cannot
// be found then stops the run.
TEST_F(KaldrisProgram, UnreachableSpecialSectorEndsWithCode99) {
  // Changing the lane files away from the fixture's special sectors forces the lanes to be built
  // again. Sector 3 then has no warps, 2 warps only to 1, and 4 only to 5. The run stops with 99
  // before the day check.
  WriteFileBytes(dir.path() / "FEDSPACE.DAT", "");
  WriteFileBytes(dir.path() / "0&9PORTS.DAT", "   7\r\n   8\r\n   9\r\n");
  host.SetWarps(3, {});
  host.SetWarps(2, {1});
  host.SetWarps(4, {5});
  ProgramResult result = Run();
  EXPECT_EQ(result.exitCode, 99);
  EXPECT_NE(result.transcript.find("Unable to continue..."), std::string::npos);
  EXPECT_EQ(result.transcript.find("Checking Day"), std::string::npos);
}

TEST_F(KaldrisProgram, NoRacePlayerIsNoFailure) {
  // The login holds the marker only in small letters, so no race player is found. The run still
  // finishes with 0 and no rounds.
  host.PutUser(1, "Somebody", "kaldri in small letters", 20, 1, 1);
  ProgramResult result = Run();
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.transcript.find("begins his rounds"), std::string::npos);
  EXPECT_NE(result.transcript.find("Finished... "), std::string::npos);
}

TEST(RacePlayer, IsRecognisedByTheMarkerInCapitals) {
  // The marker must appear in capitals but may sit anywhere in the login; lower case, mixed case
  // and an empty login are all rejected.
  for (auto [login, race] : {std::pair{"KALDRI1", true},
                             {"xxKALDRIyy", true},
                             {"kaldri1", false},
                             {"Kaldri", false},
                             {"", false}}) {
    UserRecord user = MakeUser("N", login, 1);
    EXPECT_EQ(IsRacePlayer(user), race) << login;
  }
}

}  // namespace
}  // namespace kald::test
