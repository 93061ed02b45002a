#pragma once

// The multitasker (here: the operating system the program runs on), the time-slice release the
// long loops call once per record, and the open-file limit.

#include <cstdint>
#include <string>
#include <string_view>

namespace kald {

struct Multitasker {
  // 0 plain system, 1 DESQview, 2 DOS 5, 3 Windows, 4 OS/2. Here always 0: the operating
  // system schedules us and the banner's detection line stays off.
  int kind = 0;
  int version = 0;   // major * 100 + minor
  std::string name;  // the system's own name and release, e.g. "Linux 6.1"
};

Multitasker DetectMultitasker();

// The idle hook: gives up the rest of the time slice when enabled (EnableTimeSlices).
void ReleaseTimeSlice(bool enabled);

// Raises the limit of open files to at least `wanted` (as far as the hard limit allows).
// True when the limit is now at least `wanted`.
bool ExtendFileHandles(int wanted = 255);

}  // namespace kald
