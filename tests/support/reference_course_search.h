#pragma once

// The course search as the host module first made it: an exhaustive depth-first search over
// simple paths with a bound that shrinks to each new best length. Exponential in the bound; kept
// only as the reference the linear search is held against (tests and benchmarks).

#include <algorithm>
#include <bitset>
#include <cstdint>
#include <vector>

#include "navigation/course_search.h"
#include "navigation/warp_array.h"

namespace kald::reference {

inline bool FindShortestCourse(const WarpArray& warps, int start, int destination, int maxHops,
                               Course& course) {
  course = Course{};
  course.hops = maxHops;
  std::bitset<WarpArray::kSectors + 1> visited;
  std::vector<int> path(kMaxHopsLimit + 2, 0);  // depth 1..255
  std::vector<int> slots(kMaxHopsLimit + 2, 0);
  int sector = start;
  int slot = WarpArray::kSlots;
  int depth = 1;
  bool found = false;
  path[1] = start;
  visited.set(static_cast<std::size_t>(start));

  while (depth > 0) {
    const auto& entry = warps.Warps(sector);
    if (std::find(entry.begin(), entry.end(), destination) != entry.end()) {
      course.hops = depth;  // entries beyond the new course keep what they held
      for (int i = 1; i <= depth; ++i) {
        course.best[static_cast<std::size_t>(i - 1)] = static_cast<std::uint16_t>(path[i]);
      }
      course.best[static_cast<std::size_t>(depth)] = static_cast<std::uint16_t>(destination);
      found = true;
    }
    int taken = 0;
    if (depth < course.hops) {
      for (int k = slot; k >= 1; --k) {
        const int next = warps.Warp(sector, k);
        if (next != 0 && !visited.test(static_cast<std::size_t>(next))) {
          taken = k;
          break;
        }
      }
    }
    if (taken != 0) {
      slots[depth] = taken;
      sector = warps.Warp(sector, taken);
      ++depth;
      path[depth] = sector;
      slot = WarpArray::kSlots;
      visited.set(static_cast<std::size_t>(sector));
    } else {
      visited.reset(static_cast<std::size_t>(sector));
      --depth;
      if (depth > 0) {
        sector = path[depth];
        slot = slots[depth] - 1;
      }
    }
  }
  return found;
}

}  // namespace kald::reference
