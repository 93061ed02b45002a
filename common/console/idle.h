#pragma once

// The multitasker (here: the operating system the program runs on), the time-slice release the
// long loops call once per record, the command-line switches, and the open-file limit.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kald {

struct Multitasker {
  // 0 plain system, 1 DESQview, 2 DOS 5, 3 Windows, 4 OS/2. Here always 0: the operating
  // system schedules us and the banner's detection line stays off.
  int kind = 0;
  int version = 0;   // major * 100 + minor
  std::string name;  // the system's own name and release, e.g. "Linux 6.1"
};

Multitasker DetectMultitasker();

// The idle hook: gives up the rest of the time slice when enabled (EnableTimeSlices).
void ReleaseTimeSlice(bool enabled);

// Switches after "/" or "-", compared upper-cased: NOIDLE, K, SEED:n, SYNC and ROLLBACK.
struct CommandLineSwitches {
  bool noIdle = false;                // NOIDLE: no idle calls while waiting for keys
  bool noEnhancedKeyboard = false;    // K: no enhanced keyboard calls
  std::optional<std::uint64_t> seed;  // SEED:n: a reproducible run
  bool sync = false;                  // SYNC: the journal and the changes reach the disk
  bool rollbackOnly = false;          // ROLLBACK (kaldris): roll a journal back, nothing else
};

// Reads the arguments after the program name; anything else is ignored.
CommandLineSwitches ReadCommandLineSwitches(std::span<const std::string_view> arguments);
CommandLineSwitches ReadCommandLineSwitches(int argc, const char* const* argv);

// Raises the limit of open files to at least `wanted` (as far as the hard limit allows).
// True when the limit is now at least `wanted`.
bool ExtendFileHandles(int wanted = 255);

}  // namespace kald
