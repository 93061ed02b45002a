// The navigation readers on any bytes: FEDSPACE.DAT, 0&9PORTS.DAT and MAXHOPS.DAT contents, lane
// course texts, and warp tables with wild sector numbers under the course search.

#include <cstddef>
#include <cstdint>
#include <istream>
#include <sstream>
#include <string_view>

#include "config/module_settings.h"
#include "console/console.h"
#include "hoststore/host_store.h"
#include "navigation/course_search.h"
#include "navigation/navigation_files.h"
#include "navigation/navigator.h"
#include "navigation/warp_array.h"

namespace {

int Int16At(const std::uint8_t* data, std::size_t size, std::size_t at) {
  if (at + 1 >= size) return 0;
  return static_cast<std::int16_t>(data[at] | (data[at + 1] << 8));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  for (auto sector : kald::ParseSpaceLanes(text)) {
    if (sector < 1 || sector > kald::WarpArray::kSectors) __builtin_trap();
  }
  kald::ParsePortsFile(text);
  const int hops = kald::ParseMaxHops(text);
  if (hops < 1 || hops > kald::kMaxHopsLimit) __builtin_trap();

  static kald::Console console(kald::Console::Output::None);
  static kald::HostStore host(console);
  static kald::ModuleSettings settings;
  static std::istringstream answers;
  static kald::WarpArray warps;
  kald::Navigator navigator(warps, host, console, settings, answers, "/nonexistent");
  navigator.AddCourseToLanes(text);

  // The bytes as a warp table: sector s, slot k from the 16-bit value at 12 * (s - 1) + 2 * k.
  warps.Clear();
  const int sectors = static_cast<int>(size / 12) + 1;
  for (int s = 1; s <= sectors && s <= kald::WarpArray::kSectors; ++s) {
    for (int k = 1; k <= kald::WarpArray::kSlots; ++k) {
      warps.SetWarp(s, k, Int16At(data, size, 12 * static_cast<std::size_t>(s - 1) + 2 * (k - 1)));
    }
  }
  kald::Course course;
  const int start = Int16At(data, size, 0);
  const int destination = Int16At(data, size, 2);
  if (kald::FindShortestCourse(warps, start, destination, hops, course)) {
    if (course.hops < 1 || course.hops > hops) __builtin_trap();
    kald::CourseTextOf(course);
  }
  return 0;
}
