// Restock phases that work on race space: its sector defences, the foreign planets inside it,
// and its growth by one sector a day.

#include <algorithm>
#include <cstdint>
#include <string>

#include "config/module_file_failure.h"
#include "config/module_settings.h"
#include "config/uninstall_file.h"
#include "console/colours.h"
#include "console/console.h"
#include "hoststore/host_store.h"
#include "kaldris/record_passes.h"
#include "kaldris/restock.h"
#include "kaldris/run_state.h"
#include "navigation/navigator.h"
#include "reporting/host_colours.h"
#include "runtime/text.h"

namespace kald {
namespace {

constexpr std::int64_t kSectorFighterLimit = 1000000;
constexpr std::int64_t kMineLimit = 250;
// This is the NavHaz added for each destroyed planet, capped at 255 where it is applied.
constexpr int kDestroyedPlanetHazard = 20;

bool InRaceSpace(const SectorRecord& sector) {
  return sector.get(SectorRecord::Nebula) == race::kHomeNebula;
}

std::string SectorText(int s) {
  return Yellow() + std::to_string(s) + Green();
}

struct DefenceRestock {
  std::int32_t fighters;
  std::uint8_t armids;
  std::uint8_t limpets;
};

// The home sector takes the home restock amounts. Every other sector takes the territorial
// amounts.
DefenceRestock DefencesFor(const RunState& run, int s) {
  const ModuleSettings& set = run.settings;
  if (s == run.homeSector) {
    return {set.RestockHomeSectorFighters, set.RestockHomeSectorArmids,
            set.RestockHomeSectorLimpets};
  }
  return {set.RestockTerritorialFighters, set.RestockTerritorialArmids,
          set.RestockTerritorialLimpets};
}

void RestockDefencesOf(RunState& run, int s) {
  DefenceRestock amounts = DefencesFor(run, s);
  SectorRecord& sector = run.sector;
  run.ShowStep("  ", "Restocking Fighters in Sector " + SectorText(s) + "...");
  // Fighters are always topped up, capped at one million.
  GrowTo(sector, SectorRecord::Fighters, amounts.fighters, kSectorFighterLimit);
  // Mines are topped up only where the race owns them and some remain, so no new minefield is ever
  // laid here.
  bool raceMines = sector.get(SectorRecord::MineOwner) == run.RaceOwner();
  if (raceMines && sector.get(SectorRecord::Armids) > 0) {
    run.ShowStep("    ", "Restocking Armid Mines in Sector " + SectorText(s) + "...");
    GrowTo(sector, SectorRecord::Armids, amounts.armids, kMineLimit);
  }
  if (raceMines && sector.get(SectorRecord::Limpets) > 0) {
    run.ShowStep("      ", "Restocking Limpet Mines in Sector " + SectorText(s) + "...");
    GrowTo(sector, SectorRecord::Limpets, amounts.limpets, kMineLimit);
  }
  run.WriteSector(s);
}

// The journal names the race corporation: no race player is the working user this early.
void DestroyForeignPlanet(RunState& run, int s, int p) {
  // The name is saved before the record is cleared, because both the console line and the journal
  // entry need it.
  std::string name = TrimRight(run.planet.get(PlanetRecord::Name));
  run.ShowStep("    ", "Destroying planet " + Magenta() + name + Green() + "...");
  // The phase's own line: "Destroyed" is light red like everywhere in the run's progress lines
  // (the reports' lines of the same wording are plain green).
  run.ShowStep("    ", "Writing Planet " + LightRed() + "Destroyed" + Green() +
                           " Message to Daily Journal... ");
  run.store.WriteJournal(HostColour(11) + std::string(race::kCorpName) + ColourCode(140, 0) +
                         " DESTROYED " + HostColour(2) + " the planet " + HostColour(5) + name);
  // Example: NavHaz 245 plus 20 is cut to 255.
  GrowTo(run.sector, SectorRecord::NavHaz, kDestroyedPlanetHazard, 255);
  run.WriteSector(s);
  // Clearing InUse and Sector drops the planet from the sector's planets, so later counts skip it.
  run.planet.set(PlanetRecord::Name, "");
  run.planet.set(PlanetRecord::InUse, 0);
  run.planet.set(PlanetRecord::Sector, 0);
  run.WritePlanet(p);
}

// run.sector must hold w here; the caller reads it first.
bool MayBecomeRaceSpace(RunState& run, int w) {
  return !InRaceSpace(run.sector) && !run.store.IsFedSpace(w) && !run.navigator.IsOnSpaceLane(w);
}

// The sector's line is in KALDRIS.UI before the sector changes: a sector the uninstaller could
// not give back is never converted.
void AppendUninstallLine(const RunState& run, int sector, std::string_view formerNebula) {
  UninstallWriter file;
  const std::string path = (run.moduleDir / kUninstallFileName).string();
  run.store.BeforeModuleChange(path);
  int error = file.OpenForAppend(path);
  if (error == 0) error = file.Add(sector, formerNebula);
  // A close error counts only when nothing failed earlier, so the first error is the one reported.
  if (const int closeError = file.Close(); error == 0) error = closeError;
  if (error == 0) return;
  StopOnModuleFile(run.console, "Writing", kUninstallFileName, error,
                   {"Sector " + SectorText(sector) + Red() + " was not converted."});
}

void ConvertSector(RunState& run, int w) {
  // The former nebula is saved before the change so the uninstall line can record it.
  std::string former = run.sector.get(SectorRecord::Nebula);
  // An empty nebula is shown as unexplored.
  std::string formerText = former.empty() ? DarkGrey() + "*Unexplored*" : Yellow() + former;
  run.console.ShowLine(StepText("  ", "Converting sector " + SectorText(w) + " in "), false);
  run.console.ShowLine(formerText, false);
  run.console.ShowLine(Green() + " to " + Yellow() + std::string(race::kHomeNebula) + Green() +
                       "...");
  // The uninstall line is written before the nebula changes.
  AppendUninstallLine(run, w, former);
  run.sector.set(SectorRecord::Nebula, race::kHomeNebula);
  run.sector.set(SectorRecord::Beacon, race::kSpaceBeacon);
  run.WriteSector(w);
}

}  // namespace

void RestockSectorDefences(RunState& run) {
  run.ShowStep("", "Restocking " + LightCyan() + std::string(race::kCorpName) + Green() +
                       "'s Sector Defenses...");
  // Only race-space sectors that already hold race fighters qualify.
  auto defended = [&](const SectorRecord& sector) {
    return InRaceSpace(sector) && sector.get(SectorRecord::FighterOwner) == run.RaceOwner() &&
           sector.get(SectorRecord::Fighters) > 0;
  };
  ForEachSectorWhere(run, defended, [&](int s) {
    RestockDefencesOf(run, s);
    return true;
  });
}

void DestroyEnemyPlanets(RunState& run) {
  run.ShowStep("  ", "Scanning " + Yellow() + std::string(race::kHomeNebula) + Green() + " for " +
                         LightRed() + "ENEMY" + Green() + " planets...");
  ForEachSectorWhere(run, InRaceSpace, [&](int s) {
    // The inner step always returns true, so one sector's planets never stop the sector pass.
    return ForEachPlanetWith(run, RecordKey::PlanetSector, s, [&](int p) {
      // Ownership is judged by CorpName, and the sector is rechecked against the fresh record.
      if (run.planet.get(PlanetRecord::CorpName) != race::kCorpName &&
          run.planet.get(PlanetRecord::Sector) == s) {
        DestroyForeignPlanet(run, s, p);
      }
      return true;
    });
  });
}

void ExpandTerritory(RunState& run) {
  if (!run.settings.AllowTerritoryExpansion) return;
  ForEachSectorWhere(run, InRaceSpace, [&](int s) {
    for (int k = 1; k <= SectorRecord::kWarpSlots; ++k) {
      int w = run.sector.Warp(k);
      // Empty warp slots and numbers outside 1..MaxSectors are skipped.
      if (w <= 0 || w > run.store.MaxSectors()) continue;
      // Reading the neighbour replaces run.sector, so sector s is read back below before its next
      // warp slot is taken.
      run.ReadSector(w);
      if (MayBecomeRaceSpace(run, w)) {
        ConvertSector(run, w);
        // Converting one sector ends the pass, so race space grows by at most one sector a day.
        return false;
      }
      run.ReadSector(s);
    }
    return true;
  });
}

// Planets are restocked before citadels are checked, and a new planet is founded before foreign
// planets are destroyed and the territory grows.
void RunRestockPhases(RunState& run) {
  RestockPlanets(run);
  UpgradeCitadels(run);
  RestockSectorDefences(run);
  FoundNewPlanet(run);
  DestroyEnemyPlanets(run);
  ExpandTerritory(run);
}

}  // namespace kald
