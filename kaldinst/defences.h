#pragma once

// The race's first sector defences: every sector of its nebula, the home sector, and the
// sectors whose warps lead out of the home sector.

namespace kald {

struct InstallContext;

void SetUpDefences(InstallContext& context, int raceCorp, int homeSector);

}  // namespace kald
