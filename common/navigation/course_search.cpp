#include "navigation/course_search.h"

#include <algorithm>
#include <string>
#include <vector>

#include "console/colours.h"

namespace kald {

namespace {

bool WarpsTo(const WarpArray& warps, int sector, int destination) {
  const auto& entry = warps.Warps(sector);
  return std::find(entry.begin(), entry.end(), destination) != entry.end();
}

// The course ends at `last` (reached in `level` hops) and takes one more hop to the destination.
void RecordCourse(const std::vector<std::uint16_t>& parent, int last, int level, int destination,
                  Course& course) {
  course.hops = level + 1;
  course.best[static_cast<std::size_t>(level + 1)] = static_cast<std::uint16_t>(destination);
  int sector = last;
  for (int i = level; i >= 0; --i) {
    course.best[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(sector);
    sector = parent[static_cast<std::size_t>(sector)];
  }
}

}  // namespace

// Why a breadth-first search gives the depth-first search's course: the depth-first search tries
// slots 6 down to 1 and keeps the last course of the fewest hops it meets, which is the course
// whose slot sequence is smallest, compared slot by slot from the start. A breadth-first search
// that expands slots 1 to 6 and keeps each sector's first parent reaches every level's sectors in
// that same order of their slot sequences, so the first sector in queue order that warps to the
// destination ends that course. Shortest courses never repeat a sector, so the simple-path rule
// of the depth-first search (the start included, when it is also the destination) changes
// nothing, and the destination is never a step on the way.
bool FindShortestCourse(const WarpArray& warps, int start, int destination, int maxHops,
                        Course& course) {
  course = Course{};
  course.hops = maxHops;
  maxHops = std::min(maxHops, kMaxHopsLimit);
  if (!WarpArray::InRange(start) || !WarpArray::InRange(destination) || maxHops < 1) return false;

  std::vector<std::uint16_t> parent(WarpArray::kSectors + 1, 0);
  std::vector<bool> reached(WarpArray::kSectors + 1, false);
  std::vector<std::uint16_t> queue;
  queue.reserve(WarpArray::kSectors);
  queue.push_back(static_cast<std::uint16_t>(start));
  reached[static_cast<std::size_t>(start)] = true;
  reached[static_cast<std::size_t>(destination)] = true;  // never a step on the way

  std::size_t head = 0;
  std::size_t levelEnd = 1;
  int level = 0;  // hops from the start to the sectors being taken from the queue
  while (head < queue.size()) {
    if (head == levelEnd) {
      ++level;
      levelEnd = queue.size();
    }
    const int sector = queue[head++];
    if (WarpsTo(warps, sector, destination)) {
      RecordCourse(parent, sector, level, destination, course);
      return true;
    }
    if (level + 2 > maxHops) continue;  // a course through a next sector would be too long
    for (const std::uint16_t next : warps.Warps(sector)) {
      if (next == 0 || reached[next]) continue;
      reached[next] = true;
      parent[next] = static_cast<std::uint16_t>(sector);
      queue.push_back(next);
    }
  }
  return false;
}

std::string CourseTextOf(const Course& course, std::size_t limit) {
  std::string text;
  for (int i = 0; i < course.hops; ++i) {
    text += std::to_string(course.best[static_cast<std::size_t>(i)]);
    text += kGuillemet;
  }
  text += std::to_string(course.best[static_cast<std::size_t>(course.hops)]);
  if (text.size() > limit) text.resize(limit);
  return text;
}

std::string NoPathText(int maxHops) {
  return "No path available within " + std::to_string(maxHops) + " hops.";
}

}  // namespace kald
