// kaldunin as a program: without a usable KALDRIS.UI the race goes but its sectors keep the
// race's names; the journal entry is written even when there is nothing to remove.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "config/program.h"
#include "config/race_identity.h"
#include "kaldinst/generated_host.h"

namespace kald {
namespace {

std::string JournalTail(const test::GeneratedHost& g) {
  const std::string journal = g.HostFile("TWOPENG.DAT");
  JournalRecord last;
  std::copy_n(journal.end() - JournalRecord::kSize, JournalRecord::kSize, last.bytes.begin());
  return last.get(JournalRecord::Text);
}

int RaceSectors(const test::GeneratedHost& g) {
  const std::string sectors = g.HostFile("TWSECT.DAT");
  int count = 0;
  for (std::size_t at = 0; at + SectorRecord::kSize <= sectors.size(); at += SectorRecord::kSize) {
    SectorRecord sector;
    std::copy_n(sectors.begin() + static_cast<std::ptrdiff_t>(at), SectorRecord::kSize,
                sector.bytes.begin());
    count += sector.get(SectorRecord::Nebula) == race::kHomeNebula ? 1 : 0;
  }
  return count;
}

struct Missing {
  const char* name;
  void (*damage)(const std::filesystem::path& file);
  const char* lines;
};

class UnusableUninstallFile : public testing::TestWithParam<Missing> {};

TEST_P(UnusableUninstallFile, RaceRemovedSectorsKeepTheRacesNames) {
  test::GeneratedHost g(300, 4);
  ASSERT_EQ(g.Run("kaldinst").code, 0);
  const int raceSectors = RaceSectors(g);
  ASSERT_GT(raceSectors, 0);
  GetParam().damage(g.module / "KALDRIS.UI");

  const test::ProgramRun run = g.Run("kaldunin");
  EXPECT_EQ(run.code, 0) << run.output;
  EXPECT_NE(run.output.find(GetParam().lines), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("Restoring Sector Information"), std::string::npos);
  EXPECT_NE(run.output.find("Deleting Player: Dorav\n"), std::string::npos);
  EXPECT_EQ(RaceSectors(g), raceSectors);
  EXPECT_EQ(JournalTail(g),
            "~E~iTHE KALDRI HIGH COUNCIL~e~i has been removed from this universe...");
  EXPECT_FALSE(std::filesystem::exists(g.module / "KALDRIS.DAT"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnusableUninstallFile,
    testing::Values(Missing{"missing",
                            [](const std::filesystem::path& f) { std::filesystem::remove(f); },
                            "KALDRIS.UI not found, Sector Nebulaes will not be restored.\n"},
                    Missing{"a folder",
                            [](const std::filesystem::path& f) {
                              std::filesystem::remove(f);
                              std::filesystem::create_directory(f);
                            },
                            "\xC2\xBB Error Opening Uninstall data file KALDRIS.UI.\n"
                            "\xC2\xBB Sector Nebulaes will not be restored.\n"}),
    [](const auto& info) { return info.param.name[0] == 'm' ? "Missing" : "Folder"; });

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
