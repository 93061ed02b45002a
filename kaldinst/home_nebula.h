#pragma once

// The race's home: the largest nebula free of planets, FedSpace and major space lanes becomes
// the race's nebula, and its lowest sector with the fewest warps the home sector. Each converted
// sector goes into the uninstall file with its former nebula name, the home sector first.

#include <string_view>
#include <vector>

namespace kald {

struct InstallContext;
struct SectorRecord;

struct NebulaSize {
  std::string_view name;
  int sectors = 0;
};

// Counts, sorts and tries the nebulae, then picks the home sector. Ends the program (FatalExit{1})
// when no nebula qualifies or the chosen one has no sector with a warp; nothing has been written to
// the host files then.
int ChooseHomeNebulaAndSector(InstallContext& context);

// The sectors of each table name, with a line for each.
std::vector<NebulaSize> CountNebulaSizes(InstallContext& context,
                                         const std::vector<SectorRecord>& sectors);
// Ascending by size; nebulae of equal size keep their table order.
void SortNebulaeBySize(std::vector<NebulaSize>& nebulae);

}  // namespace kald
