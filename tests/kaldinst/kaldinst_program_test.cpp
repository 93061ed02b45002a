// kaldinst as a program on generated universes: a complete installation, and the refusal when
// an installation is in place.

#include <gtest/gtest.h>

#include <string>

#include "kaldinst/generated_host.h"

namespace kald {
namespace {

TEST(KaldinstProgram, InstallsAndASecondRunIsRefusedChangingNothing) {
  test::GeneratedHost g(300, 5);
  const test::ProgramRun first = g.Run("kaldinst");
  ASSERT_EQ(first.code, 0) << first.output;
  EXPECT_NE(first.output.find("THE KALDRIS  v2.0.  INSTALLATION UTILITY"), std::string::npos);
  EXPECT_NE(first.output.find("\xC2\xBB INSTALATION COMPLETE...\n\xC2\xBB Elapsed Time: "),
            std::string::npos);
  EXPECT_NE(test::ReadFileBytes(g.module / "KALDRIS.LOG").find("\xAF BEGINNING INSTALATION..."),
            std::string::npos);

  const auto hostBefore = test::GeneratedHost::Files(g.host);
  auto moduleBefore = test::GeneratedHost::Files(g.module.path());
  const test::ProgramRun second = g.Run("kaldinst");
  EXPECT_EQ(second.code, 1);
  EXPECT_NE(second.output.find("Uninstall file: KALDRIS.UI found.  Use KALDUNIN.EXE to remove\n"
                               "the current installation of THE KALDRIS first.  If it is not\n"
                               "currently installed, then simply delete the uninstall file.\n"),
            std::string::npos)
      << second.output;
  EXPECT_EQ(test::GeneratedHost::Files(g.host), hostBefore);
  // The log keeps the installation's lines and gains the refused run's.
  auto moduleAfter = test::GeneratedHost::Files(g.module.path());
  const std::string log = moduleAfter["KALDRIS.LOG"];
  EXPECT_EQ(log.substr(0, moduleBefore["KALDRIS.LOG"].size()), moduleBefore["KALDRIS.LOG"]);
  EXPECT_NE(log.find("Uninstall file: KALDRIS.UI found."), std::string::npos);
  moduleBefore.erase("KALDRIS.LOG");
  moduleAfter.erase("KALDRIS.LOG");
  EXPECT_EQ(moduleAfter, moduleBefore);
}

TEST(KaldinstProgram, SameSeedSameInstallation) {
  test::GeneratedHost a(200, 9);
  test::GeneratedHost b(200, 9);
  ASSERT_EQ(a.Run("kaldinst").code, 0);
  ASSERT_EQ(b.Run("kaldinst").code, 0);
  EXPECT_EQ(a.HostFile("TWUSER.DAT"), b.HostFile("TWUSER.DAT"));
  EXPECT_EQ(a.HostFile("TWPLAN.DAT"), b.HostFile("TWPLAN.DAT"));
  test::GeneratedHost c(200, 9);
  ASSERT_EQ(c.Run("kaldinst", {"/SEED:77"}).code, 0);
  EXPECT_NE(c.HostFile("TWUSER.DAT"), a.HostFile("TWUSER.DAT"));
}

}  // namespace
}  // namespace kald
