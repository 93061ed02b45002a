#include "runtime/idle.h"

#include <sys/resource.h>
#include <sys/utsname.h>

#include <algorithm>
#include <charconv>
#include <string>
#include <thread>

namespace kald {

namespace {

// Reads a leading decimal number of `text` and skips it and one separator after it.
int ReadVersionPart(std::string_view& text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc()) return 0;
  text.remove_prefix(static_cast<std::size_t>(end - text.data()));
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
  found.version = major * 100 + minor;
  found.name =
      std::string(system.sysname) + " " + std::to_string(major) + "." + std::to_string(minor);
  return found;
}

void ReleaseTimeSlice(bool enabled) {
  if (enabled) std::this_thread::yield();
}

bool ExtendFileHandles(int wanted) {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return false;
  const auto target = static_cast<rlim_t>(wanted);
  if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < target) {
    limit.rlim_cur = limit.rlim_max == RLIM_INFINITY ? target : std::min(target, limit.rlim_max);
    if (setrlimit(RLIMIT_NOFILE, &limit) != 0) return false;
  }
  return limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= target;
}

}  // namespace kald
