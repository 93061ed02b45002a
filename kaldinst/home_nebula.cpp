/*
 * Picks and converts the race's home nebula from one snapshot of every sector record. Sector
 * counts are taken per table name, sorted ascending and tried largest first. The first nebula
 * whose sectors hold no planet and lie off FedSpace and the major space lanes is chosen, and its
 * lowest sector with the fewest warps becomes the home sector. The snapshot is never refreshed, so
 * later steps still match sectors by the old nebula name.
 */
#include "kaldinst/home_nebula.h"

#include <algorithm>
#include <optional>
#include <string>
#include <unordered_set>

#include "config/module_file_failure.h"
#include "config/module_settings.h"
#include "config/race_identity.h"
#include "config/uninstall_file.h"
#include "console/colours.h"
#include "console/console.h"
#include "hoststore/host_store.h"
#include "hoststore/nebula_names.h"
#include "kaldinst/install_context.h"
#include "navigation/navigator.h"
#include "runtime/fatal_exit.h"
#include "runtime/idle.h"
#include "runtime/text.h"

namespace kald {

namespace {

// Sector records 1..MaxSectors as they are before the conversion (index = sector number).
// Nothing is written until the home sector is chosen, so one reading serves every step.
std::vector<SectorRecord> ReadAllSectors(InstallContext& context) {
  // Index 0 holds a default record that is never used, so sector s sits at index s;
  // CountNebulaSizes skips it.
  std::vector<SectorRecord> sectors(static_cast<std::size_t>(context.host.MaxSectors()) + 1);
  context.host.ForEachRecord<SectorRecord>(1, context.host.MaxSectors(),
                                           [&](std::int32_t s, const SectorRecord& sector) {
                                             sectors[static_cast<std::size_t>(s)] = sector;
                                             return true;
                                           });
  return sectors;
}

// The sectors holding a planet record in use.
std::unordered_set<int> PlanetSectors(InstallContext& context) {
  // A set, so several planets in one sector count once and each sector is looked up directly.
  std::unordered_set<int> sectors;
  context.host.ForEachRecord<PlanetRecord>(1, context.host.MaxPlanets(),
                                           [&](std::int32_t, const PlanetRecord& planet) {
                                             // Only records whose InUse field is 1 are counted;
                                             // any other value is passed over.
                                             if (planet.get(PlanetRecord::InUse) == 1)
                                               sectors.insert(planet.get(PlanetRecord::Sector));
                                             return true;
                                           });
  return sectors;
}

bool InNebula(const SectorRecord& sector, std::string_view name) {
  return sector.get(SectorRecord::Nebula) == name;
}

bool IsFedSpaceOrLane(InstallContext& context, int s) {
  return context.host.IsFedSpace(s) || context.lanes.IsOnSpaceLane(s);
}

bool NebulaQualifies(InstallContext& context, const NebulaSize& nebula,
                     const std::vector<SectorRecord>& sectors,
                     const std::unordered_set<int>& planetSectors) {
  // A nebula with no sectors would pass the loop below with nothing to reject it, so it is refused
  // here.
  if (nebula.sectors == 0) return false;
  for (int s = 1; s < static_cast<int>(sectors.size()); ++s) {
    if (!InNebula(sectors[static_cast<std::size_t>(s)], nebula.name)) continue;
    // One planet, FedSpace or lane sector fails the whole nebula.
    if (planetSectors.contains(s) || IsFedSpaceOrLane(context, s)) return false;
  }
  return true;
}

// Closes the host files before the message and ends with exit code 1, unlike the installer's
// shortage message, which ends with 99.
[[noreturn]] void CannotInstall(InstallContext& context, const std::vector<std::string>& reason) {
  context.host.CloseHostFiles();
  context.console.ShowFailure(LightRed() + "CANNOT INSTALL!");
  context.console.ShowLine("");
  for (const std::string& line : reason)
    context.console.ShowFailure(Red() + line);
  context.console.ShowLine("");
  throw FatalExit{1};
}

// The largest qualifying nebula, tried from the end of the sorted table.
const NebulaSize& SearchForNebula(InstallContext& context, const std::vector<NebulaSize>& nebulae,
                                  const std::vector<SectorRecord>& sectors) {
  Console& console = context.console;
  console.ShowLine(Green() + Mark() + " Searching for a Nebulae...");
  const std::unordered_set<int> planetSectors = PlanetSectors(context);
  // Reverse order tries the largest nebula first. Among equal sizes, the later table entry is
  // tried first, since the sort keeps table order: if A and B both have 12 sectors and A comes
  // first in the table, B is tried before A.
  for (auto nebula = nebulae.rbegin(); nebula != nebulae.rend(); ++nebula) {
    const std::string name = TrimRight(nebula->name);
    console.ShowLine(Green() + "  " + Mark() + " Scanning " + LightGreen() + name + Green() +
                     " for existing planets...");
    if (NebulaQualifies(context, *nebula, sectors, planetSectors)) {
      console.ShowLine(Green() + "    " + Mark() + " " + LightGreen() + name + Green() +
                       " passed!");
      return *nebula;
    }
    // The last, smallest nebula gets no failure lines; the CANNOT INSTALL message follows at once.
    if (std::next(nebula) == nebulae.rend()) break;
    console.ShowLine(Red() + "    " + Mark() + " " + LightRed() + name + Red() +
                     " failed because it either contains existing planets,");
    console.ShowLine(Red() + "is located in FedSpace or in a Major Space Lane...");
  }
  // Reached only when every nebula failed; so far there have only been reads, so the host files
  // are unchanged.
  CannotInstall(context,
                {"There are no nebulaes available to convert to the Morhavel Nebulae, because",
                 "they all either contain existing planets, or the ones that do not are in",
                 "FedSpace or a Major Space Lane.  Either move a players existing home sector",
                 "elsewhere or do a BIGBANG..."});
}

// The lowest sector of the nebula with the fewest warps (a sector has at most six).
int FindHomeSector(InstallContext& context, std::string_view name,
                   const std::vector<SectorRecord>& sectors) {
  Console& console = context.console;
  // Warp counts are tried from 1 upward and sectors from 1 upward, so the fewest warps wins and
  // the lowest number breaks ties. For example, sectors 12 and 55 with 2 warps and sector 40 with
  // 3 give 12. A sector with no warp never matches.
  for (int w = 1; w <= SectorRecord::kWarpSlots; ++w) {
    console.ShowLine(Green() + " " + Mark() + " Scanning for a home sector with only " +
                         LightGreen() + IntToStr(w) + Green() + " warp(s)...  ",
                     false);
    for (int s = 1; s < static_cast<int>(sectors.size()); ++s) {
      const SectorRecord& sector = sectors[static_cast<std::size_t>(s)];
      if (InNebula(sector, name) && WarpCount(sector) == w) {
        console.ShowLine(LightGreen() + "Found One!");
        return s;
      }
    }
    console.ShowLine(LightRed() + "Not Found...");
  }
  // Every sector of the nebula is a dead end with no way in or out: no home for the race.
  CannotInstall(context, {"No sector of " + TrimRight(name) +
                              " has a warp, so it cannot hold the home sector of THE KALDRIS.",
                          "Check the universe's warps or do a BIGBANG..."});
}

void ConvertSector(InstallContext& context, int s, std::string_view beacon) {
  SectorRecord sector;
  context.host.ReadSector(s, sector);
  // The uninstall entry with the old nebula name is added before the sector changes, so each
  // converted sector is on record to be given back. A failed entry closes the host files and is
  // reported through StopOnModuleFile.
  if (const int error = context.uninstall.Add(s, sector.get(SectorRecord::Nebula)); error != 0) {
    context.host.CloseHostFiles();
    StopOnModuleFile(context.console, "Writing Uninstall file", kUninstallFileName, error,
                     {"Sector " + IntToStr(s) + " was not converted.",
                      "Run KALDUNIN to remove what was installed."});
  }
  sector.set(SectorRecord::Nebula, race::kHomeNebula);
  // The home sector gets kHomeBeacon; every other converted sector gets kSpaceBeacon.
  sector.set(SectorRecord::Beacon, beacon);
  context.host.WriteSector(s, sector);
}

void MakeHomeSector(InstallContext& context, int home) {
  context.console.ShowLine(Green() + Mark() + " Making " + LightGreen() + IntToStr(home) + Green() +
                           " the Home Sector...");
  // Converted before the rest, so it is the first entry in the uninstall file.
  ConvertSector(context, home, race::kHomeBeacon);
  context.console.ShowLine("");
}

void ConvertRestOfNebula(InstallContext& context, std::string_view name, int home,
                         const std::vector<SectorRecord>& sectors) {
  Console& console = context.console;
  console.ShowLine(Green() + Mark() + " Creating the rest of " + std::string(race::kHomeNebula) +
                   "...");
  for (int s = 1; s < static_cast<int>(sectors.size()); ++s) {
    // The time slice is given up for every sector scanned, skipped ones included.
    ReleaseTimeSlice(context.settings.EnableTimeSlices);
    // The snapshot still holds the old nebula names, so the test uses the chosen table name; the
    // home sector, already converted, is skipped.
    if (s == home || !InNebula(sectors[static_cast<std::size_t>(s)], name)) continue;
    if (IsFedSpaceOrLane(context, s)) continue;
    console.ShowLine(Green() + "  " + Mark() + " Converting sector " + LightGreen() + IntToStr(s) +
                     Green() + " in " + LightGreen() + TrimRight(name) + Green() + " to " +
                     std::string(race::kHomeNebula) + "...");
    ConvertSector(context, s, race::kSpaceBeacon);
  }
  console.ShowLine("");
  console.ShowLine("");
}

}  // namespace

std::vector<NebulaSize> CountNebulaSizes(InstallContext& context,
                                         const std::vector<SectorRecord>& sectors) {
  Console& console = context.console;
  console.ShowLine(Green() + Mark() + " Calculating Nebulae Sizes...");
  std::vector<NebulaSize> nebulae;
  for (std::string_view name : kNebulaNames) {
    // begin() + 1 leaves out the unused index 0.
    const auto count = std::count_if(sectors.begin() + 1, sectors.end(),
                                     [&](const SectorRecord& s) { return InNebula(s, name); });
    // The name views the table's text; its characters are not copied.
    nebulae.push_back({name, static_cast<int>(count)});
    console.ShowLine(Green() + "  " + Mark() + " " + LightGreen() + TrimRight(name) + Green() +
                     " is comprised of " + LightGreen() + IntToStr(count) + Green() +
                     " sectors...");
  }
  console.ShowLine("");
  return nebulae;
}

void SortNebulaeBySize(std::vector<NebulaSize>& nebulae) {
  // The host's bubble sort never swaps equal neighbours: a stable sort gives the same order.
  std::stable_sort(nebulae.begin(), nebulae.end(),
                   [](const NebulaSize& a, const NebulaSize& b) { return a.sectors < b.sectors; });
}

int ChooseHomeNebulaAndSector(InstallContext& context) {
  Console& console = context.console;
  const std::vector<SectorRecord> sectors = ReadAllSectors(context);
  std::vector<NebulaSize> nebulae = CountNebulaSizes(context, sectors);

  console.ShowLine(Green() + Mark() + " Sorting Nebulaes...");
  SortNebulaeBySize(nebulae);

  // A reference into nebulae, valid while this function runs.
  const NebulaSize& chosen = SearchForNebula(context, nebulae, sectors);
  console.ShowLine(Green() + Mark() + " " + LightGreen() + TrimRight(chosen.name) + Green() +
                   " will become the " + std::string(race::kHomeNebula) + " with " + LightGreen() +
                   IntToStr(chosen.sectors, 2) + Green() + " sectors...");
  console.ShowLine("");

  // The home sector is converted first, then the rest of the nebula, both found by the chosen
  // nebula's former name. The caller writes the returned home number to KALDRIS.DAT.
  const int home = FindHomeSector(context, chosen.name, sectors);
  MakeHomeSector(context, home);
  ConvertRestOfNebula(context, chosen.name, home, sectors);
  return home;
}

}  // namespace kald
