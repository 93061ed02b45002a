/*
 * Checks how a report picks its recipients from an owner code and where it writes their messages,
 * on the ReportTest fixture plus users 3 to 7, whose last PutUser argument is the corporation the
 * cases name. A positive code sends to that user. A code such as -13 reaches the members of
 * corporation 3 in user order. Codes 0, -10 and -5, and a corporation without members, reach
 * nobody. Owner codes 0, -13 and -20 also make the report reread the race player from disk,
 * dropping unsaved changes; a positive code leaves the working record as it is.
 */
#include "report_fixture.h"
#include "reporting/reports.h"

namespace kald::test {
namespace {

class Delivery : public ReportTest {
 protected:
  Delivery() {
    host.PutUser(3, "Cara", "cara", 7, 0, 3);
    host.PutUser(4, "Dov", "dov", 7, 0, 4);
    host.PutUser(5, "Eli", "eli", 7, 0, 3);
    host.PutUser(6, "Fay", "fay", 7, 0, 1);
    host.PutUser(7, "Gus", "gus", 7, 0, 3);
  }

  // Takes the ToUser of each posted record and skips zero, so empty slots are not counted as
  // recipients.
  std::vector<int> Recipients() const {
    std::vector<int> users;
    for (const MessageRecord& m : PostedMessages()) {
      if (m.get(MessageRecord::ToUser) != 0) users.push_back(m.get(MessageRecord::ToUser));
    }
    return users;
  }
};

TEST_F(Delivery, OwnerCodeChoosesTheRecipients) {
  const struct {
    std::int16_t ownerCode;
    std::vector<int> recipients;
  } cases[] = {
      {2, {2}},                      // a user
      {-13, {3, 5, 7}},              // corporation 3, in user order
      {-14, {4}},       {-11, {6}},  // corporation 1, never user 11
      {-20, {}},                     // a corporation without members
      {0, {}},                       // nobody
      {-10, {}},                     // names no corporation, so not the players without one
      {-5, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ownerCode);
    // Cuts the message file back to one record, so each case starts with record 0 only.
    host.Resize(HostFile::Message, MessageRecord::kSize);
    ReportFighterDamage(context, c.ownerCode, 10, 500, currentPlayer, 1);
    EXPECT_EQ(Recipients(), c.recipients);
    for (const MessageRecord& m : PostedMessages()) {
      // Fighter damage messages carry sender code -2 whoever receives them.
      EXPECT_EQ(m.get(MessageRecord::FromCode), -2);
    }
  }
}

TEST_F(Delivery, CorporationMessagesFillEmptySlotsFromRecordOne) {
  host.AppendMessage(MakeMessage(8, "kept one"));
  host.AppendMessage(MakeMessage(0, ""));  // an empty slot
  host.AppendMessage(MakeMessage(8, "kept two"));
  const MessageRecord recordZero = host.Read<MessageRecord>(0);
  ASSERT_EQ(recordZero.get(MessageRecord::ToUser), 0);

  ReportMinesDisrupted(context, -13, 3, 10, currentPlayer);

  std::vector<MessageRecord> all = host.Messages();
  // Recipient 3 fills the empty slot at index 2, and 5 and 7 are appended at indices 4 and 5.
  // Record 0 and the kept messages stay where they were.
  ASSERT_EQ(all.size(), 6u);
  EXPECT_EQ(all[0], recordZero);
  EXPECT_EQ(all[1].get(MessageRecord::Text), "kept one");
  EXPECT_EQ(all[2].get(MessageRecord::ToUser), 3);
  EXPECT_EQ(all[3].get(MessageRecord::Text), "kept two");
  EXPECT_EQ(all[4].get(MessageRecord::ToUser), 5);
  EXPECT_EQ(all[5].get(MessageRecord::ToUser), 7);
  EXPECT_EQ(all[2].get(MessageRecord::Text), all[5].get(MessageRecord::Text));
}

TEST_F(Delivery, CorporationWayReloadsTheRacePlayerAndLosesUnsavedChanges) {
  const UserRecord onDisk = host.Read<UserRecord>(kRacePlayer);
  // Each of these codes takes the corporation path, even when it finds no member, so the Turns of
  // 77 is lost every time.
  for (std::int16_t ownerCode : {0, -13, -20}) {
    SCOPED_TRACE(ownerCode);
    currentPlayer.set(UserRecord::Turns, 77);
    ReportMineDamage(context, ownerCode, 10, 5, currentPlayer, 1);
    EXPECT_EQ(currentPlayer, onDisk);
  }
}

TEST_F(Delivery, UserWayKeepsTheWorkingRecord) {
  currentPlayer.set(UserRecord::Turns, 77);
  ReportMineDamage(context, 2, 10, 5, currentPlayer, 1);
  EXPECT_EQ(currentPlayer.get(UserRecord::Turns), 77);
}

TEST_F(Delivery, JournalIsComposedAfterTheReload) {
  // The message carries the unsaved name; the journal, composed after the corporation scan,
  // the name on disk.
  currentPlayer.set(UserRecord::Name, "Renamed");
  ReportPlanetDestroyed(context, -13, planet, currentPlayer);
  EXPECT_EQ(PostedMessages().at(0).get(MessageRecord::Text).substr(0, 11), "~G~iRenamed");
  EXPECT_EQ(JournalTexts().at(0),
            Expand("{C11}Tovrel{C140} DESTROYED {C2} the planet {C5}Arcadia"));
}

TEST_F(Delivery, ZeroOwnerStillShowsTheSendLine) {
  ReportShieldsDestroyed(context, 0, currentPlayer, planet, 100);
  // The send line appears even though owner 0 gets no message.
  EXPECT_EQ(ShownLines().size(), 1u);
  EXPECT_TRUE(PostedMessages().empty());
}

}  // namespace
}  // namespace kald::test
