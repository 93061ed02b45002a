/*
 * Runs one race ship's passage into a sector as a fixed sequence of hazards. These are the
 * navigational hazard, limpets, mines, sector cannons, deployed fighters, a second cannon pass,
 * enemy ships, the starport, and planet invasion. A Fight carries the run, the sector, the user,
 * the ship's remaining strength and the photon flag. Each step edits the run's shared ship and
 * sector buffers and writes them back. Any step that returns false means the ship is lost, and the
 * encounter stops there. A photon launch, decided first, silences the mines, fighters and sector
 * cannons.
 */
#include "kaldris/encounter.h"

#include <algorithm>
#include <string>

#include "config/module_settings.h"
#include "console/console.h"
#include "hoststore/host_store.h"
#include "kaldris/encounter_combat.h"
#include "kaldris/encounter_rules.h"
#include "kaldris/encounter_text.h"
#include "kaldris/outcomes.h"
#include "kaldris/record_passes.h"
#include "reporting/reports.h"
#include "runtime/random.h"

namespace kald {

namespace {

// There are two passes over the cannons. The first counts only planets whose InUse is exactly 1
// and shows the damage that lands. The second uses PlanetInUse and shows the full blast.
enum class QuasarPass { First, Second };

// Three or more foreign planets outside race space: the race fires photons, and the sector's
// mines, fighters and cannons stay quiet for this encounter.
void LaunchPhotons(Fight& fight) {
  RunState& run = fight.run;
  // Photons are never fired inside the race's home nebula.
  if (!run.settings.AllowPhotons || run.sector.get(SectorRecord::Nebula) == race::kHomeNebula) {
    return;
  }
  int foreignPlanets = 0;
  // The sector is checked again inside the walk. A counted planet is in use, not the player's own,
  // and not of the race corporation.
  ForEachPlanetWith(run, RecordKey::PlanetSector, fight.sector, [&](int) {
    const PlanetRecord& planet = run.planet;
    if (planet.get(PlanetRecord::Sector) == fight.sector && planet.get(PlanetRecord::InUse) == 1 &&
        planet.get(PlanetRecord::Owner) != run.PlayerOwner() &&
        planet.get(PlanetRecord::CorpName) != race::kCorpName) {
      ++foreignPlanets;
    }
    return true;
  });
  // Two foreign planets fire nothing; three set the photon flag.
  if (foreignPlanets < 3) return;
  fight.photon = true;
  ReportPhotonLaunched(run.reports, run.user);
}

bool CrossNavigationHazard(Fight& fight) {
  RunState& run = fight.run;
  int hazard = run.sector.get(SectorRecord::NavHaz);
  // No hazard, or a failed Odds roll, lets the ship pass untouched.
  if (hazard <= 0 || !run.random.Odds(hazard)) return true;
  run.Sound(0, 2);
  // A NavHaz of 7 deals 70.
  std::int64_t damage = hazard * 10;
  LoseStrength(fight, damage);
  ShowDamageLine(fight, damage, "Navigational Hazards...");
  if (!fight.Destroyed()) return true;
  ReportHazardDestruction(run.reports, run.user, RaceShipClass(fight));
  DamageExceeded(run, fight.u, fight.sector, 1, 0);
  return false;
}

void TriggerLimpets(Fight& fight) {
  RunState& run = fight.run;
  int limpets = run.sector.get(SectorRecord::Limpets);
  std::int16_t owner = run.sector.get(SectorRecord::MineOwner);
  // Without limpets, or when the race owns the mines, nothing happens.
  if (limpets == 0 || IsRace(fight, owner)) return;
  run.console.ShowLine(LineStart(6) + RaceName(run) +
                       " hears a faint click on the hull of his ship...");
  // The limpet stays on the hull: the next round's scan finds it and taunts its owner.
  run.ship.set(ShipRecord::LimpetOwner, owner);
  WriteRaceShip(fight);
  // Each encounter takes one limpet from the sector, so 3 become 2.
  run.sector.set(SectorRecord::Limpets, static_cast<std::uint8_t>(limpets - 1));
  run.WriteSector(fight.sector);
  ReportLimpetActivated(run.reports, owner, static_cast<std::int16_t>(fight.sector));
}

// Each disruptor clears up to 12 mines.
void DisruptMines(Fight& fight, std::int16_t owner) {
  RunState& run = fight.run;
  ShipRecord& ship = run.ship;
  SectorRecord& sector = run.sector;
  while (ship.get(ShipRecord::MineDisruptors) > 0 && sector.get(SectorRecord::Armids) > 0) {
    int armids = sector.get(SectorRecord::Armids);
    // With 30 armids and a draw of 4, 5 are disrupted and 25 remain. The max keeps the count from
    // going below zero.
    int disrupted = run.random(std::min(armids, 12)) + 1;
    sector.set(SectorRecord::Armids, static_cast<std::uint8_t>(std::max(armids - disrupted, 0)));
    ship.set(ShipRecord::MineDisruptors,
             static_cast<std::int16_t>(ship.get(ShipRecord::MineDisruptors) - 1));
    ReportMinesDisrupted(run.reports, owner, static_cast<std::int16_t>(disrupted),
                         static_cast<std::int16_t>(fight.sector), run.user);
  }
}

bool CrossArmidMines(Fight& fight) {
  RunState& run = fight.run;
  SectorRecord& sector = run.sector;
  std::int16_t owner = sector.get(SectorRecord::MineOwner);
  // Mines are skipped under photons, when the sector has none, or when the race owns them.
  if (fight.photon || sector.get(SectorRecord::Armids) == 0 || IsRace(fight, owner)) return true;
  if (run.settings.AllowMineDisruptors) DisruptMines(fight, owner);

  int armids = sector.get(SectorRecord::Armids);
  // With 10 armids and a draw of 6, the ship takes 3 hits. That is 33 damage before it is cut to
  // the ship's strength.
  int hits = (run.random(armids) + 1) / 2;
  sector.set(SectorRecord::Armids, static_cast<std::uint8_t>(armids - hits));
  sector.setClamped(SectorRecord::NavHaz, sector.get(SectorRecord::NavHaz) + 1);  // the wreckage
  run.WriteSector(fight.sector);

  std::int64_t damage = CutToStrength(fight, hits * 11);
  CombatSound(fight);
  ShowDamageLine(fight, damage, "Enemy Armid Mines...");
  auto sectorNumber = static_cast<std::int16_t>(fight.sector);
  ReportMineDamage(run.reports, owner, sectorNumber, Clamp32(damage), run.user,
                   RaceShipClass(fight));
  ApplyDamage(fight, damage);
  if (!fight.Destroyed()) return true;
  ReportShipDestroyedByMines(run.reports, owner, sectorNumber, run.user, RaceShipClass(fight));
  ShipLost(fight, owner);
  return false;
}

// A planet fires its sector cannon only when it is foreign, in use, at citadel 4 or higher, and
// has a cannon level and fuel ore above zero.
bool ArmedForSectorQuasar(const Fight& fight, const PlanetRecord& planet, QuasarPass pass) {
  bool exists =
      pass == QuasarPass::First ? planet.get(PlanetRecord::InUse) == 1 : PlanetInUse(planet);
  return planet.get(PlanetRecord::Sector) == fight.sector &&
         !IsRace(fight, planet.get(PlanetRecord::Owner)) && exists &&
         planet.get(PlanetRecord::Citadel) >= 4 && planet.get(PlanetRecord::SectorQuasar) > 0 &&
         planet.get(PlanetRecord::FuelOre) > 0;
}

// Every armed foreign planet of the sector fires its sector-level cannon. The second pass
// shows the blast as fired, before it is cut to what is left of the ship.
bool FireSectorQuasars(Fight& fight, QuasarPass pass) {
  RunState& run = fight.run;
  if (fight.photon) return true;
  return ForEachPlanetWith(run, RecordKey::PlanetSector, fight.sector, [&](int p) {
    PlanetRecord& planet = run.planet;
    if (!ArmedForSectorQuasar(fight, planet, pass)) return true;
    std::int64_t blast =
        SectorBlast(planet.get(PlanetRecord::FuelOre), planet.get(PlanetRecord::SectorQuasar));
    // The planet pays for the full blast before the blast is cut to the ship's strength.
    PayForBlast(fight, p, blast);
    std::int64_t landing = CutToStrength(fight, blast);
    CombatSound(fight);
    ShowDamageLine(fight, pass == QuasarPass::First ? landing : blast,
                   PlanetName(planet) + "'s, [" + Count(p) + "] Sector Level Quasar Blast...");
    ReportQuasarBlast(run.reports, planet.get(PlanetRecord::Owner), planet, run.user,
                      Clamp32(landing), QuasarLevel::Sector);
    // Each planet's step returns QuasarBlastLands's result. The walk's result goes back to
    // Encounter, which stops on false.
    return QuasarBlastLands(fight, landing);
  });
}

// Killing a player's fighters costs or earns alignment by the owner's own standing.
void ChangeAlignmentForFighters(Fight& fight, std::int16_t owner, std::int64_t fightersLost) {
  RunState& run = fight.run;
  // An owner number beyond the user records has no record to read, so alignment stays as it is.
  if (owner > run.store.MaxUsers()) return;
  UserRecord fighterOwner;
  run.store.ReadUser(owner, fighterOwner);
  std::int32_t alignment = run.user.get(UserRecord::Alignment);
  run.user.setClamped(
      UserRecord::Alignment,
      alignment +
          AlignmentChange(alignment, fighterOwner.get(UserRecord::Alignment), fightersLost));
}

bool FightDeployedFighters(Fight& fight) {
  RunState& run = fight.run;
  SectorRecord& sector = run.sector;
  ShipRecord& ship = run.ship;
  std::int32_t deployed = sector.get(SectorRecord::Fighters);
  std::int16_t owner = sector.get(SectorRecord::FighterOwner);
  if (fight.photon || deployed <= 0 || IsRace(fight, owner)) return true;

  // A negative fighter count is treated as 0. With 40 carried against 100, the sector keeps 60 and
  // the ship keeps none. With 150 against 100, the sector is cleared, its owner reset, and the
  // ship keeps 50.
  std::int32_t carried = std::max(ship.get(ShipRecord::Fighters), 0);
  std::int32_t lost = std::min(carried, deployed);
  if (carried >= deployed) {
    sector.set(SectorRecord::Fighters, 0);
    sector.set(SectorRecord::FighterOwner, 0);
  } else {
    sector.set(SectorRecord::Fighters, deployed - carried);
  }
  ship.set(ShipRecord::Fighters, carried - lost);
  run.WriteSector(fight.sector);
  // Owner 0 has no user record, so alignment is untouched.
  if (owner > 0) ChangeAlignmentForFighters(fight, owner, lost);

  CombatSound(fight);
  ShowDamageLine(fight, deployed, "Enemy Fighters...");
  // Strength falls by the whole deployed count, not only by the fighters lost.
  LoseStrength(fight, deployed);
  auto sectorNumber = static_cast<std::int16_t>(fight.sector);
  if (fight.Destroyed()) {
    ReportFighterDamage(run.reports, owner, sectorNumber, deployed, run.user, RaceShipClass(fight));
    ReportShipDestroyedByFighters(run.reports, owner, sectorNumber, run.user, RaceShipClass(fight));
    ShipLost(fight, owner);
    return false;
  }
  ReportFightersDestroyed(run.reports, owner, run.user, deployed);
  run.console.ShowLine(LineStart(6) + RaceName(run) + " " + Alarm("Destroyed") + " " +
                       Count(deployed) + " Enemy Fighters...");
  return true;
}

}  // namespace

void Encounter(RunState& run, int sector, int u) {
  // A sector outside the universe has no record to read.
  if (sector < 1 || sector > run.store.MaxSectors()) return;
  Fight fight{run, sector, u};

  int ship = run.PlayerShip();
  // A ship number outside the ship records is not read, and the run's ship buffer stays as it was.
  if (ship > 0 && ship <= run.store.MaxShips()) run.ReadShip(ship);
  run.ReadSector(sector);

  LaunchPhotons(fight);
  // Strength is set after the photon decision and before any damage, from shields, fighters and
  // ship class.
  fight.strength = StartingStrength(run.ship.get(ShipRecord::Shields),
                                    run.ship.get(ShipRecord::Fighters), RaceShipClass(fight));
  if (!CrossNavigationHazard(fight)) return;
  TriggerLimpets(fight);
  if (!CrossArmidMines(fight)) return;
  if (!FireSectorQuasars(fight, QuasarPass::First)) return;
  if (!FightDeployedFighters(fight)) return;
  if (!FireSectorQuasars(fight, QuasarPass::Second)) return;
  if (!FightEnemyShips(fight)) return;
  // The starport step returns no flag, so the encounter always goes on to invasion.
  DestroyStarport(run, u, sector);
  if (!InvadeEnemyPlanets(fight)) return;
  // Fighters and mines are dropped only when the setting allows it and the ship has survived every
  // step.
  if (run.settings.AllowFighterMineDrop) DropFightersAndMines(run, u, sector);
}

}  // namespace kald
