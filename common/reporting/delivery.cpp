#include "reporting/delivery.h"

#include "hoststore/host_store.h"

namespace kald {

void SendPlayerMessage(HostStore& store, std::int16_t senderCode, std::int16_t recipient,
                       std::string_view text) {
  MessageRecord message;
  message.set(MessageRecord::Text, text);  // cut at 160 characters, colour codes counted
  message.set(MessageRecord::ToUser, recipient);
  message.set(MessageRecord::FromCode, senderCode);
  message.set(MessageRecord::Time, store.TimeText());
  message.set(MessageRecord::Date, store.DateText());
  store.PostMessage(message);
}

void SendCorporationMessage(ReportContext& context, std::int16_t senderCode, std::int16_t ownerCode,
                            std::string_view text) {
  // Only codes of -11 and below name a corporation: -10 would otherwise reach every player
  // without one (Corp 0).
  // Without a corporation no member is looked for (key -1 is no Corp value): only a record
  // missing from the file is still read, to report it.
  const int corp = CorpOfOwnerCode(ownerCode);
  const std::int32_t key = corp != 0 ? corp : -1;
  const std::int32_t last = context.store.MaxUsers();
  UserRecord member;
  for (std::int32_t user = context.store.NextRecordWith(RecordKey::UserCorp, key, 0, last);
       user != 0; user = context.store.NextRecordWith(RecordKey::UserCorp, key, user, last)) {
    context.store.ReadUser(user, member);
    if (corp != 0 && member.get(UserRecord::Corp) == corp) {
      SendPlayerMessage(context.store, senderCode, static_cast<std::int16_t>(user), text);
    }
  }
  context.store.ReadUser(context.racePlayer, context.currentPlayer);
}

void DeliverToOwner(ReportContext& context, std::int16_t senderCode, std::int16_t ownerCode,
                    std::string_view text) {
  if (ownerCode > 0) {
    SendPlayerMessage(context.store, senderCode, ownerCode, text);
  } else {
    SendCorporationMessage(context, senderCode, ownerCode, text);
  }
}

}  // namespace kald
