#pragma once

// The interval timer behind the "Elapsed Time" line: readings of a monotonic clock in timer
// input cycles (1193181.667 per second), less the cost of a reading measured at start-up.

#include <cstdint>

namespace kald {

inline constexpr double kTimerHz = 1193181.667;

// Cycles of a monotonic clock; 64 bits, so a reading never wraps within a run.
using TimerReading = std::uint64_t;

TimerReading ReadTimer();

// The smallest difference between two back-to-back readings (1000 tries).
std::uint32_t MeasureTimerOverhead();

// (stop - start - overhead) cycles in milliseconds; 0 when the interval is shorter than the
// overhead or stop lies before start.
double ElapsedMs(TimerReading start, TimerReading stop, std::uint32_t overhead);

// The timer of a program run: measures its overhead once when made.
class IntervalTimer {
 public:
  IntervalTimer() : overhead_(MeasureTimerOverhead()) {}
  TimerReading ReadTimer() const { return kald::ReadTimer(); }
  double ElapsedMs(TimerReading start, TimerReading stop) const {
    return kald::ElapsedMs(start, stop, overhead_);
  }
  std::uint32_t Overhead() const { return overhead_; }

 private:
  std::uint32_t overhead_;
};

}  // namespace kald
