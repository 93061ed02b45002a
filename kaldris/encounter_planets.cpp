// Enemy planets in the sector: the race ship invades each in turn, through its cannons, shields
// and fighters, then claims or destroys it and heads home.

#include <algorithm>
#include <string>

#include "config/module_settings.h"
#include "console/colours.h"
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

// "{planet}'s, [{p}] {what}"
std::string PlanetSource(const PlanetRecord& planet, int p, std::string_view what) {
  // Joins the coloured planet name, the coloured planet number and a plain description.
  return PlanetName(planet) + "'s, [" + Count(p) + "] " + std::string(what);
}

std::int16_t PlanetOwner(const Fight& fight) {
  return fight.run.planet.get(PlanetRecord::Owner);
}

// InvadePlanet asks this with citadel 5 before the shields fall and with citadel 3 after, and
// firing needs both a quasar setting and some fuel ore.
bool AtmosphereQuasarReady(const PlanetRecord& planet, int leastCitadel) {
  return planet.get(PlanetRecord::Citadel) >= leastCitadel &&
         planet.get(PlanetRecord::AtmosphereQuasar) > 0 && planet.get(PlanetRecord::FuelOre) > 0;
}

bool FireAtmosphereQuasar(Fight& fight, int p) {
  RunState& run = fight.run;
  PlanetRecord& planet = run.planet;
  // The blast is computed from the fuel before PayForBlast spends half of it. For example, fuel
  // 1000 at setting 40 gives 20000, and the fuel drops to 0.
  std::int64_t blast = AtmosphereBlast(planet.get(PlanetRecord::FuelOre),
                                       planet.get(PlanetRecord::AtmosphereQuasar));
  CombatSound(fight);
  // The shown line carries the full blast, but the report and the damage carry the figure cut to
  // the ship's strength.
  ShowDamageLine(fight, blast, PlanetSource(planet, p, "Atmosphere Level Quasar Blast..."));
  PayForBlast(fight, p, blast);
  // The blast is cut to what is left, so strength 5000 takes 5000 and ends at exactly 0, which
  // still counts as destroyed in QuasarBlastLands.
  std::int64_t landing = CutToStrength(fight, blast);
  ReportQuasarBlast(run.reports, PlanetOwner(fight), planet, run.user, Clamp32(landing),
                    QuasarLevel::Atmosphere);
  run.console.ShowLine(LineStart(6) + RaceName(run) + " Received " + Damage(landing) +
                       " damage from Quasar Cannon...");
  return QuasarBlastLands(fight, landing);
}

// Ten ship fighters destroy one shield point. Shields left standing send the ship home.
bool BreakShields(Fight& fight, int p) {
  RunState& run = fight.run;
  PlanetRecord& planet = run.planet;
  std::int64_t shields = planet.get(PlanetRecord::ShieldLevel);
  if (shields <= 0) return true;
  CombatSound(fight);
  run.console.ShowLine(LineStart(6) + RaceName(run) + " " + Alarm("attacks") + " " +
                       PlanetSource(planet, p, "planetary shielding..."));
  // A negative fighter count counts as none.
  std::int64_t fighters = std::max(run.ship.get(ShipRecord::Fighters), 0);
  // For example, shields 30 with 250 fighters: 300 > 250, so 25 points break, 5 are left and the
  // ship goes home. Shields 20 with 250 fighters break all 20 and leave 50 fighters.
  bool tooFew = shields * 10 > fighters;
  std::int64_t broken = tooFew ? fighters / 10 : shields;
  planet.setClamped(PlanetRecord::ShieldLevel, shields - broken);
  // Too few fighters are all spent, the odd ones that broke no point with them.
  run.ship.setClamped(ShipRecord::Fighters, tooFew ? 0 : fighters - broken * 10);
  // The planet is written whether or not its shields all fell.
  run.WritePlanet(p);
  if (planet.get(PlanetRecord::ShieldLevel) > 0) {
    run.console.ShowLine(LightRed() + "      " + std::string(kGuillemet) +
                         " Insufficient Fighters to destroy all shields; returning to home "
                         "sector...");
    SendHome(fight);
    ReportInvasionRepelled(run.reports, run.user, planet);
    // The encounter ends here although the ship was not destroyed.
    return false;
  }
  ReportShieldsDestroyed(run.reports, PlanetOwner(fight), run.user, planet, Clamp32(broken));
  return true;
}

// The planet's fighters hit the race ship for `damage`; a ship left at 0 or more survives and
// the planet keeps `fightersLeft`.
bool PlanetFightersStrike(Fight& fight, int p, std::int64_t damage, std::string_view what,
                          std::int64_t fightersDestroyed, std::int64_t fightersLeft) {
  RunState& run = fight.run;
  PlanetRecord& planet = run.planet;
  CombatSound(fight);
  ShowDamageLine(fight, damage, PlanetSource(planet, p, what));
  ApplyDamage(fight, damage);
  // Here strength of exactly 0 survives the strike.
  if (fight.strength >= 0) {
    ReportPlanetFightersDestroyed(run.reports, PlanetOwner(fight), run.user, planet,
                                  Clamp32(fightersDestroyed));
    // Fighters the planet keeps never go below 0.
    planet.setClamped(PlanetRecord::Fighters, std::max<std::int64_t>(fightersLeft, 0));
    run.WritePlanet(p);
    return true;
  }
  ReportShipDestroyedByPlanetFighters(run.reports, PlanetOwner(fight), run.user, planet,
                                      RaceShipClass(fight));
  ShipLost(fight, PlanetOwner(fight));
  return false;
}

