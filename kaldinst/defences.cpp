/*
 * Writes the race's starting fighters and mines into host sector records in three passes: every
 * sector of the race's nebula, then the home sector, then the sectors the home sector warps to.
 * Each pass reads a record, sets counts and owners through Fortify and writes it back, so a sector
 * met twice keeps the later pass's values. A home sector lying in the race's nebula ends with the
 * home numbers.
 */
#include "kaldinst/defences.h"

#include <cstdint>
#include <string>

#include "config/module_settings.h"
#include "config/race_identity.h"
#include "console/colours.h"
#include "console/console.h"
#include "hoststore/host_store.h"
#include "kaldinst/install_context.h"
#include "runtime/idle.h"
#include "runtime/text.h"

namespace kald {

namespace {

struct Guard {
  std::int32_t fighters;
  std::uint8_t armids;
  std::uint8_t limpets;
};

// Replaces whatever fighters and mines the sector had and gives both to owner; no other field of
// the record is touched.
void Fortify(SectorRecord& sector, const Guard& guard, std::int16_t owner) {
  sector.set(SectorRecord::Fighters, guard.fighters);
  sector.set(SectorRecord::FighterOwner, owner);
  sector.set(SectorRecord::FighterMode, 0);
  sector.set(SectorRecord::Armids, guard.armids);
  sector.set(SectorRecord::Limpets, guard.limpets);
  sector.set(SectorRecord::MineOwner, owner);
}

void DefendRaceSpace(InstallContext& context, std::int16_t owner) {
  const ModuleSettings& settings = context.settings;
  context.console.ShowLine(Green() + Mark() + " Setting up default " +
                           std::string(race::kHomeNebula) + " defenses...");
  const Guard guard{settings.InitialTerritorialFighters, settings.InitialTerritorialArmids,
                    settings.InitialTerritorialLimpets};
  // Called for each sector scanned, so the time slice is given up once per record, not only for
  // matches.
  auto inRaceSpace = [&](const SectorRecord& sector) {
    ReleaseTimeSlice(settings.EnableTimeSlices);
    return sector.get(SectorRecord::Nebula) == race::kHomeNebula;
  };
  context.host.ForEachRecordWhere<SectorRecord>(1, context.host.MaxSectors(), inRaceSpace,
                                                [&](int s, SectorRecord& sector) {
                                                  Fortify(sector, guard, owner);
                                                  context.host.WriteSector(s, sector);
                                                });
}

void DefendHomeSector(InstallContext& context, std::int16_t owner, int home) {
  const ModuleSettings& settings = context.settings;
  context.console.ShowLine(Green() + Mark() + " Setting up default Home Sector Defenses...");
  SectorRecord sector;
  context.host.ReadSector(home, sector);
  Fortify(sector,
          {settings.InitialHomeSectorFighters, settings.InitialHomeSectorArmids,
           settings.InitialHomeSectorLimpets},
          owner);
  context.host.WriteSector(home, sector);
}

// The neighbours keep their fighters and get half the territorial number on top, whoever
// owned them, and the home sector's mines.
void BeefUpWarpsIntoHome(InstallContext& context, std::int16_t owner, int home) {
  const ModuleSettings& settings = context.settings;
  HostStore& host = context.host;
  context.console.ShowLine(Green() + Mark() +
                           " Beefing Up Defenses in Warps leading into Home Sector...");
  SectorRecord homeSector;
  host.ReadSector(home, homeSector);
  SectorRecord sector;
  // The home sector's warps are read in slot order, and the first empty slot ends the list.
  for (int k = 1; k <= SectorRecord::kWarpSlots; ++k) {
    const int warp = homeSector.Warp(k);
    if (warp == 0) break;
    // A wild warp would end the run half installed with a read error: it is passed over.
    if (warp < 1 || warp > host.MaxSectors()) {
      context.console.ShowLine(Red() + "  " + Mark() + " Warp to sector " + LightRed() +
                               IntToStr(warp) + Red() + " lies outside the universe, skipped...");
      continue;
    }
    host.ReadSector(warp, sector);
    // Summed in 64 bits so that a large existing count plus half the setting cannot overflow
    // before setClamped stores it. For example, with a territorial setting of 1000, a neighbour in
    // the race's nebula already holds 1000 from the first pass and ends with 1500.
    const std::int64_t fighters = static_cast<std::int64_t>(sector.get(SectorRecord::Fighters)) +
                                  settings.InitialTerritorialFighters / 2;
    // Fortify's zero fighters are replaced on the next line; the call is there for the home
    // sector's mine counts and the owner.
    Fortify(sector, {0, settings.InitialHomeSectorArmids, settings.InitialHomeSectorLimpets},
            owner);
    sector.setClamped(SectorRecord::Fighters, fighters);
    host.WriteSector(warp, sector);
  }
}

}  // namespace

void SetUpDefences(InstallContext& context, int raceCorp, int homeSector) {
  // The order matters: the home and neighbour passes overwrite what the nebula pass set in those
  // sectors.
  const std::int16_t owner = CorpOwnerCode(raceCorp);
  DefendRaceSpace(context, owner);
  DefendHomeSector(context, owner, homeSector);
  BeefUpWarpsIntoHome(context, owner, homeSector);
}

}  // namespace kald
