#pragma once

// The restock and growth phases of a restock day, run in this order before any ship flies:
// planets, citadel upgrades, sector defences, a new planet, enemy planets in race space and
// territory expansion. Race space is every sector whose Nebula is the home nebula name.

#include <algorithm>
#include <cstdint>
#include <string>

#include "hoststore/records.h"

namespace kald {

struct ModuleSettings;
class Random;
struct RunState;

// Adds to a count and cuts it to the limit; the sum is taken wide and stored within the
// field's range, so wild host values never wrap.
template <typename R, typename Field>
void GrowTo(R& record, Field field, std::int64_t amount, std::int64_t limit) {
  std::int64_t value = static_cast<std::int64_t>(record.get(field)) + amount;
  record.setClamped(field, std::min(value, limit));
}

// The six phases in their order.
void RunRestockPhases(RunState& run);

void RestockPlanets(RunState& run);
void UpgradeCitadels(RunState& run);
void RestockSectorDefences(RunState& run);
void FoundNewPlanet(RunState& run);
void DestroyEnemyPlanets(RunState& run);
void ExpandTerritory(RunState& run);

// One race planet topped up to the limits of its type. A type outside the tables gets no
// colonists or products (it has no limits to cut to); the rest is restocked as usual.
void RestockPlanet(PlanetRecord& planet, const ModuleSettings& settings);

// True when the citadel can be raised one level now.
bool CitadelReady(const PlanetRecord& planet);
// Raises the citadel one level and pays for it (CitadelReady must hold).
void BuildCitadelLevel(PlanetRecord& planet);
// The citadel's weapons by level, set every restock day.
void ArmCitadel(PlanetRecord& planet);

// Fills the buffer as a brand-new race planet (Sector, Owner and CorpName are the caller's).
void SetUpNewPlanet(PlanetRecord& planet, const ModuleSettings& settings, Random& random,
                    std::int16_t today);
// Three capitals B..Z, "-", three digits 1..9 (QXK-385).
std::string NewPlanetName(Random& random);

}  // namespace kald
