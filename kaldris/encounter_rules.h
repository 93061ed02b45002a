#pragma once

// The arithmetic of combat: strengths, attack damage, quasar blasts and alignment changes.
// Products are taken in 64 bits (or double), so wild host counts cannot overflow them.

#include <cstdint>

namespace kald {

// x rounded to the nearest integer, a half going to the even neighbour.
std::int64_t RoundHalfEven(double x);

// The offensive odds of a ship class from the host's class table; 1.0 for a class outside the
// table, so a wild class neither strengthens nor disarms a ship.
double OffensiveOdds(int shipClass);

// The race ship's strength at the start of an encounter: (shields + fighters) x odds, rounded
// half to even, held within 32 bits.
std::int64_t StartingStrength(std::int32_t shields, std::int32_t fighters, int shipClass);

// The damage an enemy ship does: (shields + fighters) x odds, truncated.
std::int64_t AttackDamage(std::int32_t shields, std::int32_t fighters, int shipClass);

// Quasar blasts of a planet with fuel ore F: F x percentage / 3 at sector level, / 2 at
// atmosphere level, truncated.
std::int64_t SectorBlast(std::int32_t fuelOre, int sectorQuasar);
std::int64_t AtmosphereBlast(std::int32_t fuelOre, int atmosphereQuasar);
// Firing costs half the blast: the fuel ore left, never below 0.
std::int64_t FuelAfterBlast(std::int32_t fuelOre, std::int64_t blast);

// The change to the race player's alignment a for `count` of the victim's (alignment b) fighters
// lost: evil victims raise it (twice as fast while the race is good), good ones lower it (twice
// as fast while the race is not good).
std::int64_t AlignmentChange(std::int32_t raceAlignment, std::int32_t victimAlignment,
                             std::int64_t count);

// The change to the race player's alignment for killing a pilot of alignment b: up by
// |b div 4| for an evil pilot, down by b div 2 otherwise.
std::int64_t PilotKillAlignmentChange(std::int32_t pilotAlignment);

}  // namespace kald
