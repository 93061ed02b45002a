/*
 * Tests HostStore against directories built by the fixture. The checks cover record reads and
 * writes that keep unchanged bytes, normalising the host directory, loading and clamping the
 * configuration, opening and creating files, and the error report and exit code each failure
 * gives. They also cover the message-slot search and the clock-driven time, date and journal
 * texts. Most tests use the StoreTest fixture's host, store and console, and call Open() before
 * touching records. ExitCodeOf runs a call that would end the program and returns the exit code it
 * chose.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "runtime/calendar.h"
#include "store_test_support.h"

namespace kald::test {
namespace {

using ReadModifyWrite = StoreTest;

TEST_F(ReadModifyWrite, KeepsEveryByteThatWasNotChanged) {
  // Random bytes make any byte the store disturbs show up in the comparison.
  std::mt19937 noise(7);
  UserRecord wild;
  for (auto& byte : wild.bytes)
    byte = static_cast<std::uint8_t>(noise());
  host.Write(3, wild);
  Open();

  UserRecord user;
  store.ReadUser(3, user);
  EXPECT_EQ(user, wild);
  user.set(UserRecord::Turns, 42);
  user.set(UserRecord::Name, "Ann");
  store.WriteUser(3, user);

  UserRecord expected = wild;
  // Turns is a little-endian 16-bit field at bytes 88 and 89, so 42 becomes 42 then 0.
  expected.bytes[88] = 42;
  expected.bytes[89] = 0;
  // The name is stored as a length byte followed by characters, so "Ann" writes 3, 'A', 'n', 'n'.
  // The old bytes beyond the new length stay as they were.
  expected.bytes[0] = 3;
  expected.bytes[1] = 'A';
  expected.bytes[2] = 'n';
  expected.bytes[3] = 'n';
  EXPECT_EQ(host.Read<UserRecord>(3), expected);
  // Writing record 3 leaves the record before it all zero.
  EXPECT_EQ(host.Read<UserRecord>(2), UserRecord{});
}

using Directory = StoreTest;

TEST_F(Directory, WithAndWithoutTrailingSlashOpenTheSameFiles) {
  for (std::string dir : {host.path().string(), host.path().string() + "/"}) {
    store.SetHostDirectory(dir);
    // Both spellings end with exactly one trailing slash, and an empty directory becomes "/".
    EXPECT_EQ(store.Directory(), host.path().string() + "/");
    ASSERT_TRUE(store.OpenConfig());
    EXPECT_EQ(store.MaxSectors(), 30);
  }
  store.SetHostDirectory("");
  EXPECT_EQ(store.Directory(), "/");
}

using Config = StoreTest;

TEST_F(Config, ATodayOfZeroIsRewrittenOnceFromStartDay) {
  GameConfig config = host.Config();
  config.set(GameConfig::Today, 0);
  config.set(GameConfig::StartDay, 77);
  host.WriteConfig(config);
  store.SetHostDirectory(host.Dir());
  ASSERT_TRUE(store.OpenConfig());
  // A stored Today of 0 is taken from StartDay and written back to the file.
  EXPECT_EQ(store.Today(), 77);
  config.set(GameConfig::Today, 77);
  EXPECT_EQ(host.Config(), config);  // every other byte kept
  // The rewrite keeps the configuration at exactly one record's size.
  EXPECT_EQ(std::filesystem::file_size(host.File(HostFile::Config)), GameConfig::kSize);
}

TEST_F(Config, MissingOrShortConfigurationReportsAndFails) {
  // A 100-byte file is shorter than one configuration record, so the read fails with code 100 and
  // the report names the file.
  std::filesystem::resize_file(host.File(HostFile::Config), 100);
  store.SetHostDirectory(host.Dir());
  EXPECT_FALSE(store.OpenConfig());
  EXPECT_EQ(console.Transcript(),
            Report(100, "Disk read error.", "Reading " + host.Dir() + "TWCFIG.DAT"));
  // On failure none of the file's values replace the built-in counts.
  EXPECT_EQ(store.MaxUsers(), 150);  // the defaults stand

  std::filesystem::remove(host.File(HostFile::Config));
  EXPECT_FALSE(store.OpenConfig());
  // The transcript already holds the earlier report, so this only checks that the new one appears
  // somewhere in it.
  EXPECT_NE(console.Transcript().find(
                Report(2, "File not found.", "Opening " + host.Dir() + "TWCFIG.DAT")),
            std::string::npos);
}

TEST_F(Config, WildCountsAreKeptInsideWhatTheModuleCanHold) {
  GameConfig config = host.Config();
  config.set(GameConfig::MaxShips, -5);
  config.set(GameConfig::MaxSectors, 9000);
  host.WriteConfig(config);
  store.SetHostDirectory(host.Dir());
  ASSERT_TRUE(store.OpenConfig());
  // A negative count is raised to 0 and an oversized one is cut to kSectorLimit. Both changes
  // happen only in memory.
  EXPECT_EQ(store.MaxShips(), 0);
  EXPECT_EQ(store.MaxSectors(), HostStore::kSectorLimit);
  EXPECT_EQ(host.Config(), config);  // nothing written back
}

// Each data file's failure to open ends the program with that file's code.
TEST(OpeningFiles, AMissingDataFileReportsItsNameAndExitCode) {
  struct Case {
    HostFile file;
    int exitCode;
  };
  for (Case c : {Case{HostFile::User, 9}, Case{HostFile::Ship, 8}, Case{HostFile::Planet, 5},
                 Case{HostFile::Corp, 2}, Case{HostFile::Port, 6}, Case{HostFile::Sector, 7}}) {
    HostFixture host;
    std::string name(InfoOf(c.file).name);
    SCOPED_TRACE(name);
    std::filesystem::remove(host.File(c.file));
    Console console(Console::Output::None);
    HostStore store(console);
    store.SetHostDirectory(host.Dir());
    ASSERT_TRUE(store.OpenConfig());
    // Each data file ends the program with its own code, for example 9 for users and 7 for
    // sectors.
    EXPECT_EQ(ExitCodeOf([&] { store.OpenHostFiles(); }), c.exitCode);
    // Data-file reports print the context in upper case ("OPENING"), unlike the configuration's
    // "Opening".
    EXPECT_EQ(console.Transcript(),
              "**ERROR** [2] - File not found.\nThis error occurred: OPENING " + host.Dir() + name +
                  "\n");
  }
}

TEST(OpeningFiles, MissingMessageAndJournalFilesAreCreated) {
  // Without message files, opening creates a message file holding one record and an empty journal.
  HostFixture host({.messageFiles = false});
  Console console(Console::Output::None);
  HostStore store(console);
  store.SetHostDirectory(host.Dir());
  ASSERT_TRUE(store.OpenConfig());
  store.OpenHostFiles();
  auto messages = host.Messages();
  ASSERT_EQ(messages.size(), 1u);
  // The created record is addressed to user 1, has empty text, and carries an 8-character date.
  EXPECT_EQ(messages[0].get(MessageRecord::ToUser), 1);
  EXPECT_EQ(messages[0].get(MessageRecord::Text), "");
  EXPECT_EQ(messages[0].get(MessageRecord::Date).size(), 8u);
  EXPECT_EQ(host.RecordCount(HostFile::Journal), 0);
  EXPECT_TRUE(std::filesystem::exists(host.File(HostFile::Journal)));

  store.PostMessage(MakeMessage(4, "first"));
  // The first post lands in record 1, after the created record 0.
  EXPECT_EQ(host.Messages().at(1).get(MessageRecord::Text), "first");
  store.CloseHostFiles();
  store.CloseHostFiles();  // a second close does nothing
  // An empty transcript shows that creating the files and closing twice reported nothing.
  EXPECT_EQ(console.Transcript(), "");
}

class Transfer : public StoreTest {
 protected:
  // Five ships mean the ship file holds records 0 to 5.
  Transfer() : StoreTest({.ships = 5}) {}
};

TEST_F(Transfer, ANegativeRecordNumberIsReportedWithoutTouchingTheFile) {
  Open();
  std::string before = ReadFileBytes(host.File(HostFile::Ship));
  ShipRecord ship;
  // A negative record number exits with code 1 before any file access. The report names the method
  // and the number.
  EXPECT_EQ(ExitCodeOf([&] { store.ReadShip(-1, ship); }), 1);
  EXPECT_EQ(console.Transcript(),
            "**ERROR** \nNegative Record Number passed to ReadShip() - Record #-1\n");
  EXPECT_EQ(ExitCodeOf([&] { store.WriteAlien(-3, MessageRecord{}); }), 1);
  EXPECT_NE(console.Transcript().find("passed to WriteAlien() - Record #-3"), std::string::npos);
  // The ship file is byte-for-byte unchanged after both rejected calls.
  EXPECT_EQ(ReadFileBytes(host.File(HostFile::Ship)), before);
}

TEST_F(Transfer, ReadingPastTheEndIsADiskReadError) {
  Open();
  ShipRecord ship;
  store.ReadShip(5, ship);
  // Record 6 is past the end, so the read fails with the ship file's exit code 8 and the report
  // names the record.
  EXPECT_EQ(ExitCodeOf([&] { store.ReadShip(6, ship); }), 8);
  EXPECT_EQ(console.Transcript(),
            Report(100, "Disk read error.", "READING Record #6, " + host.Dir() + "TWSHIP.DAT"));
}

TEST_F(Transfer, ATruncatedRecordIsADiskReadError) {
  // The file holds records 0 to 2 plus 10 bytes, so record 3 is only partly present and reading it
  // fails.
  host.Resize(HostFile::Sector, 3 * SectorRecord::kSize + 10);
  Open();
  SectorRecord sector;
  EXPECT_EQ(ExitCodeOf([&] { store.ReadSector(3, sector); }), 7);
  EXPECT_NE(console.Transcript().find("READING Record #3, "), std::string::npos);
}

TEST_F(Transfer, WritingBeyondTheEndLeavesNoGap) {
  Open();
  // Record 6 equals the number of records, so writing it appends one record.
  store.WriteShip(6, MakeShip("Next", 1, 2));  // right at the end: the file grows by one
  EXPECT_EQ(host.RecordCount(HostFile::Ship), 7);
  // Record 9 would leave records 7 and 8 missing, so the write fails with a seek error and the
  // file stays at 7 records.
  EXPECT_EQ(ExitCodeOf([&] { store.WriteShip(9, ShipRecord{}); }), 8);
  EXPECT_EQ(console.Transcript(),
            Report(156, "Disk seek error.",
                   "SEEKING During WRITE, Record #9, " + host.Dir() + "TWSHIP.DAT"));
  EXPECT_EQ(host.RecordCount(HostFile::Ship), 7);
}

// MaxShips says 50 but the file ends after record 5. With every ship in use, the search reads
// record 6 and fails.
TEST_F(Transfer, CountsLargerThanTheFileEndCleanly) {
  GameConfig config = host.Config();
  config.set(GameConfig::MaxShips, 50);
  host.WriteConfig(config);
  for (int n = 1; n <= 5; ++n)
    host.PutShip(n, "Busy", 1, 3);
  Open();
  EXPECT_EQ(ExitCodeOf([&] { store.FirstFreeShip(); }), 8);
  EXPECT_NE(console.Transcript().find("READING Record #6, "), std::string::npos);
}

TEST_F(Transfer, OperationsAfterClosingReportFileNotOpen) {
  Open();
  store.CloseHostFiles();
  PlanetRecord planet;
  // After closing, a read reports code 103 and exits with the planet file's code 5.
  EXPECT_EQ(ExitCodeOf([&] { store.ReadPlanet(1, planet); }), 5);
  EXPECT_EQ(console.Transcript(),
            Report(103, "File not open.",
                   "SEEKING During READ, Record #1, " + host.Dir() + "TWPLAN.DAT"));
}

using Messages = StoreTest;

TEST_F(Messages, AnEmptySlotIsReusedButNeverRecordZero) {
  // Record 0 has ToUser 0, which marks an empty slot, but the search never returns it.
  MessageRecord zero = MakeMessage(0, "");
  host.Write(0, zero);
  for (int to : {3, 5, 0, 2})
    host.AppendMessage(MakeMessage(to, "old"));
  Open();
  EXPECT_EQ(store.FindEmptyMessage(), 3);
  store.PostMessage(MakeMessage(7, "new"));
  EXPECT_EQ(host.Messages().at(3).get(MessageRecord::Text), "new");
  // Once the only empty slot is used, the search returns 0 and the next post appends as record 5.
  EXPECT_EQ(store.FindEmptyMessage(), 0);
  store.PostMessage(MakeMessage(8, "appended"));
  EXPECT_EQ(store.MessageFileSize(), 6);
  EXPECT_EQ(host.Messages().at(5).get(MessageRecord::ToUser), 8);
  EXPECT_EQ(host.Messages().at(0), zero);
}

// The search keeps its place through the run but always gives the slot a search from record 1
// would: posts and deletions in a random order, against that plain search over the file.
TEST_F(Messages, TheSlotsUsedAreThoseOfASearchFromTheStart) {
  host.Write(0, MakeMessage(1, ""));
  for (int i = 0; i < 40; ++i)
    host.AppendMessage(MakeMessage(i % 3 == 0 ? 0 : 5, "old"));
  Open();
  std::mt19937 draw(11);
  auto random = [&](std::uint32_t n) { return static_cast<int>(draw() % n); };
  for (int step = 0; step < 300; ++step) {
    // The expected slot is the first record from 1 upward with ToUser 0, or 0 when there is none.
    const std::vector<MessageRecord> file = host.Messages();
    std::int32_t expected = 0;
    for (std::size_t n = 1; n < file.size() && expected == 0; ++n)
      if (file[n].get(MessageRecord::ToUser) == 0) expected = static_cast<std::int32_t>(n);
    // About one step in three empties a random record between 1 and the last one, instead of
    // posting.
    if (random(3) == 0) {
      // The clean-up empties a slot anywhere in the file.
      const auto n =
          static_cast<std::int32_t>(1 + random(static_cast<std::uint32_t>(file.size() - 1)));
      store.WriteAlien(n, MakeMessage(0, ""));
      continue;
    }
    // Each post follows the search, so the file always matches the search's answer.
    ASSERT_EQ(store.FindEmptyMessage(), expected) << "step " << step;
    store.PostMessage(MakeMessage(9, "new"));
  }
}

TEST_F(Messages, AFailedMessageFileReportsWithItsOwnTexts) {
  Open();
  // Removing the message file after opening makes the next search fail. It exits with code 4 and a
  // context naming FindEmptyMessage().
  std::filesystem::remove(host.File(HostFile::Message));
  EXPECT_EQ(ExitCodeOf([&] { store.PostMessage(MakeMessage(1, "x")); }), 4);
  EXPECT_EQ(
      console.Transcript(),
      Report(2, "File not found.", "RESETTING " + host.Dir() + "TWSMF.DAT in FindEmptyMessage()"));
}

class Clocked : public StoreTest {
 protected:
  void SetUp() override {
    GameConfig config = host.Config();
    // The stored day is the day number of 14 March '50 plus 365, which DateText shows as 03/14/50.
    config.set(GameConfig::Today,
               static_cast<std::int16_t>(DateToDayNumber(Date{14, 3, 50}) + 365));
    host.WriteConfig(config);
    // The injected clock fixes the local time at 21:05:07 for every text the store builds.
    store.SetClock([] { return LocalTime{2024, 5, 6, 21, 5, 7, 33}; });
    Open();
  }
};

TEST_F(Clocked, TimeAndDateTextsHaveTheHostsForm) {
  // Hour 21 prints as 09 with PM.
  EXPECT_EQ(store.TimeText(), "09:05:07 PM");
  EXPECT_EQ(store.DateText(), "03/14/50");
  store.SetClock([] { return LocalTime{2024, 5, 6, 0, 0, 9, 0}; });
  // Midnight prints as hour 00 with AM, not 12.
  EXPECT_EQ(store.TimeText(), "00:00:09 AM");
}

TEST_F(StoreTest, DaysOfTheNinetiesAreReadAsAnUnsignedDayCount) {
  GameConfig config = host.Config();
  auto day = static_cast<std::uint16_t>(DateToDayNumber(Date{14, 3, 96}) + 365);
  // The day is above 32767, so the 16-bit field holds a negative number when read as signed.
  ASSERT_GT(day, 32767);
  config.set(GameConfig::Today, static_cast<std::int16_t>(day));
  host.WriteConfig(config);
  Open();
  // The store reads the field as unsigned, so the date still comes out right.
  EXPECT_EQ(store.DateText(), "03/14/96");
}

TEST_F(Clocked, JournalEntriesAreAppendedWithTimeAndDate) {
  store.WriteJournal(std::string(170, 'j'));
  store.WriteJournal("second");
  auto entries = host.JournalEntries();
  ASSERT_EQ(entries.size(), 2u);
  // Journal text is cut to 160 characters.
  EXPECT_EQ(entries[0].get(JournalRecord::Text), std::string(160, 'j'));
  EXPECT_EQ(entries[1].get(JournalRecord::Text), "second");
  // Each entry takes its time from the clock and its date from the configured day.
  EXPECT_EQ(entries[1].get(JournalRecord::Time), "09:05:07 PM");
  EXPECT_EQ(entries[1].get(JournalRecord::Date), "03/14/50");
}

TEST_F(Clocked, AFailedJournalWriteEndsWithCodeOne) {
  store.CloseHostFiles();
  std::filesystem::remove(host.File(HostFile::Journal));
  // Writes to /dev/full fail, so the reopened journal accepts the open but not the write.
  std::filesystem::create_symlink("/dev/full", host.File(HostFile::Journal));
  store.OpenHostFiles();
  // The failed journal write exits with code 1 and reports code 101 for record 1 of the journal
  // file.
  EXPECT_EQ(ExitCodeOf([&] { store.WriteJournal("news"); }), 1);
  EXPECT_EQ(console.Transcript(),
            Report(101, "Disk write error.", "WRITING Record #1, " + host.Dir() + "TWOPENG.DAT"));
}

}  // namespace
}  // namespace kald::test
