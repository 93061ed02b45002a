#pragma once

// The run's one random generator. Our own mapping from the engine's output keeps a seed giving
// the same run on every platform and standard library.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <random>

namespace kald {

class Random {
 public:
  explicit Random(std::uint64_t seed = 0) : engine_(seed) {}

  void Seed(std::uint64_t seed) { engine_.seed(seed); }

  // 0 .. n-1; 0 when n <= 0.
  std::int32_t operator()(std::int32_t n) {
    if (n <= 0) return 0;
    if (!queued_.empty()) {
      std::int32_t draw = queued_.front();
      queued_.pop_front();
      return std::clamp(draw, 0, n - 1);
    }
    return static_cast<std::int32_t>(engine_() % static_cast<std::uint64_t>(n));
  }

  // Tests: the next draws give these values (each cut to 0..n-1) before the engine is asked
  // again, so a test can walk a chosen branch. Random(0) takes nothing from the queue.
  void QueueDraws(std::initializer_list<std::int32_t> draws) {
    queued_.insert(queued_.end(), draws);
  }
  std::size_t QueuedDraws() const { return queued_.size(); }

  // An odds setting succeeds when Random(100) + 1 is at most the setting.
  bool Odds(int percent) { return (*this)(100) + 1 <= percent; }

 private:
  std::mt19937_64 engine_;
  std::deque<std::int32_t> queued_;
};

}  // namespace kald
