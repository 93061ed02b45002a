#pragma once

// Random warp graphs for the course search tests and benchmarks: one-way warps, duplicates in a
// sector, warps back to the sector itself, empty slots and dead ends.

#include <cstdint>
#include <random>

#include "navigation/warp_array.h"

namespace kald::test {

struct UniverseShape {
  int sectors = 30;
  int minWarps = 0;  // filled slots per sector, drawn from minWarps..maxWarps
  int maxWarps = 6;
  int deadEndPercent = 10;  // sectors without any warp
};

// Fills sectors 1..shape.sectors of `warps` (the rest stay empty); the filled slots sit at random
// places among the six, so empty slots come between them.
inline void MakeRandomUniverse(WarpArray& warps, const UniverseShape& shape, std::mt19937& rng) {
  warps.Clear();
  auto draw = [&rng](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(rng);
  };
  for (int s = 1; s <= shape.sectors; ++s) {
    if (draw(1, 100) <= shape.deadEndPercent) continue;
    const int count = draw(shape.minWarps, shape.maxWarps);
    for (int i = 0; i < count; ++i) {
      warps.SetWarp(s, draw(1, WarpArray::kSlots), draw(1, shape.sectors));
    }
  }
}

}  // namespace kald::test
