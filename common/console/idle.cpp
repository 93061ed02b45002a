/*
 * The host system is reported as the multitasker, taking its name from uname and its version from
 * the release's first two numbers. The file also yields the thread's time slice when asked, parses
 * command-line switches and raises the soft open-file limit. None of these functions keeps state
 * between calls.
 */
#include "console/idle.h"

#include <sys/resource.h>
#include <sys/utsname.h>

#include <algorithm>
#include <charconv>
#include <string>
#include <thread>
#include <vector>

#include "console/text.h"

namespace kald {

namespace {

// Reads a leading decimal number of `text` and skips it and one separator after it.
int ReadVersionPart(std::string_view& text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // A part that does not start with a number counts as 0 and nothing is consumed.
  if (error != std::errc()) return 0;
  text.remove_prefix(static_cast<std::size_t>(end - text.data()));
  // "6.1.0" gives 6, then 1, leaving "0" unread.
  if (!text.empty() && text.front() == '.') text.remove_prefix(1);
  return value;
}

}  // namespace

Multitasker DetectMultitasker() {
  Multitasker found;
  utsname system{};
  if (uname(&system) != 0) {
    found.name = "UNKNOWN";
    return found;
  }
  std::string_view release = system.release;
  const int major = ReadVersionPart(release);
  const int minor = ReadVersionPart(release);
  // Release "6.1" gives version 601 and a name of the sysname followed by " 6.1".
  found.version = major * 100 + minor;
  found.name =
      std::string(system.sysname) + " " + std::to_string(major) + "." + std::to_string(minor);
  return found;
}

void ReleaseTimeSlice(bool enabled) {
  if (enabled) std::this_thread::yield();
}

CommandLineSwitches ReadCommandLineSwitches(std::span<const std::string_view> arguments) {
  static constexpr std::string_view kSeed = "SEED:";
  CommandLineSwitches switches;
  for (std::string_view argument : arguments) {
    // Arguments without a leading "/" or "-" are skipped; "-noidle" and "/NOIDLE" are the same
    // switch.
    if (argument.empty() || (argument.front() != '/' && argument.front() != '-')) continue;
    const std::string name = UpperCase(argument.substr(1));
    if (name == "NOIDLE") {
      switches.noIdle = true;
    } else if (name == "K") {
      switches.noEnhancedKeyboard = true;
    } else if (name == "SYNC") {
      switches.sync = true;
    } else if (name == "ROLLBACK") {
      switches.rollbackOnly = true;
    } else if (name.starts_with(kSeed)) {
      // The text after "SEED:", so "/seed:42" yields 42.
      const std::string_view digits = std::string_view(name).substr(kSeed.size());
      std::uint64_t seed = 0;
      const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), seed);
      // Only a whole unsigned number is a seed; anything else leaves the run seeded by the clock.
      if (!digits.empty() && error == std::errc() && end == digits.data() + digits.size())
        switches.seed = seed;
    }
  }
  return switches;
}

CommandLineSwitches ReadCommandLineSwitches(int argc, const char* const* argv) {
  std::vector<std::string_view> arguments;
  for (int i = 1; i < argc; ++i)
    if (argv[i] != nullptr) arguments.emplace_back(argv[i]);
  return ReadCommandLineSwitches(arguments);
}

bool ExtendFileHandles(int wanted) {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return false;
  const auto target = static_cast<rlim_t>(wanted);
  // An unlimited or already high enough soft limit is left alone; only the soft limit is raised.
  if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < target) {
    // The soft limit is capped at the hard limit. With soft 64, hard 128 and 255 wanted, it
    // becomes 128 and the function returns false.
    limit.rlim_cur = limit.rlim_max == RLIM_INFINITY ? target : std::min(target, limit.rlim_max);
    if (setrlimit(RLIMIT_NOFILE, &limit) != 0) return false;
  }
  return limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= target;
}

}  // namespace kald
