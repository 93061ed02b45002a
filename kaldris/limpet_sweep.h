#pragma once

// The limpet sweep of a round: the race ship's hull is scanned for enemy limpets, and enemy
// ships that carry the race's own limpets are chased down, turns permitting.

#include <string>

namespace kald {

struct RunState;

// Both steps in their order (the round runs them apart, around the refit).
void LimpetSweep(RunState& run, int u);

// A: an enemy limpet on the race ship is removed and its owner taunted.
void ScanShipForLimpets(RunState& run, int u);
// B: every ship carrying an activated limpet of the race is hunted, then the ship goes home.
void HuntActivatedLimpets(RunState& run, int u);

// The taunt as stored: both lines padded to 80 columns behind light blue codes, cut to the
// 160 characters of a message text.
std::string LimpetTaunt();

}  // namespace kald
