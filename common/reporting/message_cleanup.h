#pragma once

// Deletion of the messages human players sent to a race player, who never reads them.

#include <cstdint>

namespace kald {

class Console;
class HostStore;

// Clears, in place, every message slot from record 1 on addressed to the user, showing each
// deleted message (header line and text without colour codes) on the console and in the log.
void DeletePlayerMessages(HostStore& store, Console& console, std::int16_t user);

}  // namespace kald
