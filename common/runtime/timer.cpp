#include "runtime/timer.h"

#include <algorithm>
#include <chrono>

namespace kald {

namespace {

// Timer input cycles per 1000 seconds, so the conversion stays in exact integers.
constexpr std::uint64_t kCyclesPerKilosecond = 1'193'181'667;

}  // namespace

TimerReading ReadTimer() {
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                      std::chrono::steady_clock::now().time_since_epoch())
                      .count();
  const auto nanoseconds = static_cast<std::uint64_t>(ns);
  const std::uint64_t seconds = nanoseconds / 1'000'000'000;
  const std::uint64_t rest = nanoseconds % 1'000'000'000;
  return seconds * kCyclesPerKilosecond / 1000 + rest * kCyclesPerKilosecond / 1'000'000'000'000;
}

std::uint32_t MeasureTimerOverhead() {
  std::uint64_t overhead = 32767;
  for (int i = 0; i < 1000; ++i) {
    const TimerReading first = ReadTimer();
    const TimerReading second = ReadTimer();
    overhead = std::min(overhead, second - first);
  }
  return static_cast<std::uint32_t>(overhead);
}

double ElapsedMs(TimerReading start, TimerReading stop, std::uint32_t overhead) {
  // An interval shorter than a reading's own cost is no time at all (never a wrapped one).
  if (stop < start || stop - start <= overhead) return 0.0;
  return static_cast<double>(stop - start - overhead) * 1000.0 / kTimerHz;
}

}  // namespace kald
