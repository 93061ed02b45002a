// kaldunin as a program: without KALDRIS.UI the race goes but its sectors keep the race's
// names; a KALDRIS.UI that is there but unusable stops the run before anything is removed, so a
// later run can still restore the sectors; the journal entry is written even when there is
// nothing to remove.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "config/race_identity.h"
#include "kaldinst/generated_host.h"
#include "process/program.h"
#include "runtime/module_file.h"
#include "support/host_fixture.h"

namespace kald {
namespace {

std::string JournalTail(const test::GeneratedHost& g) {
  const std::string journal = g.HostFile("TWOPENG.DAT");
  JournalRecord last;
  std::copy_n(journal.end() - JournalRecord::kSize, JournalRecord::kSize, last.bytes.begin());
  return last.get(JournalRecord::Text);
}

int RaceSectors(const test::GeneratedHost& g) {
  int count = 0;
  for (const SectorRecord& sector : test::RecordsOf<SectorRecord>(g.HostFile("TWSECT.DAT")))
    count += sector.get(SectorRecord::Nebula) == race::kHomeNebula ? 1 : 0;
  return count;
}

// Failure lines are copied to standard error, so it is captured apart.
test::ProgramRun RunKaldunin(const test::GeneratedHost& g) {
  return test::RunBuiltProgramWith(std::string(KALD_BIN_DIR) + "/kaldunin", g.module.path(), {});
}

constexpr const char* kRemovedLine =
    "~E~iTHE KALDRI HIGH COUNCIL~e~i has been removed from this universe...";
const char* const kModuleFiles[] = {"KALDRIS.DAT", "KALDRIS.UI", "FEDSPACE.DAT", "0&9PORTS.DAT",
                                    "MAXHOPS.DAT"};

// The operator puts KALDRIS.UI right; the next run restores every sector and clears up.
test::ProgramRun ExpectRerunFinishes(test::GeneratedHost& g, const std::string& uninstallLines) {
  std::filesystem::remove_all(g.module / "KALDRIS.UI");
  test::WriteFileBytes(g.module / "KALDRIS.UI", uninstallLines);
  const test::ProgramRun rerun = RunKaldunin(g);
  EXPECT_EQ(rerun.code, 0) << rerun.output;
  EXPECT_NE(rerun.output.find("Restoring Sector Information"), std::string::npos);
  EXPECT_EQ(rerun.errors, "");
  EXPECT_EQ(RaceSectors(g), 0);
  EXPECT_EQ(JournalTail(g), kRemovedLine);
  for (const char* file : kModuleFiles)
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(g.module / file))) << file;
  return rerun;
}

TEST(KaldununProgram, WithoutKaldrisUiTheRaceGoesButItsSectorsKeepTheRacesNames) {
  test::GeneratedHost g(300, 4);
  ASSERT_EQ(g.Run("kaldinst").code, 0);
  const int raceSectors = RaceSectors(g);
  ASSERT_GT(raceSectors, 0);
  std::filesystem::remove(g.module / "KALDRIS.UI");

  const test::ProgramRun run = RunKaldunin(g);
  EXPECT_EQ(run.code, 0) << run.output;
  EXPECT_NE(run.output.find("KALDRIS.UI not found, Sector Nebulaes will not be restored.\n"),
            std::string::npos)
      << run.output;
  EXPECT_EQ(run.output.find("Restoring Sector Information"), std::string::npos);
  EXPECT_NE(run.output.find("Deleting Player: Dorav\n"), std::string::npos);
  EXPECT_EQ(RaceSectors(g), raceSectors);
  EXPECT_EQ(JournalTail(g), kRemovedLine);
  EXPECT_EQ(run.errors, "");
  for (const char* file : kModuleFiles)
    EXPECT_FALSE(std::filesystem::exists(g.module / file)) << file;
}

// A KALDRIS.UI that is there but cannot be opened or read whole stops the run before anything is
// removed; once the operator mends it, the next run removes the race and restores every sector.
struct Unusable {
  const char* name;
  void (*damage)(const std::filesystem::path& file);
  const char* failure;  // the report, on the screen and on standard error
};

class UnusableUninstallFile : public testing::TestWithParam<Unusable> {};

