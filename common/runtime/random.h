#pragma once

// The run's one random generator. Our own mapping from the engine's output keeps a seed giving
// the same run on every platform and standard library.

#include <cstdint>
#include <random>

namespace kald {

class Random {
 public:
  explicit Random(std::uint64_t seed = 0) : engine_(seed) {}
  virtual ~Random() = default;
  // A copy draws what the original would draw next (the engine's state, not a test's script).
  Random(const Random&) = default;
  Random& operator=(const Random&) = default;

  void Seed(std::uint64_t seed) { engine_.seed(seed); }

  // 0 .. n-1; 0 when n <= 0.
  std::int32_t operator()(std::int32_t n) { return n <= 0 ? 0 : Draw(n); }

  // An odds setting succeeds when Random(100) + 1 is at most the setting.
  bool Odds(int percent) { return (*this)(100) + 1 <= percent; }

 protected:
  // A draw from 0 .. n-1 for n > 0; the seam through which tests script the draws.
  virtual std::int32_t Draw(std::int32_t n) {
    return static_cast<std::int32_t>(engine_() % static_cast<std::uint64_t>(n));
  }

 private:
  std::mt19937_64 engine_;
};

}  // namespace kald
