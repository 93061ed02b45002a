/*
 * Finds every message slot addressed to a user and shows each one on the console, with its text
 * stripped of host colour codes. It then writes a blanked record back into the same slot, so the
 * file keeps its size.
 */
#include "reporting/message_cleanup.h"

#include <string>

#include "console/colours.h"
#include "console/console.h"
#include "hoststore/host_store.h"

namespace kald {

namespace {

// The text without its "~" colour codes: each "~" goes with the character after it (a lone "~"
// at the end goes alone).
std::string StripHostColours(std::string_view text) {
  std::string plain;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A "~" drops itself and the character after it, so "~BHi~" gives "Hi". A trailing "~" makes
    // ++i reach size, and the loop stops.
    if (text[i] == '~') {
      ++i;
    } else {
      plain += text[i];
    }
  }
  return plain;
}

void ShowDeletedMessage(Console& console, const MessageRecord& message) {
  std::string line = Red() + "  ";
  line += kGuillemet;
  line += " Message To [" + LightRed() + std::to_string(message.get(MessageRecord::ToUser)) +
          Red() + "] From [" + LightRed() + std::to_string(message.get(MessageRecord::FromCode)) +
          Red() + "], Dated [" + LightRed() + message.get(MessageRecord::Date) + Red() + "] at [" +
          LightRed() + message.get(MessageRecord::Time) + Red() + "] Deleted...";
  console.ShowLine(line);
  console.ShowLine(LightGreen() + StripHostColours(message.get(MessageRecord::Text)));
}

void ClearMessage(MessageRecord& message) {
  message.set(MessageRecord::ToUser, 0);
  message.set(MessageRecord::FromCode, 0);
  message.set(MessageRecord::Text, "");
  message.set(MessageRecord::Time, "");
  message.set(MessageRecord::Date, "");
}

}  // namespace

void DeletePlayerMessages(HostStore& store, Console& console, std::int16_t user) {
  // Record 0 is the file's first record, never a message slot.
  const std::int32_t last = store.MessageFileSize() - 1;
  const auto recipient = RecordKey::MessageRecipient;
  MessageRecord message;
  for (std::int32_t r = store.NextRecordWith(recipient, user, 0, last); r != 0;
       r = store.NextRecordWith(recipient, user, r, last)) {
    store.ReadMessage(r, message);
    // The record that was read is checked again, so a slot is cleared only when its own ToUser
    // equals the user.
    if (message.get(MessageRecord::ToUser) != user) continue;
    ShowDeletedMessage(console, message);
    // All five fields are reset to zero or empty. With ToUser 0, the slot no longer matches the
    // user on a later search.
    ClearMessage(message);
    store.WriteAlien(r, message);
  }
}

}  // namespace kald
