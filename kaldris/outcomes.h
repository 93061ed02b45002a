#pragma once

// The lasting outcomes of an encounter: the race ship lost, an enemy planet destroyed or claimed,
// a starport blown up, fighters and mines left behind.

#include <cstdint>

#include "kaldris/run_state.h"

namespace kald {

// The race ship of player u was destroyed in `sector` by `killer` (an owner code, 0 for none):
// the player is out of the game for the host's death delay, and the sector's NavHaz grows by
// hazardIncrease (0 or 1).
void DamageExceeded(RunState& run, int u, int sector, int hazardIncrease, std::int16_t killer);

// Planet p, held in the working planet record, is destroyed by player u.
void DestroyPlanet(RunState& run, int u, int p);

// Planet p, held in the working planet record, passes to the race.
void ClaimPlanet(RunState& run, int u, int p);

// The starport of `sector` may be blown up (settings, odds and port state decide).
void DestroyStarport(RunState& run, int u, int sector);

// The race ship of player u may leave fighters and mines in `sector`.
void DropFightersAndMines(RunState& run, int u, int sector);

}  // namespace kald
