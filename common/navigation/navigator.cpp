/*
 * Runs the Navigator's warp and course work. LoadWarpTable fills the shared WarpArray from the
 * host's sector records. FindShortestCourse searches into course_, ComputeCourse turns course_
 * into courseText_, and PlotCourse wraps that with the progress and result lines. With path
 * calculations off, ComputeCourse skips the search and records a one-hop course straight to the
 * destination. course_ and courseText_ hold the last plotted course, which BestCourse, CourseHops
 * and CourseText read back.
 */
#include "navigation/navigator.h"

#include <algorithm>
#include <string>

#include "config/module_settings.h"
#include "console/colours.h"
#include "console/console.h"
#include "hoststore/host_store.h"
#include "hoststore/records.h"
#include "hoststore/ship_classes.h"

namespace kald {

namespace {

// A found course begins with a sector number; the no-path text does not.
bool IsCourse(const std::string& text) {
  return !text.empty() && text[0] >= '1' && text[0] <= '9';
}

// A class number outside the table costs nothing per warp.
int TurnsPerWarp(int shipClass) {
  const ShipClass* entry = FindShipClass(shipClass);
  return entry ? entry->turnsPerWarp : 0;
}

}  // namespace

Navigator::Navigator(WarpArray& warps, HostStore& host, Console& console, ModuleSettings& settings,
                     std::istream& answers, std::filesystem::path moduleDir)
    : warps_(warps),
      host_(host),
      console_(console),
      settings_(settings),
      answers_(answers),
      moduleDir_(std::move(moduleDir)) {}

void Navigator::SetMaxHops(int maxHops) {
  // This clamps, unlike ValidMaxHops, which maps anything outside 1..255 to 255: here 0 gives 1
  // and 300 gives 255.
  maxHops_ = std::clamp(maxHops, 1, kMaxHopsLimit);
}

int Navigator::BestCourse(int entry) const {
  if (entry < 1 || entry > kCourseEntries) return 0;
  // Callers count entries from 1 and best counts from 0, so entry 1 reads best[0], the start.
  // Entries past hops+1 read the zeros that Course{} left.
  return course_.best[static_cast<std::size_t>(entry - 1)];
}

void Navigator::LoadWarpTable() {
  console_.ShowLine(Magenta() + "Interlink established with " + LightMagenta() + "KALDRI" +
                        Magenta() + " Navigation system...",
                    true, false);
  console_.ShowLine(Magenta() + "Sector transit information being downloaded.", true, false);
  console_.ShowLine("", true, false);

  // Sectors beyond the table or beyond the universe cannot be reached: such warps read as none.
  const int sectors = std::min(host_.MaxSectors(), WarpArray::kSectors);
  // Clearing first leaves every sector above `sectors` with no warps at all.
  warps_.Clear();
  host_.ForEachRecord<SectorRecord>(1, sectors, [&](std::int32_t s, const SectorRecord& sector) {
    for (int slot = 1; slot <= WarpArray::kSlots; ++slot) {
      const int target = sector.Warp(slot);
      // For example, in a universe of 1000 sectors, a warp to 1200 is stored as 0, so the search
      // never steps into it.
      warps_.SetWarp(s, slot, target <= sectors ? target : 0);
    }
    return true;
  });
  console_.ShowLine(Magenta() + "Transmission complete, ready for warp calculations.", true, false);
}

bool Navigator::FindShortestCourse(int start, int destination) {
  return kald::FindShortestCourse(warps_, start, destination, maxHops_, course_);
}

void Navigator::ComputeCourse(int start, int destination) {
  // Both fields are reset so nothing of the previous course survives; the disabled branch then
  // fills only best[0] and best[1].
  course_ = Course{};
  courseText_.clear();
  if (!settings_.EnablePathCalculations) {
    course_.hops = 1;
    course_.best[0] = static_cast<std::uint16_t>(start);
    course_.best[1] = static_cast<std::uint16_t>(destination);
    courseText_ = std::to_string(start) + std::string(kGuillemet) + std::to_string(destination);
    return;
  }
  courseText_ =
      FindShortestCourse(start, destination) ? CourseTextOf(course_) : NoPathText(maxHops_);
  // Returns the cursor to column 1 of the current row; PlotCourse then steps back one row to write
  // over the progress line.
  console_.GotoXY(1, console_.WhereY());
}

bool Navigator::PlotCourse(int start, int destination, int shipClass) {
  // With path calculations off, no progress or result lines are shown and the straight course
  // counts as found.
  if (!settings_.EnablePathCalculations) {
    ComputeCourse(start, destination);
    return true;
  }
  console_.ShowLine(BlinkLightBlue() + "Computing shortest path...", true, false);
  ComputeCourse(start, destination);
  console_.GotoXY(1, console_.WhereY() - 1);
  // The trailing spaces blank the rest of the longer "Computing shortest path..." text that this
  // line overwrites.
  console_.ShowLine(LightBlue() + "Computed.                 ", true, false);

  // When no course is found, course_.hops holds maxHops_, so this line shows the bound, e.g. "(45
  // hops".
  std::string hops = Magenta() + "(" + std::to_string(course_.hops) + " hops";
  if (shipClass == 0) {
    hops += ") ";
  } else {
    // The product is kept as a 16-bit unsigned value; 3 turns per warp over 12 hops shows 36, and
    // a class outside the table shows 0.
    const auto turns = static_cast<std::uint16_t>(TurnsPerWarp(shipClass) * course_.hops);
    hops += ", " + Magenta() + std::to_string(turns) + " turns) ";
  }
  console_.ShowLine(Green() + "The shortest path " + hops + Green() + "from sector " +
                        LightGreen() + std::to_string(start) + Green() + " to sector " +
                        LightGreen() + std::to_string(destination) + Green() + " is" +
                        LightGreen() + ":",
                    true, false);

  const bool found = IsCourse(courseText_);
  console_.ShowLine((found ? Yellow() : BlinkLightRed()) + courseText_);
  console_.ShowLine("", true, false);
  return found;
}

}  // namespace kald
