// kaldinst as a program on generated universes: a complete installation, and the refusal when
// an installation is in place.

#include <gtest/gtest.h>

#include <string>

#include "console/colours.h"
#include "kaldinst/generated_host.h"
#include "process/program.h"

namespace kald {
namespace {

// Two runs on one generated universe: the first installs, the second finds KALDRIS.UI and must
// leave every file as it was, apart from the log.
TEST(KaldinstProgram, InstallsAndASecondRunIsRefusedChangingNothing) {
  test::GeneratedHost g(300, 5);
  const test::ProgramRun first = g.Run("kaldinst");
  ASSERT_EQ(first.code, 0) << first.output;
  EXPECT_NE(first.output.find("THE KALDRIS  v2.0.  INSTALLATION UTILITY"), std::string::npos);
  // The console marks lines with a two-byte sequence while the log, checked next, uses the single
  // byte \xAF.
  EXPECT_NE(first.output.find("\xC2\xBB INSTALATION COMPLETE...\n\xC2\xBB Elapsed Time: "),
            std::string::npos);
  EXPECT_NE(test::ReadFileBytes(g.module / "KALDRIS.LOG").find("\xAF BEGINNING INSTALATION..."),
            std::string::npos);

  const auto hostBefore = test::GeneratedHost::Files(g.host);
  auto moduleBefore = test::GeneratedHost::Files(g.module.path());
  const test::ProgramRun second = g.Run("kaldinst");
  // Exit code 1 for the refusal, unlike the 99 of a failed room check.
  EXPECT_EQ(second.code, 1);
  EXPECT_NE(second.output.find("Uninstall file: KALDRIS.UI found.  Use KALDUNIN.EXE to remove\n"
                               "the current installation of THE KALDRIS first.  If it is not\n"
                               "currently installed, then simply delete the uninstall file.\n"),
            std::string::npos)
      << second.output;
  // Every host file is byte for byte as after the first run.
  EXPECT_EQ(test::GeneratedHost::Files(g.host), hostBefore);
  // The log keeps the installation's lines and gains the refused run's.
  auto moduleAfter = test::GeneratedHost::Files(g.module.path());
  const std::string log = moduleAfter["KALDRIS.LOG"];
  // The old log is a prefix of the new one, so the refused run appends instead of starting afresh.
  EXPECT_EQ(log.substr(0, moduleBefore["KALDRIS.LOG"].size()), moduleBefore["KALDRIS.LOG"]);
  EXPECT_NE(log.find("Uninstall file: KALDRIS.UI found."), std::string::npos);
  // With the log set aside, the other module files, the uninstall and state files among them, must
  // be unchanged.
  moduleBefore.erase("KALDRIS.LOG");
  moduleAfter.erase("KALDRIS.LOG");
  EXPECT_EQ(moduleAfter, moduleBefore);
}

// Counts every place `piece` starts, overlapping ones included since each search resumes one past
// the last hit: Count("aaa", "aa") is 2.
std::size_t Count(const std::string& text, const std::string& piece) {
  std::size_t count = 0;
  for (auto at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
    ++count;
  return count;
}

TEST(KaldinstProgram, LogStartsAfreshFramedOnceAndLinesCarryTheirColours) {
  test::GeneratedHost g(300, 5);
  // ANSIInLog on, written into KALDRIS.INI so the program reads it and the log holds colour
  // sequences.
  g.settings.ANSIInLog = true;
  test::WriteSettingsFile(g.module / "KALDRIS.INI", g.settings);
  // An older log the installation must replace.
  test::WriteFileBytes(g.module / "KALDRIS.LOG", "a line of an older run\r\n");
  const test::ProgramRun run = g.Run("kaldinst");
  ASSERT_EQ(run.code, 0) << run.output;
  const std::string log = test::ReadFileBytes(g.module / "KALDRIS.LOG");
  const std::string frame = LightBlue() + SeparatorLine();
  EXPECT_EQ(log.find("older run"), std::string::npos);
  // The log opens with a light-blue frame line followed by yellow.
  EXPECT_EQ(log.find(frame + "\r\n" + Yellow()), 0u);
  EXPECT_EQ(Count(log, frame), 3u);  // one header of two frame lines, one footer
  // The last bytes are the closing frame, light grey and CRLF.
  EXPECT_EQ(log.substr(log.size() - frame.size() - LightGrey().size() - 2),
            frame + LightGrey() + "\r\n");
  for (const std::string& line : {
           White() + "\xAF BEGINNING INSTALATION...\r\n",
           White() + "\xAF INSTALATION COMPLETE...\r\n" + Red() +
               "\xAF Elapsed Time: " + LightRed(),
       })
    EXPECT_NE(log.find(line), std::string::npos) << StripAnsi(line);

  // The refused run keeps that log and frames its own lines after it.
  const test::ProgramRun refused = g.Run("kaldinst");
  EXPECT_EQ(refused.code, 1);
  const std::string after = test::ReadFileBytes(g.module / "KALDRIS.LOG");
  // The refused run keeps the whole installation log as its prefix.
  EXPECT_EQ(after.substr(0, log.size()), log);
  const std::string added = after.substr(log.size());
  // Its own lines open with a new frame and again carry three frame lines.
  EXPECT_EQ(added.find(frame + "\r\n" + Yellow()), 0u);
  EXPECT_EQ(Count(added, frame), 3u);
  // The file name is in light red, then the text switches back to red.
  const std::string file = LightRed() + "KALDRIS.UI" + Red();
  EXPECT_NE(
      added.find(Red() + "Uninstall file: " + file + " found.  Use " + LightRed() + "KALDUNIN.EXE" +
                 Red() + " to remove\r\n" + Red() + "the current installation of " + LightRed() +
                 "THE KALDRIS" + Red() + " first.  If it is not\r\n" + Red() +
                 "currently installed, then simply delete the uninstall file.\r\n"),
      std::string::npos)
      << StripAnsi(added);
}

TEST(KaldinstProgram, WithLoggingOffAnOlderLogIsLeftAlone) {
  test::GeneratedHost g(300, 5);
  // Logging off: the run must neither clear nor append to the old log.
  g.settings.EnableLogging = false;
  test::WriteSettingsFile(g.module / "KALDRIS.INI", g.settings);
  test::WriteFileBytes(g.module / "KALDRIS.LOG", "a line of an older run\r\n");
  ASSERT_EQ(g.Run("kaldinst").code, 0);
  EXPECT_EQ(test::ReadFileBytes(g.module / "KALDRIS.LOG"), "a line of an older run\r\n");
}

TEST(KaldinstProgram, WithoutAnUninstallFileNothingIsInstalled) {
  test::GeneratedHost g(300, 5);
  g.settings.ANSIInLog = true;
  test::WriteSettingsFile(g.module / "KALDRIS.INI", g.settings);
  // A folder of that name cannot be created as the file: no converted sector could ever be
  // given back, so the installer stops before it changes a host record.
  std::filesystem::create_directory(g.module / "KALDRIS.UI");
  const auto hostBefore = test::GeneratedHost::Files(g.host);
  const test::ProgramRun run = g.Run("kaldinst");
  // Exit code 3, distinct from the refusal's 1 and the room check's 99.
  EXPECT_EQ(run.code, 3) << run.output;
  const std::string log = test::ReadFileBytes(g.module / "KALDRIS.LOG");
  EXPECT_NE(log.find(Red() + "\xAF Error Creating Uninstall file " + LightRed() + "KALDRIS.UI" +
                     Red() + ": Is a directory.\r\n" + Red() + "\xAF Nothing was installed.\r\n" +
                     Red() + "Unable to continue...\r\n"),
            std::string::npos)
      << StripAnsi(log);
  // The error comes before the BEGINNING INSTALATION line is ever logged.
  EXPECT_EQ(log.find("BEGINNING INSTALATION..."), std::string::npos);
  EXPECT_EQ(test::GeneratedHost::Files(g.host), hostBefore);
  // No state file is created either.
  EXPECT_FALSE(std::filesystem::exists(g.module / "KALDRIS.DAT"));
}

TEST(KaldinstProgram, SameSeedSameInstallation) {
  // Two universes built from the same arguments, installed without a seed option, must give
  // identical user and planet files.
  test::GeneratedHost a(200, 9);
  test::GeneratedHost b(200, 9);
  ASSERT_EQ(a.Run("kaldinst").code, 0);
  ASSERT_EQ(b.Run("kaldinst").code, 0);
  EXPECT_EQ(a.HostFile("TWUSER.DAT"), b.HostFile("TWUSER.DAT"));
  EXPECT_EQ(a.HostFile("TWPLAN.DAT"), b.HostFile("TWPLAN.DAT"));
  test::GeneratedHost c(200, 9);
  // A /SEED:77 option changes the installation's random choices, so the user file differs.
  ASSERT_EQ(c.Run("kaldinst", {"/SEED:77"}).code, 0);
  EXPECT_NE(c.HostFile("TWUSER.DAT"), a.HostFile("TWUSER.DAT"));
}

}  // namespace
}  // namespace kald
