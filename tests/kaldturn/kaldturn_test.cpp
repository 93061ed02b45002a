// kaldturn as a program: run on a small universe from a module directory, with its records,
// its lines and colours, and its exit codes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/colours.h"
#include "hoststore/records.h"
#include "support/host_fixture.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

namespace kald {
namespace {

constexpr std::int16_t kToday = 400;

class Kaldturn : public testing::Test {
 protected:
  // HostOptions is static so it can be used in the initialiser list. host_ is built before module_
  // because members are initialised in declaration order.
  Kaldturn() : host_(HostOptions()) {}
  static test::HostSetup HostOptions() {
    test::HostSetup setup;
    setup.today = kToday;
    return setup;
  }

  // The turns value is written as text, so values the field cannot hold, such as 65535, can be
  // tested.
  void WriteIni(bool ansiInLog = false, const std::string& turns = "77") {
    test::WriteFileBytes(
        module_ / "KALDRIS.INI",
        "\r\n[GLOBAL]\r\nPathToTW=" + host_.Dir() +
            "\r\n\r\n[LOGGING]\r\nEnableLogging=Y\r\nANSIInLog=" + (ansiInLog ? "Y" : "N") +
            "\r\n\r\n[MISCELLANEOUS]\r\nTurnsPerDay=" + turns + "\r\n");
  }
  void PutPlayer(int n, const char* name, const char* login, std::int16_t playDay,
                 std::int16_t turns = 3) {
    host_.PutUser(n, name, login, 5);
    UserRecord user = host_.Read<UserRecord>(n);
    user.set(UserRecord::PlayDay, playDay);
    user.set(UserRecord::Turns, turns);
    // Bytes the reset must not touch.
    user.bytes[90] = 0x5A;
    user.set(UserRecord::Experience, 123456);
    host_.Write(n, user);
  }
  // Race players: one who played today, one in the death delay, one long gone; a human and a
  // lower-case look-alike.
  void PutPlayers() {
    // Only records 1, 3 and 5 are expected to reset. "bob" and the lower-case "kaldri4" are left
    // alone, and the trailing spaces of "Velkar One   " do not reach the log.
    PutPlayer(1, "Velkar One   ", "KALDRI1", kToday);
    PutPlayer(2, "Human", "bob", kToday);
    PutPlayer(3, "Velkar Three", "xKALDRI3", kToday + 3);
    PutPlayer(4, "Lookalike", "kaldri4", kToday);
    PutPlayer(5, "Velkar Five", "KALDRI5", 100);
  }
  std::string UserFile() const { return test::ReadFileBytes(host_.File(HostFile::User)); }
  test::ProgramRun Run(const std::vector<std::string>& arguments = {}) {
    return test::RunBuiltProgram(std::string(KALD_BIN_DIR) + "/kaldturn", module_.path(),
                                 arguments);
  }

