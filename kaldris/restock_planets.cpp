// Restock phases that work on the race's planets: topping them up, raising their citadels and
// founding a new one.

#include <algorithm>
#include <cstdint>
#include <string>

#include "config/module_settings.h"
#include "console/colours.h"
#include "console/console.h"
#include "hoststore/host_store.h"
#include "hoststore/planet_tables.h"
#include "kaldris/record_passes.h"
#include "kaldris/restock.h"
#include "kaldris/run_state.h"
#include "runtime/random.h"
#include "runtime/text.h"

namespace kald {
namespace {

constexpr std::int64_t kPlanetFighterLimit = 1000000;
constexpr std::int64_t kShieldLimit = 50000;
constexpr int kTopCitadel = 7;
// CitadelReady refuses at this level, so upgrades raise a citadel at most to 6. Planets from this
// level up also get shields restocked.
constexpr int kLastCitadelBuilt = 6;

// The stored value never drops below 0. Example: 300 fuel minus 500 leaves 0.
template <typename Field>
void TakeFrom(PlanetRecord& planet, Field field, std::int64_t amount) {
  std::int64_t value = static_cast<std::int64_t>(planet.get(field)) - amount;
  planet.setClamped(field, std::max<std::int64_t>(value, 0));
}

std::string RaceCorpText() {
  return LightCyan() + std::string(race::kCorpName) + Green();
}

std::string PlanetText(const PlanetRecord& planet) {
  return Magenta() + TrimRight(planet.get(PlanetRecord::Name)) + Green();
}

bool IsRacePlanet(const RunState& run, const PlanetRecord& planet) {
  return planet.get(PlanetRecord::Owner) == run.RaceOwner() && PlanetInUse(planet);
}

int CountPlanetsInSector(RunState& run, int sector) {
  int count = 0;
  ForEachPlanetWith(run, RecordKey::PlanetSector, sector, [&](int) {
    // The sector is rechecked because the index may name a planet whose record has changed since.
    if (run.planet.get(PlanetRecord::Sector) == sector) ++count;
    return true;
  });
  return count;
}

}  // namespace

void RestockPlanet(PlanetRecord& planet, const ModuleSettings& settings) {
  if (const PlanetLimits* limits = FindPlanetLimits(planet.get(PlanetRecord::Type))) {
    // The colonists are split evenly across the three groups, and the integer division drops the
    // remainder. Example: 1000 gives 333 each.
    std::int64_t colonists = settings.RestockPlanetColonists / 3;
    GrowTo(planet, PlanetRecord::ColonistsOre, colonists, limits->colonistsOre);
    GrowTo(planet, PlanetRecord::ColonistsOrganics, colonists, limits->colonistsOrganics);
    GrowTo(planet, PlanetRecord::ColonistsEquipment, colonists, limits->colonistsEquipment);
    GrowTo(planet, PlanetRecord::FuelOre, settings.RestockPlanetFuelOre, limits->fuelOre);
    GrowTo(planet, PlanetRecord::Organics, settings.RestockPlanetOrganics, limits->organics);
    GrowTo(planet, PlanetRecord::Equipment, settings.RestockPlanetEquipment, limits->equipment);
  }
  // Fighters and the citadel fields below are restocked whether or not the type is in the tables.
  GrowTo(planet, PlanetRecord::Fighters, settings.RestockPlanetFighters, kPlanetFighterLimit);
  int citadel = planet.get(PlanetRecord::Citadel);
  if (citadel >= kLastCitadelBuilt) {
    GrowTo(planet, PlanetRecord::ShieldLevel, settings.RestockPlanetShields, kShieldLimit);
  }
  // The credits are reset to the setting each restock day, not added to.
  planet.set(PlanetRecord::CitadelCredits, static_cast<double>(settings.InitialCitadelCredits));
  if (citadel >= kTopCitadel) planet.set(PlanetRecord::Byte140, 1);
}

void RestockPlanets(RunState& run) {
  run.ShowStep("", "Restocking " + RaceCorpText() + "'s Planets...");
  ForEachPlanetWith(run, RecordKey::PlanetOwner, run.RaceOwner(), [&](int p) {
    // The index may be stale, so both the owner and InUse are checked on the fresh record.
    if (!IsRacePlanet(run, run.planet)) return true;
    run.ShowStep("  ", "Restocking Planet " + PlanetText(run.planet) + "...");
    RestockPlanet(run.planet, run.settings);
    run.WritePlanet(p);
    return true;
  });
}

bool CitadelReady(const PlanetRecord& planet) {
  int level = planet.get(PlanetRecord::Citadel);
  // A planet at level 6 or above, or with any nonzero CitadelDays, is not ready.
  if (level >= kLastCitadelBuilt || planet.get(PlanetRecord::CitadelDays) != 0) return false;
  const CitadelRequirement* need =
      FindCitadelRequirement(planet.get(PlanetRecord::Type), level + 1);
  if (need == nullptr) return false;
  // The three colonist groups are summed in 64 bits so large host values cannot overflow the int.
  std::int64_t colonists = static_cast<std::int64_t>(planet.get(PlanetRecord::ColonistsOre)) +
                           planet.get(PlanetRecord::ColonistsOrganics) +
                           planet.get(PlanetRecord::ColonistsEquipment);
  // Every resource must meet the requirement. BuildCitadelLevel later takes the resources but not
  // the colonists.
  return planet.get(PlanetRecord::FuelOre) >= need->fuelOre &&
         planet.get(PlanetRecord::Organics) >= need->organics &&
         planet.get(PlanetRecord::Equipment) >= need->equipment && colonists >= need->colonists;
}

void BuildCitadelLevel(PlanetRecord& planet) {
  int level = planet.get(PlanetRecord::Citadel) + 1;
  const CitadelRequirement* need = FindCitadelRequirement(planet.get(PlanetRecord::Type), level);
  // A type and level with no requirement leave the planet unchanged.
  if (need == nullptr) return;
  planet.set(PlanetRecord::Citadel, static_cast<std::uint8_t>(level));
  // The build days are taken from the requirement table for the new level.
  planet.set(PlanetRecord::CitadelDays, need->days);
  TakeFrom(planet, PlanetRecord::FuelOre, need->fuelOre);
  TakeFrom(planet, PlanetRecord::Organics, need->organics);
  TakeFrom(planet, PlanetRecord::Equipment, need->equipment);
}

void ArmCitadel(PlanetRecord& planet) {
  int level = planet.get(PlanetRecord::Citadel);
  // Only levels 3 through 7 carry weapons. Any other level is left as stored.
  if (level < 3 || level > kTopCitadel) return;
  planet.set(PlanetRecord::MilitaryReaction, 0);
  // Level 3 gets only the military reaction reset. Level 4 and up also get the quasar settings.
  if (level == 3) return;
  planet.set(PlanetRecord::AtmosphereQuasar, 100);
  planet.set(PlanetRecord::SectorQuasar, 0);
  if (level == kTopCitadel) planet.set(PlanetRecord::Byte140, 1);
}

void UpgradeCitadels(RunState& run) {
  if (!run.settings.AllowCitadelUpgrades) return;
  run.ShowStep("", "Upgrading " + RaceCorpText() + "'s Citadels that are ready...");
  // Each planet is visited once per pass, so it gains at most one level per restock day.
  ForEachPlanetWith(run, RecordKey::PlanetOwner, run.RaceOwner(), [&](int p) {
    if (!IsRacePlanet(run, run.planet)) return true;
    if (CitadelReady(run.planet)) {
      run.ShowStep("  ", "Upgrading Planet " + PlanetText(run.planet) + "'s Citadel...");
      BuildCitadelLevel(run.planet);
    }
    // Arming and the write happen for every race planet, whether or not it was upgraded.
    ArmCitadel(run.planet);
    run.WritePlanet(p);
    return true;
  });
}

std::string NewPlanetName(Random& random) {
  std::string name;
  for (int i = 0; i < 3; ++i)
    name += static_cast<char>('B' + random(25));
  name += '-';
  // Digits are '1' plus a draw below 9, so a 0 never appears.
  for (int i = 0; i < 3; ++i)
    name += static_cast<char>('1' + random(9));
  return name;
}

void SetUpNewPlanet(PlanetRecord& planet, const ModuleSettings& settings, Random& random,
                    std::int16_t today) {
  planet.set(PlanetRecord::Name, NewPlanetName(random));
  planet.set(PlanetRecord::Day84, today);
  planet.set(PlanetRecord::Day86, today);
  planet.set(PlanetRecord::CorpName, "");
  planet.set(PlanetRecord::ColonistsOre, settings.RestockPlanetColonists);
  planet.set(PlanetRecord::ColonistsOrganics, 0);
  planet.set(PlanetRecord::ColonistsEquipment, 0);
  planet.set(PlanetRecord::FuelOre, settings.RestockPlanetFuelOre);
  planet.set(PlanetRecord::Organics, settings.RestockPlanetOrganics);
  planet.set(PlanetRecord::Equipment, settings.RestockPlanetEquipment);
  planet.set(PlanetRecord::MilitaryReaction, 0);
  planet.set(PlanetRecord::AtmosphereQuasar, 0);
  planet.set(PlanetRecord::SectorQuasar, 0);
  // The type is a draw of run.random(7).
  planet.set(PlanetRecord::Type, static_cast<std::uint8_t>(random(7)));
  planet.set(PlanetRecord::Fighters, settings.RestockPlanetFighters);
  planet.set(PlanetRecord::Citadel, 0);
  planet.set(PlanetRecord::InUse, 1);
  planet.set(PlanetRecord::CitadelDays, 0);
  planet.set(PlanetRecord::ShieldLevel, 0);
  planet.set(PlanetRecord::CitadelCredits, static_cast<double>(settings.InitialCitadelCredits));
  planet.set(PlanetRecord::Int138, 0);
  planet.set(PlanetRecord::Byte140, 0);
  planet.clear(PlanetRecord::Bytes141);
}

void FoundNewPlanet(RunState& run) {
  // A new planet needs the setting on and a successful odds draw, and the draw happens only when
  // the setting is on.
  if (!run.settings.AllowNewPlanets || !run.random.Odds(run.settings.PlanetCreationOdds)) return;
  run.ShowStep("", "Selecting a Sector in " + Yellow() + std::string(race::kHomeNebula) + Green() +
                       " for a new planet...");
  int perSector = run.store.Config().get(GameConfig::MaxPlanetsPerSector);
  auto inHomeNebula = [](const SectorRecord& sector) {
    return sector.get(SectorRecord::Nebula) == race::kHomeNebula;
  };
  // The sectors of the home nebula are tried in order, and the first with room gets the planet.
  ForEachSectorWhere(run, inHomeNebula, [&](int s) {
    // Sectors already at the host's per-sector limit are skipped.
    if (CountPlanetsInSector(run, s) >= perSector) return true;
    int q = run.store.FirstFreePlanet();
    // With no free record the pass moves on to the next sector, and the message repeats for each
    // sector tried.
    if (q == 0) {
      run.ShowStep("  ", "No Planet records currently available...");
      return true;
    }
    // The new planet is built in run.planet, replacing whatever CountPlanetsInSector left there.
    SetUpNewPlanet(run.planet, run.settings, run.random, run.store.Today());
    run.ShowStep("  ", "Creating Planet " + PlanetText(run.planet) + " in Sector " + Yellow() +
                           std::to_string(s) + Green() + "...");
    // The sector, owner and corporation name are set here because SetUpNewPlanet leaves them to
    // the caller.
    run.planet.set(PlanetRecord::Sector, static_cast<std::int16_t>(s));
    run.planet.set(PlanetRecord::Owner, run.RaceOwner());
    run.planet.set(PlanetRecord::CorpName, race::kCorpName);
    run.WritePlanet(q);
    // Returning false ends the pass after one planet.
    return false;
  });
}

}  // namespace kald
