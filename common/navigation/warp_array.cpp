/*
 * Keeps the warp graph as one vector of six-slot entries indexed by sector. Entry 0 stays all
 * zeros, so a read of an out-of-range sector returns no warps instead of reading outside the
 * table. Writes outside the range are dropped, and targets outside 1..5000 become 0.
 * CreateWarpArray turns a failed allocation into a fatal exit with code 1.
 */
#include "navigation/warp_array.h"

#include <new>
#include <ostream>

#include "runtime/fatal_exit.h"

namespace kald {

WarpArray::WarpArray() : entries_(kSectors + 1, Entry{}) {}

int WarpArray::Warp(int sector, int slot) const {
  if (slot < 1 || slot > kSlots) return 0;
  return Warps(sector)[static_cast<std::size_t>(slot - 1)];
}

void WarpArray::SetWarp(int sector, int slot, int target) {
  if (!InRange(sector) || slot < 1 || slot > kSlots) return;
  entries_[static_cast<std::size_t>(sector)][static_cast<std::size_t>(slot - 1)] =
      InRange(target) ? static_cast<std::uint16_t>(target) : 0;
}

const WarpArray::Entry& WarpArray::Warps(int sector) const {
  // Any sector outside 1..5000 maps to index 0, the all-zero entry.
  return entries_[InRange(sector) ? static_cast<std::size_t>(sector) : 0];
}

void WarpArray::Clear() {
  entries_.assign(kSectors + 1, Entry{});
}

std::unique_ptr<WarpArray> CreateWarpArray(std::ostream& out) {
  try {
    return std::make_unique<WarpArray>();
  } catch (const std::bad_alloc&) {
    // The table is one block here, so the first entry is the one that failed.
    out << "Insufficient Memory to create all pointers for WarpArray...\n"
        << "Last pointer created was #1...\n";
    throw FatalExit{1};
  }
}

}  // namespace kald
