#pragma once

// Delivery of a composed message text to a player, to a corporation's members, or to whoever an
// owner code names.

#include <cstdint>
#include <string_view>

#include "hoststore/records.h"

namespace kald {

class Console;
class HostStore;

// What every report works with. currentPlayer is the daily run's one working user record: a
// delivery the corporation way reads the race player's record back into it from TWUSER.DAT, so a
// caller writes its changes to the race player first or loses them.
struct ReportContext {
  HostStore& store;
  Console& console;
  UserRecord& currentPlayer;
  std::int16_t racePlayer = 0;  // user number of the race player whose round is running
};

// Sender codes of the message records.
namespace sender {
inline constexpr std::int16_t kOrdinary = 0;
inline constexpr std::int16_t kDeployedFighters = -2;
inline constexpr std::int16_t kLimpetOrFighterKill = -3;
}  // namespace sender

// One message to one user, stamped with the store's time and date.
void SendPlayerMessage(HostStore& store, std::int16_t senderCode, std::int16_t recipient,
                       std::string_view text);

// One message to every member of the corporation the owner code names, in user order; then the
// race player's record is read again into the shared current-player record.
void SendCorporationMessage(ReportContext& context, std::int16_t senderCode, std::int16_t ownerCode,
                            std::string_view text);

// A positive owner code is the recipient; any other code goes the corporation way (0 reaches
// nobody but still reloads the race player's record).
void DeliverToOwner(ReportContext& context, std::int16_t senderCode, std::int16_t ownerCode,
                    std::string_view text);

}  // namespace kald
