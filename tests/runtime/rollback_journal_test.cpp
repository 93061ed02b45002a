// The rollback journal: former bytes back, grown files cut back, created files removed, module
// files restored; a torn last entry ignored; what someone else wrote since never overwritten.

#include "runtime/rollback_journal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/temp_dir.h"

namespace kald {
namespace {

namespace fs = std::filesystem;
using test::ReadFileBytes;
using test::TempDir;
using test::WriteFileBytes;

constexpr std::size_t kRecord = 8;

// A host file of 8-byte records written through the journal, as the host store does.
class JournalTest : public testing::Test {
 protected:
  JournalTest() {
    WriteFileBytes(Data(), "AAAAAAAABBBBBBBBCCCCCCCC");
    journal.Start(Journal(), false);
    fd = open(Data().c_str(), O_RDWR);
  }
  ~JournalTest() override {
    if (fd >= 0) close(fd);
  }
  std::string Data() const { return (dir / "TWDATA.DAT").string(); }
  std::string Journal() const { return (dir / "KALDRIS.JNL").string(); }

  void Write(std::size_t record, const std::string& bytes) {
    const std::uint64_t offset = record * kRecord;
    ASSERT_EQ(
        journal.BeforeWrite(Data(), fd, offset,
                            {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}),
        0);
    ASSERT_EQ(pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset)),
              static_cast<ssize_t>(bytes.size()));
  }

  TempDir dir;
  ChangeJournal journal;
  int fd = -1;
};

TEST_F(JournalTest, PutsEverythingBackNewestFirst) {
  Write(1, "11111111");
  Write(1, "22222222");  // the second write of a record keeps its first former bytes
  Write(3, "DDDDDDDD");  // grows the file
  Write(4, "EEEEEEEE");
  const std::string created = (dir / "TWOPENG.DAT").string();
  ASSERT_EQ(journal.BeforeCreate(created), 0);
  WriteFileBytes(created, "");
  const std::string ui = (dir / "KALDRIS.UI").string();
  const std::string dat = (dir / "KALDRIS.DAT").string();
  WriteFileBytes(ui, "  12Old\r\n");
  ASSERT_EQ(journal.BeforeModuleChange(ui), 0);
  WriteFileBytes(ui, "  12Old\r\n  13\r\n");
  ASSERT_EQ(journal.BeforeModuleChange(dat), 0);
  WriteFileBytes(dat, "20\r\n1\r\n");
  journal.Close();

  const RollbackReport report = RollBackJournal(Journal());
  EXPECT_TRUE(report.found);
  EXPECT_TRUE(report.clean());
  EXPECT_EQ(report.recordCount(), 1);
  EXPECT_EQ(ReadFileBytes(Data()), "AAAAAAAABBBBBBBBCCCCCCCC");
  EXPECT_FALSE(fs::exists(created));
  EXPECT_EQ(ReadFileBytes(ui), "  12Old\r\n");
  EXPECT_FALSE(fs::exists(dat));
  EXPECT_FALSE(fs::exists(Journal()));
}

TEST_F(JournalTest, ARunThatChangedNothingLeavesNoJournal) {
  EXPECT_FALSE(journal.HasChanges());
  EXPECT_EQ(journal.Commit(), 0);
  EXPECT_FALSE(fs::exists(Journal()));
  Write(0, "xxxxxxxx");
  EXPECT_EQ(journal.Commit(), 0);
  EXPECT_FALSE(fs::exists(Journal()));
  EXPECT_EQ(ReadFileBytes(Data()).substr(0, 8), "xxxxxxxx");
  EXPECT_FALSE(RollBackJournal(Journal()).found);
}

// A kill in the middle of a journal write: the torn entry's change was never made.
TEST_F(JournalTest, ATornLastEntryIsIgnored) {
  Write(0, "xxxxxxxx");
  Write(2, "zzzzzzzz");
  journal.Close();
  const std::string whole = ReadFileBytes(Journal());
  ASSERT_EQ(pwrite(fd, "CCCCCCCC", kRecord, 2 * kRecord), static_cast<ssize_t>(kRecord));
  for (std::size_t cut : {1, 5, 20}) {
    WriteFileBytes(Journal(), whole.substr(0, whole.size() - cut));
    ASSERT_EQ(pwrite(fd, "xxxxxxxx", kRecord, 0), static_cast<ssize_t>(kRecord));
    const RollbackReport report = RollBackJournal(Journal());
    EXPECT_TRUE(report.torn) << cut;
    EXPECT_TRUE(report.clean()) << cut;
    EXPECT_EQ(ReadFileBytes(Data()), "AAAAAAAABBBBBBBBCCCCCCCC") << cut;
  }
}

// A kill just before a write: the record still holds its former bytes, which is no conflict.
TEST_F(JournalTest, ARecordNeverWrittenIsNoConflict) {
  Write(0, "xxxxxxxx");
  const std::string bytes = "yyyyyyyy";
  ASSERT_EQ(journal.BeforeWrite(Data(), fd, kRecord,
                                {reinterpret_cast<const std::uint8_t*>(bytes.data()), kRecord}),
            0);
  journal.Close();
  const RollbackReport report = RollBackJournal(Journal());
  EXPECT_TRUE(report.clean());
  EXPECT_EQ(ReadFileBytes(Data()), "AAAAAAAABBBBBBBBCCCCCCCC");
}

// The host game ran after the kill: its changes stay, and are reported.
TEST_F(JournalTest, WhatSomeoneElseWroteSinceIsKeptAndReported) {
  Write(0, "xxxxxxxx");
  Write(1, "yyyyyyyy");
  Write(3, "DDDDDDDD");
  journal.Close();
  ASSERT_EQ(pwrite(fd, "hosthost", kRecord, kRecord), static_cast<ssize_t>(kRecord));
  ASSERT_EQ(pwrite(fd, "messages", kRecord, 4 * kRecord), static_cast<ssize_t>(kRecord));

  const RollbackReport report = RollBackJournal(Journal());
  ASSERT_EQ(report.conflicts.size(), 2u);  // newest first
  EXPECT_EQ(report.conflicts[0].file, "TWDATA.DAT");
  EXPECT_EQ(report.conflicts[0].record, -1);  // records added after the former end
  EXPECT_EQ(report.conflicts[1].record, 1);
  EXPECT_EQ(ReadFileBytes(Data()), "AAAAAAAAhosthostCCCCCCCCDDDDDDDDmessages");
  EXPECT_FALSE(fs::exists(Journal()));
}

TEST_F(JournalTest, ARollbackThatCannotWriteKeepsTheJournal) {
  Write(0, "xxxxxxxx");
  journal.Close();
  close(fd);
  fd = -1;
  fs::remove(Data());
  fs::create_directory(Data());  // the host file cannot be opened as a file any more
  const RollbackReport report = RollBackJournal(Journal());
  EXPECT_NE(report.error, 0);
  EXPECT_TRUE(fs::exists(Journal()));
}

}  // namespace
}  // namespace kald