  test::HostFixture host_;
  test::TempDir module_;
};

TEST_F(Kaldturn, ResetsRacePlayersAndLeavesEveryOtherByte) {
  WriteIni();
  PutPlayers();
  // The expected file starts as the bytes before the run, with only the reset records patched into
  // it.
  std::string expected = UserFile();
  auto expect = [&](int n, std::int16_t turns, std::int16_t playDay) {
    UserRecord user = host_.Read<UserRecord>(n);
    user.set(UserRecord::Turns, turns);
    user.set(UserRecord::PlayDay, playDay);
    // Record n starts at n*kSize bytes. Comparing the whole file therefore also proves that
    // records 0, 2 and 4 and every other byte are untouched.
    expected.replace(static_cast<std::size_t>(n) * UserRecord::kSize, UserRecord::kSize,
                     reinterpret_cast<const char*>(user.data()), UserRecord::kSize);
  };
  // Players 1 and 5 get a play day of 399 whether they had 400 or 100. Player 3's play day is
  // ahead of today (a death delay), so it keeps 403.
  expect(1, 77, kToday - 1);
  expect(3, 77, kToday + 3);
  expect(5, 77, kToday - 1);

  const test::ProgramRun run = Run();
  EXPECT_EQ(run.code, 0) << run.output;
  EXPECT_EQ(UserFile(), expected);

  const std::string log = test::ReadFileBytes(module_ / "KALDRIS.LOG");
  // Log lines end in CRLF, and each line starts with a single \xAF byte.
  const std::string body =
      "\xAF Resetting KALDRI Players Turns...\r\n"
      "  \xAF Velkar One's turns left have been reset to 77 for today;\r\n"
      "    Last on was also set to 1 day ago, (399)...\r\n"
      "  \xAF Velkar Three's turns left have been reset to 77 for today;\r\n"
      "    Player suffered Death Delay, Last on was NOT changed...\r\n"
      "  \xAF Velkar Five's turns left have been reset to 77 for today;\r\n"
      "    Last on was also set to 1 day ago, (399)...\r\n"
      "\xAF Done...\r\n"
      "\xAF Elapsed Time: ";
  EXPECT_NE(log.find(body), std::string::npos) << log;
  EXPECT_NE(run.output.find("THE KALDRIS  v2.0."), std::string::npos);
  EXPECT_EQ(run.output.find("INSTALLATION UTILITY"), std::string::npos);
}

TEST_F(Kaldturn, LinesCarryTheirColours) {
  // With ANSIInLog=Y the log keeps the colour sequences. Each expected fragment is searched for
  // whole, and StripAnsi keeps the failure message readable.
  WriteIni(true);
  PutPlayer(1, "Velkar", "KALDRI1", kToday);
  PutPlayer(2, "Delayed", "KALDRI2", kToday + 1);
  ASSERT_EQ(Run().code, 0);
  const std::string log = test::ReadFileBytes(module_ / "KALDRIS.LOG");
  for (const std::string& line : {
           Green() + "\xAF Resetting KALDRI Players Turns...\r\n",
           Green() + "  \xAF " + LightCyan() + "Velkar" + Green() +
               "'s turns left have been reset to " + Yellow() + "77" + Green() + " for today;\r\n",
           Green() + "    Last on was also set to " + Yellow() + "1 " + Green() + "day ago, (" +
               Yellow() + "399" + Green() + ")...\r\n",
           Green() + "    Player suffered Death Delay, Last on was NOT changed...\r\n",
           Green() + "\xAF Done...\r\n",
           Red() + "\xAF Elapsed Time: " + LightRed(),
       })
    EXPECT_NE(log.find(line), std::string::npos) << StripAnsi(line);
}

TEST_F(Kaldturn, RunningTwiceGivesTheRecordsOfOneRun) {
  WriteIni();
  PutPlayers();
  ASSERT_EQ(Run().code, 0);
  const std::string once = UserFile();
  // A second run writes the same turns and play days again, so the user file comes out byte for
  // byte as after one run.
  ASSERT_EQ(Run().code, 0);
  EXPECT_EQ(UserFile(), once);
}

TEST_F(Kaldturn, WithoutRacePlayersOnlyTheHeadingsAndTheTime) {
  WriteIni();
  // With only a human player the file is untouched, and the log holds only the headings and the
  // elapsed time.
  PutPlayer(1, "Human", "bob", kToday);
  const std::string before = UserFile();
  const test::ProgramRun run = Run();
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(UserFile(), before);
  const std::string log = test::ReadFileBytes(module_ / "KALDRIS.LOG");
  EXPECT_NE(
      log.find("\xAF Resetting KALDRI Players Turns...\r\n\xAF Done...\r\n\xAF Elapsed Time: "),
      std::string::npos)
      << log;
}

TEST_F(Kaldturn, TurnsAboveTheFieldStopAtItsLimit) {
  WriteIni(false, "65535");
  PutPlayer(1, "Velkar", "KALDRI1", kToday);
  const test::ProgramRun run = Run();
  ASSERT_EQ(run.code, 0);
  // 65535 does not fit the signed 16-bit field, so it stops at 32767. The screen reports the
  // clamped value, not the configured one.
  EXPECT_EQ(host_.Read<UserRecord>(1).get(UserRecord::Turns), 32767);
  EXPECT_NE(run.output.find("reset to 32767 for today;"), std::string::npos);
}

TEST_F(Kaldturn, UnreadableParameterFileEndsWithItsLineAndCodeZero) {
  WriteIni();
  PutPlayers();
  const std::string before = UserFile();
  // A missing parameter file ends the run with that single line and code 0, before the user file
  // or the log is touched.
  const test::ProgramRun run = Run({"@missing.txt"});
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(run.output, "Error opening parameter file: missing.txt.\n");
  EXPECT_EQ(UserFile(), before);
  EXPECT_FALSE(std::filesystem::exists(module_ / "KALDRIS.LOG"));
}

TEST_F(Kaldturn, ReadableParametersAndSeedChangeNothing) {
  WriteIni();
  PutPlayers();
  test::WriteFileBytes(module_ / "params.txt", "node:1\r\npath:x\n");
  ASSERT_EQ(Run().code, 0);
  const std::string once = UserFile();
  // PutPlayers rewrites all five records to their starting state, so the second run starts from
  // the same data as the first.
  PutPlayers();
  ASSERT_EQ(Run({"@params.txt", "/SEED:9", "-k"}).code, 0);
  EXPECT_EQ(UserFile(), once);
}

TEST_F(Kaldturn, InvalidHostDayWritesNothing) {
  WriteIni();
  PutPlayers();
  const std::string before = UserFile();
  // Today and the start day are set alike for each value, so the start day cannot stand in for an
  // invalid day. Each value must end with code 1 and no write.
  for (std::int16_t day : {std::int16_t{0}, std::int16_t{-5}, std::int16_t{-32768}}) {
    GameConfig config = host_.Config();
    config.set(GameConfig::Today, day);
    config.set(GameConfig::StartDay, day);
    host_.WriteConfig(config);
    const test::ProgramRun run = Run();
    EXPECT_EQ(run.code, 1) << day;
    EXPECT_NE(run.output.find("is not valid.  Unable to continue..."), std::string::npos);
    EXPECT_EQ(UserFile(), before) << day;
  }
}

TEST_F(Kaldturn, StartUpFailuresEndWithCodeOne) {
  PutPlayers();
  const std::string before = UserFile();
  // Broken settings file: no host directory, so no host configuration.
  std::string junk;
  // 5000 patterned bytes give no usable PathToTW setting, so the host configuration cannot be
  // found.
  for (int i = 0; i < 5000; ++i)
    junk.push_back(static_cast<char>((i * 37) % 256));
  test::WriteFileBytes(module_ / "KALDRIS.INI", junk);
  EXPECT_EQ(Run().code, 1);
  // Host configuration missing.
  WriteIni();
  std::filesystem::remove(host_.File(HostFile::Config));
  EXPECT_EQ(Run().code, 1);
  EXPECT_EQ(UserFile(), before);
}

TEST_F(Kaldturn, FailingUserFileEndsWithItsCode) {
  WriteIni();
  PutPlayers();
  // Fewer records than MaxUsers: reading past the end fails.
  host_.Resize(HostFile::User, 3 * UserRecord::kSize + 10);
  const test::ProgramRun run = Run();
  EXPECT_EQ(run.code, 9) << run.output;
  const std::string log = test::ReadFileBytes(module_ / "KALDRIS.LOG");
  // Even on failure the log ends with a complete CRLF-terminated line.
  EXPECT_EQ(log.substr(log.size() - 2), "\r\n");
  // The players reset before the failure are put back: the run changes all or nothing.
  EXPECT_NE(run.output.find("The run was rolled back: 1 record of TWUSER.DAT put back."),
            std::string::npos)
      << run.output;
  EXPECT_EQ(host_.Read<UserRecord>(1).get(UserRecord::PlayDay), kToday);
  // After the rollback the journal is removed, so a later status run does not report an unfinished
  // run.
  EXPECT_FALSE(std::filesystem::exists(module_ / "KALDRIS.JNL"));
}

}  // namespace
}  // namespace kald
