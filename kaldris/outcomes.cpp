/*
 * Applies the lasting results of an encounter to the host files. DamageExceeded takes the race
 * player out of play. DestroyPlanet and ClaimPlanet act on the working planet record, and
 * DestroyStarport and DropFightersAndMines change the working sector and its port. Every function
 * works from RunState records that the caller has already loaded, and writes a ship or sector back
 * only when its number is in range. RewardDestruction changes run.user but never writes it, so
 * those changes persist only when the caller writes the user later.
 */
#include "kaldris/outcomes.h"

#include <algorithm>
#include <string>

#include "config/module_settings.h"
#include "console/colours.h"
#include "console/console.h"
#include "hoststore/host_store.h"
#include "kaldris/encounter_text.h"
#include "reporting/reports.h"
#include "runtime/random.h"
#include "runtime/text.h"

namespace kald {

namespace {

// Sector numbers outside 1..MaxSectors, such as the 0 of a wreck, are never written.
bool ValidSector(const RunState& run, int sector) {
  return sector >= 1 && sector <= run.store.MaxSectors();
}

// setClamped keeps the new NavHaz within the field's range instead of letting the sum wrap.
void RaiseNavHaz(SectorRecord& sector, int increase) {
  sector.setClamped(SectorRecord::NavHaz, sector.get(SectorRecord::NavHaz) + increase);
}

// Destroying what the humans built costs the race player alignment and earns experience.
void RewardDestruction(RunState& run) {
  UserRecord& user = run.user;
  // The arithmetic is done in 64 bits and then clamped. Example: alignment 30 becomes -20 and
  // experience 100 becomes 125.
  user.setClamped(UserRecord::Alignment,
                  static_cast<std::int64_t>(user.get(UserRecord::Alignment)) - 50);
  user.setClamped(UserRecord::Experience,
                  static_cast<std::int64_t>(user.get(UserRecord::Experience)) + 25);
}

// "{planet}, [{p}]"
std::string PlanetAndNumber(const PlanetRecord& planet, int p) {
  return PlanetName(planet) + ", [" + Count(p) + "]";
}

// How many fighters or mines a drop leaves: up to the setting's most, or up to what the ship
// carries when it carries fewer; at least 1.
int DropCount(RunState& run, int most, std::int32_t carried) {
  // Example: most 500 and carried 200 draw run.random(200). The +1 means a draw of 0 still drops
  // one.
  return (most <= carried ? run.random(most) : run.random(carried)) + 1;
}

}  // namespace

void DamageExceeded(RunState& run, int u, int sector, int hazardIncrease, std::int16_t killer) {
  // The ship number is taken before the user's Ship field is zeroed below.
  int lostShip = run.PlayerShip();
  int deathDelay = run.store.Config().get(GameConfig::DeathDelay);

  UserRecord& user = run.user;
  // Example: today 100 and a death delay of 3 give PlayDay 103. setClamped keeps the sum in the
  // field's range.
  user.setClamped(UserRecord::PlayDay, run.store.Today() + deathDelay);
  user.set(UserRecord::Turns, 0);
  user.setClamped(UserRecord::Deaths, user.get(UserRecord::Deaths) + 1);
  user.set(UserRecord::DeadFlag, killer);
  user.set(UserRecord::Sector, 0);
  user.set(UserRecord::Ship, 0);
  run.WriteUser(u);

  // The lost ship is cleared in the working record. It is written only when its number lies in
  // 1..MaxShips.
  run.ship.set(ShipRecord::Class, 0);
  run.ship.set(ShipRecord::Byte113, 0);
  run.ship.set(ShipRecord::Sector, 0);
  if (lostShip > 0 && lostShip <= run.store.MaxShips()) run.WriteShip(lostShip);

  // The increase lands on run.sector, which must already hold `sector`. It is written only when
  // that number is valid.
  RaiseNavHaz(run.sector, hazardIncrease);
  if (ValidSector(run, sector)) run.WriteSector(sector);

  run.console.ShowLine(Red() + "  " + std::string(kGuillemet) + " Damage exceeded strength; " +
                       LightCyan() + run.PlayerName() + Red() + " is out of the game for " +
                       LightRed() + std::to_string(deathDelay) + Red() + " days...");
}

void DestroyPlanet(RunState& run, int, int p) {
  // The function works on a copy, so run.planet keeps the planet as it was before the wreck.
  PlanetRecord planet = run.planet;
  run.console.ShowLine(LineStart(6) + RaceName(run) + " " + Alarm("Destroys") + " planet " +
                       PlanetAndNumber(planet, p) + "...");
  // The report runs before InUse is cleared, with the owner still on the record.
  ReportPlanetDestroyed(run.reports, planet.get(PlanetRecord::Owner), planet, run.user);

  RaiseNavHaz(run.sector, 20);
  int sector = planet.get(PlanetRecord::Sector);
  if (ValidSector(run, sector)) run.WriteSector(sector);

  // The wreck keeps its name and sector; only InUse marks it gone.
  planet.set(PlanetRecord::InUse, 0);
  run.store.WritePlanet(p, planet);
  // The change of alignment and experience stays in run.user and is not written here.
  RewardDestruction(run);
  run.console.ShowLine(LineStart(6) + RaceName(run) + " " + Alarm("Destroyed") + "  planet " +
                       PlanetAndNumber(planet, p) + "; returning to home Sector...");
}

void ClaimPlanet(RunState& run, int, int p) {
  PlanetRecord planet = run.planet;
  run.console.ShowLine(LineStart(6) + RaceName(run) + " " + Alarm("Claims") +
                       " ownership of planet " + PlanetAndNumber(planet, p) + "...");
  // The report goes out while Owner still names the former owner.
  ReportPlanetCaptured(run.reports, planet.get(PlanetRecord::Owner), planet, run.user);
  // The former owner's CorpName stays on the planet.
  planet.set(PlanetRecord::Owner, run.PlayerOwner());
  run.store.WritePlanet(p, planet);
  run.console.ShowLine(LineStart(6) + RaceName(run) + " " + Alarm("Captured") + "  planet " +
                       PlanetAndNumber(planet, p) + "; returning to home sector...");
}

void DestroyStarport(RunState& run, int, int sector) {
  int port = run.sector.get(SectorRecord::PortNumber);
  // Nothing happens for a sector with no valid port, a sector in race space, or when port
  // destruction is switched off.
  if (port <= 0 || port > run.store.MaxPorts() ||
      run.sector.get(SectorRecord::Nebula) == race::kHomeNebula ||
      !run.settings.AllowPortDestruction) {
    return;
  }
  run.ReadPort(port);
  // The odds are drawn before the port's state is checked, so the random sequence moves on even
  // for a closed port.
  bool struck = run.random.Odds(run.settings.DestroyPortOdds);
  if (!struck || !PortOpen(run.port)) return;

  run.Sound(1, 4);
  run.console.ShowLine(LineStart(6) + RaceName(run) + BlinkLightRed() + " DESTROYS" + Green() +
                       " Starport " + Highlight(TrimRight(run.port.get(PortRecord::Name))) + ", [" +
                       Count(port) + "]...");
  run.port.set(PortRecord::Status, 0);
  run.WritePort(port);

  RaiseNavHaz(run.sector, 25);
  // The port number is replaced by the marker, so later checks of PortNumber fail the 1..MaxPorts
  // test.
  run.sector.set(SectorRecord::PortNumber, -2);  // the destroyed marker
  if (ValidSector(run, sector)) run.WriteSector(sector);
  RewardDestruction(run);
  ReportPortDestroyed(run.reports, static_cast<std::int16_t>(sector), run.user);
}

void DropFightersAndMines(RunState& run, int, int sector) {
  SectorRecord drop = run.sector;
  // The ship is copied only to read its counts; nothing in this function writes it back.
  const ShipRecord ship = run.ship;
  if (drop.get(SectorRecord::Nebula) == race::kHomeNebula || !ValidSector(run, sector)) return;

  if (run.random.Odds(run.settings.FighterDropOdds)) {
    int fighters = DropCount(run, run.settings.MaxFightersToDrop, ship.get(ShipRecord::Fighters));
    run.console.ShowLine(LineStart(6) + RaceName(run) + " drops " + Count(fighters) +
                         " Fighters in this sector...");
    // Set replaces any fighters already in the sector, together with their owner and mode, instead
    // of adding to them.
    drop.set(SectorRecord::Fighters, fighters);
    drop.set(SectorRecord::FighterOwner, run.PlayerOwner());
    drop.set(SectorRecord::FighterMode, run.settings.DroppedFighterMode);
  }
  if (run.random.Odds(run.settings.MineDropOdds)) {
    int mines = DropCount(run, run.settings.MaxMinesToDrop, ship.get(ShipRecord::Mines));
    run.console.ShowLine(LineStart(6) + RaceName(run) + " drops " + Count(mines) +
                         " Armid Mines in this sector...");
    // The mine count replaces what the sector held, clamped to the field's range.
    drop.setClamped(SectorRecord::Armids, mines);
    drop.set(SectorRecord::MineOwner, run.PlayerOwner());
  }
  // The ship keeps what it dropped.
  run.store.WriteSector(sector, drop);
}

}  // namespace kald
