/*
 * Checks DeletePlayerMessages on the fixture's message file. Each record after record 0 that is
 * addressed to the user is blanked in place. Each one is announced on the console by a header line
 * and its text without colour markers. Other records and the file length stay as they are, and
 * nothing is shown when nothing matches. A blanked slot is taken by the next message, and an
 * attached log keeps the colours the console lines drop.
 */
#include "reporting/message_cleanup.h"
#include "console/colours.h"
#include "console/run_log.h"
#include "report_fixture.h"
#include "reporting/reports.h"

namespace kald::test {
namespace {

using MessageCleanup = ReportTest;

TEST_F(MessageCleanup, ClearsTheUsersSlotsInPlaceAndShowsEach) {
  MessageRecord zero = MakeMessage(kRacePlayer, "record 0 is no slot");
  // Record 0 is addressed to the same user yet must survive, because deletion starts at record 1.
  host.Write(0, zero);
  host.AppendMessage(MakeMessage(kRacePlayer, "~Ghello ~cthere", -3));
  const MessageRecord other = MakeMessage(2, "~Gfor Ann");
  host.AppendMessage(other);
  host.AppendMessage(MakeMessage(kRacePlayer, "bye~", 7));

  DeletePlayerMessages(store, console, kRacePlayer);

  std::vector<MessageRecord> all = host.Messages();
  ASSERT_EQ(all.size(), 4u);  // the file keeps its length
  EXPECT_EQ(all[0], zero);
  EXPECT_EQ(all[2], other);
  for (int r : {1, 3}) {
    SCOPED_TRACE(r);
    EXPECT_EQ(all[r].get(MessageRecord::ToUser), 0);
    EXPECT_EQ(all[r].get(MessageRecord::FromCode), 0);
    EXPECT_EQ(all[r].get(MessageRecord::Text), "");
    EXPECT_EQ(all[r].get(MessageRecord::Time), "");
    EXPECT_EQ(all[r].get(MessageRecord::Date), "");
  }

  // Each header shows the record's own date and time, not the fixed clock's. The texts lose their
  // "~" colour markers, including the trailing "~" of "bye~".
  const std::vector<std::string> expected = {
      "  \xAF Message To [1] From [-3], Dated [01/01/96] at [12:00:00 PM] Deleted...",
      "hello there",
      "  \xAF Message To [1] From [7], Dated [01/01/96] at [12:00:00 PM] Deleted...",
      "bye",
  };
  EXPECT_EQ(ShownLines(), expected);
}

TEST_F(MessageCleanup, QuietWhenThereIsNothingToDelete) {
  const struct {
    const char* name;
    int recordCount;  // records in TWSMF.DAT
    int toUser;       // of the records after record 0
  } cases[] = {
      {"empty file", 0, 0},
      {"only record 0", 1, 0},
      {"no message to the user", 3, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    host.Resize(HostFile::Message, 0);
    for (int r = 0; r < c.recordCount; ++r) {
      // Record 0 goes to the user in every case, so only the records after it decide whether
      // anything is deleted.
      host.AppendMessage(MakeMessage(r == 0 ? kRacePlayer : c.toUser, "~Gtext"));
    }
    const std::vector<MessageRecord> before = host.Messages();

    DeletePlayerMessages(store, console, kRacePlayer);

    EXPECT_EQ(host.Messages(), before);
    EXPECT_TRUE(console.Transcript().empty());
  }
}

TEST_F(MessageCleanup, ClearedSlotIsReusedByTheNextMessage) {
  host.AppendMessage(MakeMessage(2, "stays"));
  host.AppendMessage(MakeMessage(kRacePlayer, "goes"));
  DeletePlayerMessages(store, console, kRacePlayer);
  SendPlayerMessage(store, 0, 2, "new");
  std::vector<MessageRecord> all = host.Messages();
  ASSERT_EQ(all.size(), 3u);
  // Index 2, freed by the deletion, is reused instead of a record being appended, so the file
  // stays at three records.
  EXPECT_EQ(all[2].get(MessageRecord::Text), "new");
}

TEST_F(MessageCleanup, LinesCarryTheirColoursIntoTheLog) {
  RunLog log;
  ASSERT_TRUE(log.Open((host.path() / "KALDRIS.LOG").string(), true, true, "03/14/96", "21:05"));
  console.AttachLog(&log);
  host.AppendMessage(MakeMessage(kRacePlayer, "~Ghi", 4));
  // Posts a message to user 2 and shows its green progress line, so the log holds that line as
  // well as the deletion lines.
  ReportMineDamage(context, 2, 10, 5, currentPlayer, 1);

  DeletePlayerMessages(store, console, kRacePlayer);
  // Detached before Close, so no later console output goes to a closed log.
  console.AttachLog(nullptr);
  log.Close();

  const std::string logged = ReadFileBytes(host.path() / "KALDRIS.LOG");
  EXPECT_NE(logged.find(Green() + "      \xAF Sending Damage Message to Mine Owner... \r\n"),
            std::string::npos);
  EXPECT_NE(logged.find(Red() + "  \xAF Message To [" + LightRed() + "1" + Red() + "] From [" +
                        LightRed() + "4" + Red() + "], Dated [" + LightRed() + "01/01/96" + Red() +
                        "] at [" + LightRed() + "12:00:00 PM" + Red() + "] Deleted...\r\n" +
                        LightGreen() + "hi\r\n"),
            std::string::npos);
}

}  // namespace
}  // namespace kald::test
