/*
 * Carries out the moves that every stage of an encounter makes on a shared Fight. Damage comes off
 * the race ship's strength, and ApplyDamage also takes it from the fighters and shields in the
 * working ship record. The code reads owner codes into a player or corporation record and writes
 * the race ship back or sends it home. A stage applies damage, checks Destroyed, and on loss calls
 * ShipLost, which hands over to DamageExceeded. A quasar blast goes through PayForBlast for the
 * planet's fuel and QuasarBlastLands for the ship.
 */
#include "kaldris/encounter_combat.h"

#include <algorithm>
#include <limits>
#include <string>

#include "console/console.h"
#include "hoststore/host_store.h"
#include "kaldris/encounter_rules.h"
#include "kaldris/encounter_text.h"
#include "kaldris/outcomes.h"
#include "reporting/reports.h"

namespace kald {

bool IsRace(const Fight& fight, std::int16_t owner) {
  return owner == fight.u || owner == fight.run.PlayerOwner();
}

int RaceShipClass(const Fight& fight) {
  return fight.run.ship.get(ShipRecord::Class);
}

void ApplyDamage(Fight& fight, std::int64_t damage) {
  // A negative figure becomes 0, so it can never raise fighters, shields or strength.
  damage = std::max<std::int64_t>(damage, 0);
  ShipRecord& ship = fight.run.ship;
  ship.setClamped(ShipRecord::Fighters,
                  std::max<std::int64_t>(ship.get(ShipRecord::Fighters) - damage, 0));
  ship.setClamped(ShipRecord::Shields,
                  std::max<std::int64_t>(ship.get(ShipRecord::Shields) - damage, 0));
  // Strength itself is not floored and may go below 0; Destroyed counts anything at or below 0 as
  // lost.
  fight.strength -= damage;
}

void LoseStrength(Fight& fight, std::int64_t damage) {
  fight.strength -= std::max<std::int64_t>(damage, 0);
}

std::int64_t CutToStrength(const Fight& fight, std::int64_t damage) {
  // For example, strength 40 and damage 100 give 40, while strength -3 caps the result at 0.
  return std::clamp<std::int64_t>(damage, 0, std::max<std::int64_t>(fight.strength, 0));
}

void WriteRaceShip(Fight& fight) {
  int n = fight.run.PlayerShip();
  // Ship number 0 or one past MaxShips writes nothing.
  if (n > 0 && n <= fight.run.store.MaxShips()) fight.run.WriteShip(n);
}

void SendHome(Fight& fight) {
  RunState& run = fight.run;
  // The user record is written before the ship is changed, and the ship is written last with its
  // fighters zeroed.
  run.user.setClamped(UserRecord::Sector, run.homeSector);
  run.WriteUser(fight.u);
  run.ship.setClamped(ShipRecord::Sector, run.homeSector);
  run.ship.set(ShipRecord::Fighters, 0);
  WriteRaceShip(fight);
}

void CombatSound(Fight& fight) {
  fight.run.Sound(1, 4);
}

void ShowDamageLine(Fight& fight, std::int64_t damage, std::string_view source) {
  fight.run.console.ShowLine(LineStart(6) + RaceName(fight.run) + " receives " + Damage(damage) +
                             " damage from " + std::string(source));
}

void ShipLost(Fight& fight, std::int16_t killer) {
  DamageExceeded(fight.run, fight.u, fight.sector, 1, killer);
}

// For example, 3,000,000,000 becomes 2,147,483,647.
std::int32_t Clamp32(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

OwnerKind ReadOwner(Fight& fight, std::int16_t owner, UserRecord& player, CorpRecord& corp) {
  HostStore& store = fight.run.store;
  // User numbers are tried first; any other code falls through to the corporation mapping.
  if (owner > 0 && owner <= store.MaxUsers()) {
    store.ReadUser(owner, player);
    return OwnerKind::Player;
  }
  int corpNumber = CorpOfOwnerCode(owner);
  if (corpNumber >= 1 && corpNumber <= HostStore::kCorpCount) {
    store.ReadCorp(corpNumber, corp);
    return OwnerKind::Corp;
  }
  return OwnerKind::Nobody;
}

void PayForBlast(Fight& fight, int p, std::int64_t blast) {
  PlanetRecord& planet = fight.run.planet;
  planet.setClamped(PlanetRecord::FuelOre,
                    FuelAfterBlast(planet.get(PlanetRecord::FuelOre), blast));
  fight.run.WritePlanet(p);
}

bool QuasarBlastLands(Fight& fight, std::int64_t blast) {
  ApplyDamage(fight, blast);
  // The ship survives only while strength stays above 0; otherwise the planet's owner is read for
  // the report and as killer.
  if (!fight.Destroyed()) return true;
  RunState& run = fight.run;
  std::int16_t owner = run.planet.get(PlanetRecord::Owner);
  ReportShipDestroyedByQuasar(run.reports, owner, run.planet, run.user, RaceShipClass(fight));
  ShipLost(fight, owner);
  return false;
}

}  // namespace kald
