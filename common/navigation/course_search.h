#pragma once

// The shortest-course search over the warp graph. It finds the course with the fewest hops
// within a bound and, among those, the one that takes the lowest warp slot at the first sector
// where two courses part: a breadth-first search, linear in the size of the universe.

#include <array>
#include <cstdint>
#include <string>

#include "navigation/warp_array.h"

namespace kald {

inline constexpr int kMaxHopsLimit = 255;
inline constexpr int kCourseEntries = 256;
inline constexpr std::size_t kCourseTextLimit = 255;

// The result of a search. best[0] is the start, best[1..hops-1] the sectors passed and
// best[hops] the destination (entries 1..256 in the host's counting); all 0 when none was found.
struct Course {
  int hops = 0;
  std::array<std::uint16_t, kCourseEntries> best{};
};

// Fills `course` and returns true when a course of at most `maxHops` hops leads from `start` to
// `destination`; otherwise course.hops = maxHops and course.best stays all 0. When start and
// destination are the same sector the course leaves the sector and comes back to it. A start or
// destination outside 1..5000 has no course.
bool FindShortestCourse(const WarpArray& warps, int start, int destination, int maxHops,
                        Course& course);

// "1»2»3»8" for a found course, cut to `limit` characters.
std::string CourseTextOf(const Course& course, std::size_t limit = kCourseTextLimit);
// "No path available within {n} hops."
std::string NoPathText(int maxHops);

}  // namespace kald
