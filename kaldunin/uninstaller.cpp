/*
 * Removes the race from the host files in one run, then deletes the race's own files.
 * RunUninstaller reads the race state, opens the host files, reads the uninstall file's sector
 * list (ending the run if the file exists but cannot be read), loads the warp table and hands an
 * UninstallContext to RemoveRace. RemoveRace runs the steps in a fixed order: limpets on ships,
 * planets, the corporation, players with their ships and messages, deployed defences, and finally
 * the sector restore. The owner code that DeleteCorporation returns is what the player and defence
 * steps match against, while the limpet and planet steps use the corporation number from the race
 * state.
 */
#include "kaldunin/uninstaller.h"

#include <cstring>
#include <iostream>
#include <string>

#include "config/module_settings.h"
#include "config/race_identity.h"
#include "console/colours.h"
#include "console/console.h"
#include "console/screen.h"
#include "hoststore/host_store.h"
#include "navigation/navigator.h"
#include "process/program.h"
#include "reporting/host_colours.h"
#include "reporting/message_cleanup.h"
#include "runtime/fatal_exit.h"
#include "runtime/idle.h"
#include "runtime/module_file.h"
#include "runtime/text.h"

namespace kald {

namespace {

// The bottom row passed to SetWindow. Together with the current row, it bounds the region where
// the run's lines are shown.
constexpr int kLastWindowRow = 23;
// Only ever shown, never stored: a restore line with an empty nebula is reported under this name.
constexpr std::string_view kUnexploredSpace = "*Unexplored Space*";

void ShowHeading(Console& console, std::string_view text) {
  console.ShowLine(LightRed() + Mark() + " " + std::string(text));
}

void ShowDetail(Console& console, const std::string& text) {
  console.ShowLine(Red() + "  " + Mark() + " " + text);
}

std::string Value(std::int64_t number) {
  return LightRed() + IntToStr(number) + Red();
}

std::string FileName(std::string_view name) {
  return LightRed() + std::string(name) + Red();
}

// The lines of KALDRIS.UI, or nothing when there is none. A KALDRIS.UI that is there but cannot
// be opened or read whole ends the run before anything is removed: removing the race without its
// sector list would lose the sectors' names for good, and a second run after the operator mends
// the file finds everything still in place.
std::optional<std::vector<UninstallEntry>> ReadRestoreLines(Console& console,
                                                            const std::string& fileName) {
  std::vector<UninstallEntry> entries;
  const ModuleFileRead file = ReadUninstallFile(fileName, entries);
  switch (file.outcome) {
    case ReadOutcome::Read:
      return entries;
    // A missing file is not an error. The race is still removed; only RestoreSectors is skipped.
    case ReadOutcome::Missing:
      console.ShowLine(LightRed() + std::string(kUninstallFileName) + Red() +
                       " not found, Sector Nebulaes will not be restored.");
      return std::nullopt;
    case ReadOutcome::NotOpened:
      console.ShowFailure(Red() + Mark() + " Error Opening Uninstall data file " +
                          FileName(kUninstallFileName) + ": " + std::strerror(file.error) + ".");
      break;
    case ReadOutcome::ReadFailed:
      console.ShowFailure(Red() + Mark() + " Error Reading Uninstall data file " +
                          FileName(kUninstallFileName) + ": " + std::strerror(file.error) + ".");
      break;
  }
  // Reached only for the two failure outcomes. The run ends with exitcode::kModuleFile before any
  // host record has changed.
  console.ShowFailure(Red() + Mark() +
                      " Nothing was removed; fix the file and run KALDUNIN again.");
  throw FatalExit{exitcode::kModuleFile};
}

void AnnounceRemovalInJournal(HostStore& host) {
  // Written into the host's journal, so it uses host colour codes rather than console colours.
  host.WriteJournal(HostColour(colour::LightBlue) + std::string(race::kCorpName) +
                    HostColour(colour::Blue) + " has been removed from this universe...");
}

// Clears every defence field, including Int116, Int118 and Int120. DeleteDeployedDefences, by
// contrast, clears only the fields of fighters or mines owned by the race.
void ClearSectorDefences(SectorRecord& sector) {
  sector.set(SectorRecord::Fighters, 0);
  sector.set(SectorRecord::FighterOwner, 0);
  sector.set(SectorRecord::Armids, 0);
  sector.set(SectorRecord::Limpets, 0);
  sector.set(SectorRecord::MineOwner, 0);
  sector.set(SectorRecord::FighterMode, 0);
  sector.set(SectorRecord::Int116, 0);
  sector.set(SectorRecord::Int118, 0);
  sector.set(SectorRecord::Int120, 0);
}

void DeleteShipsOf(UninstallContext& context, int user, std::optional<std::int16_t> corpOwner) {
  auto owned = [&](const ShipRecord& ship) {
    ReleaseTimeSlice(context.settings.EnableTimeSlices);
    const std::int16_t owner = ship.get(ShipRecord::Owner);
    // A ship is deleted when its Status is 1 and it belongs to the player or to the removed
    // corporation. With corpOwner empty, owner == corpOwner is always false, so only the player's
    // own ships match.
    return ship.get(ShipRecord::Status) == 1 && (owner == user || owner == corpOwner);
  };
  context.host.ForEachRecordWhere<ShipRecord>(
      1, context.host.MaxShips(), owned, [&](int s, ShipRecord& ship) {
        ShowDetail(context.console, "Deleting Ship: " + TrimRight(ship.get(ShipRecord::Name)));
        context.host.DeleteShip(s, ship);
      });
}

void RestoreSector(UninstallContext& context, const UninstallEntry& entry) {
  // An empty nebula is shown under the unexplored-space name. A stored name starting with '*' is
  // written back as empty, so both forms restore a sector with no nebula.
  const std::string shown = entry.nebula.empty() ? std::string(kUnexploredSpace) : entry.nebula;
  ShowDetail(context.console,
             "Restoring Sector " + Value(entry.sector) + " in Nebulae " + LightRed() + shown);
  SectorRecord sector;
  context.host.ReadSector(entry.sector, sector);
  sector.set(SectorRecord::Nebula, entry.nebula.starts_with('*') ? "" : entry.nebula);
  // The beacon is cleared whatever it held, and all changes reach the sector in a single write.
  sector.set(SectorRecord::Beacon, "");
  ClearSectorDefences(sector);
  context.host.WriteSector(entry.sector, sector);
}

}  // namespace

void RemoveLimpets(UninstallContext& context) {
  ShowHeading(context.console, "Removing Limpets from Trader Ships...");
  // Uses the corporation number from the race state, because DeleteCorporation has not run yet.
  const std::int16_t raceOwner = CorpOwnerCode(context.race.raceCorp);
  auto carriesRaceLimpet = [&](const ShipRecord& ship) {
    ReleaseTimeSlice(context.settings.EnableTimeSlices);
    return ship.get(ShipRecord::Status) == 1 && ship.get(ShipRecord::LimpetOwner) == raceOwner;
  };
  context.host.ForEachRecordWhere<ShipRecord>(
      1, context.host.MaxShips(), carriesRaceLimpet, [&](int s, ShipRecord& ship) {
        ShowDetail(context.console,
                   "Removing Limpet from ship: " + TrimRight(ship.get(ShipRecord::Name)));
        // Only the limpet owner is reset; the ship itself stays.
        ship.set(ShipRecord::LimpetOwner, 0);
        context.host.WriteShip(s, ship);
      });
}

void DeletePlanets(UninstallContext& context) {
  ShowHeading(context.console, "Deleting/Unclaiming Planets...");
  const std::int16_t raceOwner = CorpOwnerCode(context.race.raceCorp);
  auto racePlanet = [&](const PlanetRecord& planet) {
    ReleaseTimeSlice(context.settings.EnableTimeSlices);
    // A planet matches by its corporation name or by the race's owner code, so one that has lost
    // either still goes.
    return planet.get(PlanetRecord::InUse) == 1 &&
           (planet.get(PlanetRecord::CorpName) == race::kCorpName ||
            planet.get(PlanetRecord::Owner) == raceOwner);
  };
  context.host.ForEachRecordWhere<PlanetRecord>(
      1, context.host.MaxPlanets(), racePlanet, [&](int p, PlanetRecord& planet) {
        ShowDetail(context.console,
                   "Deleting Planet: " + TrimRight(planet.get(PlanetRecord::Name)));
        context.host.DeletePlanet(p, planet);
      });
}

std::optional<std::int16_t> DeleteCorporation(UninstallContext& context) {
  ShowHeading(context.console, "Deleting Corporation...");
  CorpRecord corp;
  auto carriesTheName = [&](int c) {
    context.host.ReadCorp(c, corp);
    // The upper-cased name is searched for the race's corporation name as a substring, so a longer
    // name containing it also matches. Every call overwrites the shared corp.
    return UpperCase(corp.get(CorpRecord::Name)).find(race::kCorpName) != std::string::npos;
  };
  // KALDRIS.DAT names the race's record; a human corporation may carry the name as well. Only
  // when that record has lost the name is the last record carrying it taken for the race's.
  // Record 0 is no corporation and is cleared only when it is the one picked. The race's record
  // is not copied into it: nothing of the race stays behind in the host files.
  std::optional<int> raceCorp;
  const int named = context.race.raceCorp;
  // The named record is checked for the name first. A number outside 0 to kCorpCount skips
  // straight to the scan.
  if (named >= 0 && named <= HostStore::kCorpCount && carriesTheName(named)) raceCorp = named;
  // Scanning downward stops at the first hit, which is the highest-numbered record carrying the
  // name.
  for (int c = HostStore::kCorpCount; !raceCorp && c >= 0; --c)
    if (carriesTheName(c)) raceCorp = c;
  if (!raceCorp) return std::nullopt;
  // Read again so that DeleteCorp gets the picked record, whichever record the search read last.
  context.host.ReadCorp(*raceCorp, corp);
  ShowDetail(context.console, "Deleting Corp: " + TrimRight(corp.get(CorpRecord::Name)));
  context.host.DeleteCorp(*raceCorp, corp);
  // The owner code of the removed record, used by the player and defence steps. It is empty when
  // no record carries the name.
  return CorpOwnerCode(*raceCorp);
}

void DeletePlayersAndShips(UninstallContext& context, std::optional<std::int16_t> corpOwner) {
  Console& console = context.console;
  ShowHeading(console, "Deleting Players & Ships...");
  auto racePlayer = [&](const UserRecord& user) {
    ReleaseTimeSlice(context.settings.EnableTimeSlices);
    return IsRacePlayerLoginAnyCase(user.get(UserRecord::LoginName));
  };
  context.host.ForEachRecordWhere<UserRecord>(
      1, context.host.MaxUsers(), racePlayer, [&](int u, UserRecord& user) {
        const std::string name = TrimRight(user.get(UserRecord::Name));
        // Ships and messages are deleted before the user record, while u still names this player.
        DeleteShipsOf(context, u, corpOwner);
        ShowDetail(console, "Deleting Player: " + name + "'s Messages");
        DeletePlayerMessages(context.host, console, static_cast<std::int16_t>(u));
        ShowDetail(console, "Deleting Player: " + name);
        context.host.DeleteUser(u, user);
      });
}

void DeleteDeployedDefences(UninstallContext& context, std::optional<std::int16_t> corpOwner) {
  Console& console = context.console;
  ShowHeading(console, "Deleting Deployed Fighters and Mines...");
  auto defendedByRace = [&](const SectorRecord& sector) {
    ReleaseTimeSlice(context.settings.EnableTimeSlices);
    // With corpOwner empty no sector matches, so the step clears nothing.
    return sector.get(SectorRecord::FighterOwner) == corpOwner ||
           sector.get(SectorRecord::MineOwner) == corpOwner;
  };
  context.host.ForEachRecordWhere<SectorRecord>(
      1, context.host.MaxSectors(), defendedByRace, [&](int s, SectorRecord& sector) {
        // Fighters and mines are checked separately because a sector may hold either or both. When
        // both belong to the race, the sector is written twice, and the second write carries both
        // clears.
        if (sector.get(SectorRecord::FighterOwner) == corpOwner) {
          ShowDetail(console, "Deleting " + Value(sector.get(SectorRecord::Fighters)) +
                                  " deployed fighters in sector " + Value(s));
          sector.set(SectorRecord::Fighters, 0);
          sector.set(SectorRecord::FighterOwner, 0);
          context.host.WriteSector(s, sector);
        }
        if (sector.get(SectorRecord::MineOwner) == corpOwner) {
          ShowDetail(console, "Deleting " + Value(sector.get(SectorRecord::Armids)) +
                                  " deployed Armid Mines in sector " + Value(s));
          ShowDetail(console, "Deleting " + Value(sector.get(SectorRecord::Limpets)) +
                                  " deployed Limpet Mines in sector " + Value(s));
          sector.set(SectorRecord::Armids, 0);
          sector.set(SectorRecord::Limpets, 0);
          sector.set(SectorRecord::MineOwner, 0);
          context.host.WriteSector(s, sector);
        }
      });
}

void RestoreSectors(UninstallContext& context, const std::vector<UninstallEntry>& entries) {
  ShowHeading(context.console, "Restoring Sector Information...");
  const int maxSectors = context.host.MaxSectors();
  for (std::size_t line = 0; line < entries.size(); ++line) {
    ReleaseTimeSlice(context.settings.EnableTimeSlices);
    const UninstallEntry& entry = entries[line];
    // Each entry is checked against MaxSectors before any read. The reported line number counts
    // entries from 1.
    if (entry.sector >= 1 && entry.sector <= maxSectors) {
      RestoreSector(context, entry);
      continue;
    }
    // A damaged line would name a record outside the sector file.
    ShowDetail(context.console, "Line " + Value(static_cast<std::int64_t>(line) + 1) + " of " +
                                    std::string(kUninstallFileName) + " names sector " +
                                    Value(entry.sector) + ", outside 1 to " + Value(maxSectors) +
                                    "; skipped.");
  }
}

void RemoveRace(UninstallContext& context,
                const std::optional<std::vector<UninstallEntry>>& restore) {
  // The order matters: the corporation goes before players and defences, whose tests use its owner
  // code, and sectors are restored last.
  RemoveLimpets(context);
  DeletePlanets(context);
  const std::optional<std::int16_t> corpOwner = DeleteCorporation(context);
  DeletePlayersAndShips(context, corpOwner);
  DeleteDeployedDefences(context, corpOwner);
  if (restore) RestoreSectors(context, *restore);
}

void RunUninstaller(Program& program) {
  Console& console = program.console();
  HostStore& host = program.host();
  // The race state is read first; the limpet, planet and corporation steps use its corporation
  // number.
  program.ReadRaceState();
  host.OpenHostFiles();
  console.SetWindow(1, console.WhereY(), Screen::kColumns, kLastWindowRow);

  const std::string uninstallFile = program.ModuleFile(kUninstallFileName);
  // Read before any change, so a bad file stops the run with every host record still in place.
  const auto restore = ReadRestoreLines(console, uninstallFile);

  // The warp table is loaded as in every batch program, with its lines.
  Navigator navigator(program.warps(), host, console, program.settings(), std::cin,
                      program.ModuleFile(""));
  navigator.LoadWarpTable();
  UninstallContext context{console, host, program.settings(), program.race()};
  RemoveRace(context, restore);
  // The announcement is written while the host files are still open, and only after every removal
  // step has finished.
  AnnounceRemovalInJournal(host);
  host.CloseHostFiles();

  // Every removal step ends the run on a failure, so the files that let a later run finish the
  // job go only now, and KALDRIS.DAT last. Each is journaled first: a run rolled back after this
  // point gets them back along with the host records.
  auto deleteFile = [&](const std::string& path) {
    host.BeforeModuleChange(path);
    DeleteModuleFile(path);
  };
  for (std::string_view file : {kSpaceLanesFile, kMaxHopsFile, kPortsFile})
    deleteFile(program.ModuleFile(file));
  deleteFile(uninstallFile);
  deleteFile(program.ModuleFile(kRaceStateFileName));
  console.ShowLine(Red() + Mark() + " " + LightRed() + std::string(race::kCorpName) + Red() +
                   " has been removed from this universe...");
}

}  // namespace kald
