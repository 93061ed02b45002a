/*
 * Thin wrappers over the standard thread yield and the POSIX open-file resource limit.
 */
#include "runtime/idle.h"

#include <sys/resource.h>

#include <algorithm>
#include <thread>

namespace kald {

void ReleaseTimeSlice(bool enabled) {
  if (enabled) std::this_thread::yield();
}

bool ExtendFileHandles(int wanted) {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return false;
  const auto target = static_cast<rlim_t>(wanted);
  if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < target) {
    // The soft limit is raised toward wanted, capped at a finite hard limit; the return value then
    // says whether it got there.
    limit.rlim_cur = limit.rlim_max == RLIM_INFINITY ? target : std::min(target, limit.rlim_max);
    if (setrlimit(RLIMIT_NOFILE, &limit) != 0) return false;
  }
  return limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= target;
}

}  // namespace kald
