#pragma once

// The module's copy of the universe's warp graph: 5000 sectors of six one-way warps each, made
// once at program start and kept for the whole run so that a course search touches no file.

#include <array>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <vector>

namespace kald {

class WarpArray {
 public:
  static constexpr int kSectors = 5000;
  static constexpr int kSlots = 6;
  using Entry = std::array<std::uint16_t, kSlots>;

  WarpArray();

  // Warp `slot` (1..6) of `sector` (1..5000); 0 for no warp and for anything out of range.
  int Warp(int sector, int slot) const;
  // Stores the warp; a target outside 1..5000 is stored as 0 (no warp).
  void SetWarp(int sector, int slot, int target);
  // All six slots of a sector; an out-of-range sector gives an entry of zeros.
  const Entry& Warps(int sector) const;
  // Every slot of every sector back to 0.
  void Clear();

  static bool InRange(int sector) { return sector >= 1 && sector <= kSectors; }

 private:
  std::vector<Entry> entries_;  // index 0 is the all-zero entry for out-of-range sectors
};

// Makes the table at program start. When memory runs out writes the two "Insufficient Memory"
// lines to `out` and throws FatalExit{1}.
std::unique_ptr<WarpArray> CreateWarpArray(std::ostream& out);

}  // namespace kald
