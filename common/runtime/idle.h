#pragma once

// The time-slice release the long loops call once per record, and the open-file limit.

namespace kald {

// The idle hook: gives up the rest of the time slice when enabled (EnableTimeSlices).
void ReleaseTimeSlice(bool enabled);

// Raises the limit of open files to at least `wanted` (as far as the hard limit allows).
// True when the limit is now at least `wanted`.
bool ExtendFileHandles(int wanted = 255);

}  // namespace kald
