#pragma once

// The command-line switches every program reads.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace kald {

// Switches after "/" or "-", compared upper-cased: NOIDLE, K, SEED:n, SYNC and ROLLBACK.
struct CommandLineSwitches {
  // NOIDLE (no idle calls while waiting for keys) and K (no enhanced keyboard calls) are
  // accepted and ignored: nothing here waits for keys or calls a keyboard service.
  std::optional<std::uint64_t> seed;  // SEED:n: a reproducible run
  bool sync = false;                  // SYNC: the journal and the changes reach the disk
  bool rollbackOnly = false;          // ROLLBACK (kaldris): roll a journal back, nothing else
};

// Reads the arguments after the program name; anything else is ignored.
CommandLineSwitches ReadCommandLineSwitches(std::span<const std::string_view> arguments);

}  // namespace kald
