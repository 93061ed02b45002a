#pragma once

// A generator whose next draws a test chooses, so it can walk a chosen branch.

#include <algorithm>
#include <cstddef>
#include <deque>
#include <initializer_list>

#include "runtime/random.h"

namespace kald::test {

class ScriptedRandom : public Random {
 public:
  using Random::Random;

  // The next draws give these values (each cut to 0..n-1) before the engine is asked again.
  // Random(0) takes nothing from the queue.
  void QueueDraws(std::initializer_list<std::int32_t> draws) {
    queued_.insert(queued_.end(), draws);
  }
  std::size_t QueuedDraws() const { return queued_.size(); }

 protected:
  std::int32_t Draw(std::int32_t n) override {
    if (queued_.empty()) return Random::Draw(n);
    const std::int32_t draw = queued_.front();
    queued_.pop_front();
    return std::clamp(draw, 0, n - 1);
  }

 private:
  std::deque<std::int32_t> queued_;
};

}  // namespace kald::test
