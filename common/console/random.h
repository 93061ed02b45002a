#pragma once

// The run's one random generator. Our own mapping from the engine's output keeps a seed giving
// the same run on every platform and standard library.

#include <cstdint>
#include <random>

namespace kald {

class Random {
 public:
  explicit Random(std::uint64_t seed = 0) : engine_(seed) {}

  void Seed(std::uint64_t seed) { engine_.seed(seed); }

  // 0 .. n-1; 0 when n <= 0.
  std::int32_t operator()(std::int32_t n) {
    if (n <= 0) return 0;
    return static_cast<std::int32_t>(engine_() % static_cast<std::uint64_t>(n));
  }

  // An odds setting succeeds when Random(100) + 1 is at most the setting.
  bool Odds(int percent) { return (*this)(100) + 1 <= percent; }

 private:
  std::mt19937_64 engine_;
};

}  // namespace kald