TEST_P(UnusableUninstallFile, StopsBeforeAnythingIsRemovedAndCanBeRunAgain) {
  const Unusable& c = GetParam();
  if (std::string_view(c.name) == "ReadFails" &&
      ReadModuleFile("/proc/self/mem").outcome != ReadOutcome::ReadFailed)
    GTEST_SKIP() << "/proc/self/mem does not fail to read here";
  test::GeneratedHost g(300, 4);
  ASSERT_EQ(g.Run("kaldinst").code, 0);
  const std::string uninstallLines = test::ReadFileBytes(g.module / "KALDRIS.UI");
  const auto moduleBefore = test::GeneratedHost::Files(g.module.path());
  const auto hostBefore = test::GeneratedHost::Files(g.host);
  std::filesystem::remove(g.module / "KALDRIS.UI");
  c.damage(g.module / "KALDRIS.UI");

  const test::ProgramRun run = RunKaldunin(g);
  const std::string failure =
      std::string(c.failure) +
      "\xC2\xBB Nothing was removed; fix the file and run KALDUNIN again.\n";
  EXPECT_EQ(run.code, 3) << run.output;
  EXPECT_NE(run.output.find(failure), std::string::npos) << run.output;
  EXPECT_EQ(run.errors, failure);
  EXPECT_EQ(run.output.find("Removing Limpets"), std::string::npos);
  EXPECT_TRUE(test::GeneratedHost::Files(g.host) == hostBefore);
  for (const auto& [name, bytes] : moduleBefore) {
    if (name == "KALDRIS.UI" || name == "KALDRIS.LOG") continue;
    EXPECT_EQ(test::ReadFileBytes(g.module / name), bytes) << name;
  }

  const test::ProgramRun rerun = ExpectRerunFinishes(g, uninstallLines);
  EXPECT_NE(rerun.output.find("Deleting Player: Dorav\n"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnusableUninstallFile,
    testing::Values(
        Unusable{"Folder",
                 [](const std::filesystem::path& f) { std::filesystem::create_directory(f); },
                 "\xC2\xBB Error Opening Uninstall data file KALDRIS.UI: Is a directory.\n"},
        // A FIFO would block an ordinary open until a writer came.
        Unusable{"Fifo",
                 [](const std::filesystem::path& f) { ASSERT_EQ(mkfifo(f.c_str(), 0644), 0); },
                 "\xC2\xBB Error Opening Uninstall data file KALDRIS.UI: Invalid argument.\n"},
        // /proc/self/mem is a regular file whose first bytes cannot be read: a real read error.
        Unusable{"ReadFails",
                 [](const std::filesystem::path& f) {
                   std::filesystem::create_symlink("/proc/self/mem", f);
                 },
                 "\xC2\xBB Error Reading Uninstall data file KALDRIS.UI: Input/output error.\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KaldununProgram, NothingToRemoveStillAnnouncedInTheJournal) {
  test::GeneratedHost g(200, 6);
  test::WriteFileBytes(g.module / "KALDRIS.DAT", "20\r\n7\r\n");
  const std::string usersBefore = g.HostFile("TWUSER.DAT");
  const test::ProgramRun run = g.Run("kaldunin");
  EXPECT_EQ(run.code, 0) << run.output;
  EXPECT_EQ(g.HostFile("TWUSER.DAT"), usersBefore);
  EXPECT_EQ(JournalTail(g),
            "~E~iTHE KALDRI HIGH COUNCIL~e~i has been removed from this universe...");
  EXPECT_NE(
      run.output.find("\xC2\xBB THE KALDRI HIGH COUNCIL has been removed from this universe...\n"
                      "\xC2\xBB Elapsed Time: "),
      std::string::npos);
}

TEST(KaldununProgram, InstallationTitleAndItsOwnFrameAppendedToTheLog) {
  test::GeneratedHost g(300, 4);
  ASSERT_EQ(g.Run("kaldinst").code, 0);
  const std::string installLog = test::ReadFileBytes(g.module / "KALDRIS.LOG");
  const test::ProgramRun run = g.Run("kaldunin");
  ASSERT_EQ(run.code, 0) << run.output;
  EXPECT_NE(run.output.find("THE KALDRIS  v2.0.  INSTALLATION UTILITY"), std::string::npos);
  const std::string log = test::ReadFileBytes(g.module / "KALDRIS.LOG");
  ASSERT_EQ(log.substr(0, installLog.size()), installLog);
  const std::string added = log.substr(installLog.size());
  const std::string frame = SeparatorLine() + "\r\n";
  EXPECT_EQ(added.find(frame), 0u);
  EXPECT_EQ(added.find(frame, frame.size() + 1), frame.size() + 24);  // date - time line
  EXPECT_EQ(added.substr(added.size() - frame.size()), frame);
  EXPECT_NE(added.find("\xAF Removing Limpets from Trader Ships...\r\n"), std::string::npos);
  EXPECT_EQ(added.find("INSTALLATION UTILITY"), std::string::npos);  // the banner is screen only
}

TEST(KaldununProgram, WithoutKaldrisDatEndsWithExitCodeOne) {
  test::GeneratedHost g(200, 6);
  const std::string sectorsBefore = g.HostFile("TWSECT.DAT");
  const test::ProgramRun run = g.Run("kaldunin");
  EXPECT_EQ(run.code, 1);
  EXPECT_NE(run.output.find("Unable to open KALDRIS.DAT.  Unable to continue..."),
            std::string::npos);
  EXPECT_EQ(g.HostFile("TWSECT.DAT"), sectorsBefore);
}

}  // namespace
}  // namespace kald