bool PlanetHasFighterDefence(const PlanetRecord& planet) {
  return planet.get(PlanetRecord::Citadel) >= 2 && planet.get(PlanetRecord::Fighters) > 0;
}

bool MilitaryReaction(Fight& fight, int p) {
  const PlanetRecord& planet = fight.run.planet;
  // The strike comes only from a planet of citadel 2 or more that still has fighters.
  if (fight.photon || !PlanetHasFighterDefence(planet)) return true;
  std::int64_t fighters = planet.get(PlanetRecord::Fighters);
  // The MilitaryReaction value multiplies the fighter count as it stands. For example, 100
  // fighters at 1 give 100 reacting, 200 damage and 0 fighters kept.
  std::int64_t reacting = fighters * planet.get(PlanetRecord::MilitaryReaction);
  return PlanetFightersStrike(fight, p, reacting * 2, "Military Reaction Fighters...", reacting,
                              fighters - reacting);
}

bool RemainingFighters(Fight& fight, int p) {
  const PlanetRecord& planet = fight.run.planet;
  if (!PlanetHasFighterDefence(planet)) return true;
  std::int64_t fighters = planet.get(PlanetRecord::Fighters);
  // Each remaining fighter does 3 damage, and all of them are reported destroyed.
  return PlanetFightersStrike(fight, p, fighters * 3, "remaining Fighters...", fighters, 0);
}

// The race ship's fighters wear the planet's down by a share of their own number.
void WearDownPlanetFighters(Fight& fight, int p, int share) {
  RunState& run = fight.run;
  // For example, a ship with 300 fighters against a planet with 200 leaves 50 at share 2.
  std::int64_t carried = std::max(run.ship.get(ShipRecord::Fighters), 0);
  std::int64_t left =
      static_cast<std::int64_t>(run.planet.get(PlanetRecord::Fighters)) - carried / share;
  run.planet.setClamped(PlanetRecord::Fighters, std::max<std::int64_t>(left, 0));
  run.WritePlanet(p);
}

void Conquer(Fight& fight, int p) {
  RunState& run = fight.run;
  bool claim = run.settings.AllowClaimPlanets;
  bool destroy = run.settings.AllowDestroyPlanets;
  if (claim && destroy) {
    // When both claiming and destroying are allowed, one random draw picks exactly one of them.
    claim = run.random(100) + 1 > 50;
    destroy = !claim;
  }
  if (claim) {
    ClaimPlanet(run, fight.u, p);
  } else if (destroy) {
    DestroyPlanet(run, fight.u, p);
  } else {
    // With neither allowed, the planet is written as it stands and the ship only reports that it
    // is done.
    run.WritePlanet(p);
    run.console.ShowLine(LineStart(2) + RaceName(run) +
                         " has done enough destruction for one day; returning to home sector...");
  }
}

// False when the encounter ends.
bool InvadePlanet(Fight& fight, int p) {
  RunState& run = fight.run;
  run.console.ShowLine(LineStart(6) + RaceName(run) + " " + Alarm("attacks") + " planet " +
                       PlanetName(run.planet) + ", [" + Count(p) + "]... ");
  ReportPlanetInvaded(run.reports, PlanetOwner(fight), run.user, run.planet);

  // This shot needs shields still up and citadel 5. A citadel 5 planet may fire again at 360, with
  // less fuel left after the first payment.
  if (!fight.photon && AtmosphereQuasarReady(run.planet, 5) &&
      run.planet.get(PlanetRecord::ShieldLevel) > 0 && !FireAtmosphereQuasar(fight, p)) {
    return false;
  }
  if (!BreakShields(fight, p)) return false;
  if (!fight.photon && AtmosphereQuasarReady(run.planet, 3) && !FireAtmosphereQuasar(fight, p)) {
    return false;
  }
  if (!MilitaryReaction(fight, p)) return false;
  // Half the ship's fighters, counted after the military reaction's damage, come off the planet's
  // fighters before the remaining ones strike.
  WearDownPlanetFighters(fight, p, 2);
  if (!RemainingFighters(fight, p)) return false;
  // A third of the fighters that survived the strike then come off before the planet changes
  // hands.
  WearDownPlanetFighters(fight, p, 3);
  Conquer(fight, p);
  // Every planet that is conquered or spared sends the ship home, and returning true lets the pass
  // go on.
  SendHome(fight);
  return true;
}

}  // namespace

bool InvadeEnemyPlanets(Fight& fight) {
  RunState& run = fight.run;
  // The callback works on run.planet, the working record for p. Returning true moves on and false
  // stops the pass, and the result is passed back as the stage's result.
  return ForEachPlanetWith(run, RecordKey::PlanetSector, fight.sector, [&](int p) {
    const PlanetRecord& planet = run.planet;
    // The sector is checked again on the loaded record. Planets of the race and planets not in use
    // are skipped.
    if (planet.get(PlanetRecord::Sector) != fight.sector ||
        IsRace(fight, planet.get(PlanetRecord::Owner)) || !PlanetInUse(planet)) {
      return true;
    }
    return InvadePlanet(fight, p);
  });
}

}  // namespace kald
