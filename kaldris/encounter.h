#pragma once

// The encounter: everything that waits in a sector for the race ship that enters it, played out
// in a fixed order of stages. Each stage may destroy the race ship, which ends the encounter.

#include "kaldris/run_state.h"

namespace kald {

// Runs the stages for race player u entering `sector`, on the run's working records. Returns
// when the stages are done or the race ship was lost (DamageExceeded has then been called).
void Encounter(RunState& run, int sector, int u);

}  // namespace kald
