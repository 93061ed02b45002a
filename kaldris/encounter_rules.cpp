/*
 * Holds the pure combat arithmetic, with no records touched. Firepower is shared by
 * StartingStrength and AttackDamage. StartingStrength clamps it to 32 bits and rounds half to
 * even, while AttackDamage truncates it. A class missing from FindShipClass's table counts with
 * odds 1.0.
 */
#include "kaldris/encounter_rules.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "hoststore/ship_classes.h"

namespace kald {

namespace {

constexpr auto kInt32Min = static_cast<double>(std::numeric_limits<std::int32_t>::min());
constexpr auto kInt32Max = static_cast<double>(std::numeric_limits<std::int32_t>::max());

double Firepower(std::int32_t shields, std::int32_t fighters, int shipClass) {
  return (static_cast<double>(shields) + static_cast<double>(fighters)) * OffensiveOdds(shipClass);
}

}  // namespace

std::int64_t RoundHalfEven(double x) {
  double below = std::floor(x);
  double fraction = x - below;
  // For example, 2.5 gives 2 and 3.5 gives 4. For -0.5 the floor is -1 and -1 is odd, so the
  // result is 0.
  if (fraction > 0.5) return static_cast<std::int64_t>(below) + 1;
  if (fraction < 0.5) return static_cast<std::int64_t>(below);
  auto whole = static_cast<std::int64_t>(below);
  return whole % 2 == 0 ? whole : whole + 1;
}

double OffensiveOdds(int shipClass) {
  const ShipClass* entry = FindShipClass(shipClass);
  return entry == nullptr ? 1.0 : entry->OffensiveOdds();
}

std::int64_t StartingStrength(std::int32_t shields, std::int32_t fighters, int shipClass) {
  // The value is clamped in double before rounding, so the result stays within 32 bits.
  double power = std::clamp(Firepower(shields, fighters, shipClass), kInt32Min, kInt32Max);
  return RoundHalfEven(power);
}

std::int64_t AttackDamage(std::int32_t shields, std::int32_t fighters, int shipClass) {
  return static_cast<std::int64_t>(std::trunc(Firepower(shields, fighters, shipClass)));
}

std::int64_t SectorBlast(std::int32_t fuelOre, int sectorQuasar) {
  // The 64-bit product comes before the division. For example, fuel 1000 at setting 10 gives 3333.
  return static_cast<std::int64_t>(fuelOre) * sectorQuasar / 3;
}

std::int64_t AtmosphereBlast(std::int32_t fuelOre, int atmosphereQuasar) {
  return static_cast<std::int64_t>(fuelOre) * atmosphereQuasar / 2;
}

std::int64_t FuelAfterBlast(std::int32_t fuelOre, std::int64_t blast) {
  // For example, fuel 100 and blast 300 give max(100 - 150, 0) = 0.
  return std::max<std::int64_t>(fuelOre - blast / 2, 0);
}

std::int64_t AlignmentChange(std::int32_t raceAlignment, std::int32_t victimAlignment,
                             std::int64_t count) {
  // For example, a good race (100) against victim -2000 losing 30 fighters: weight 60000, and
  // 60000 / 5000 raises alignment by 12. A victim at 0 changes nothing.
  std::int64_t weight = std::abs(static_cast<std::int64_t>(victimAlignment)) * count;
  bool raceIsGood = raceAlignment > 0;
  if (victimAlignment > 0) return -(weight / (raceIsGood ? 10000 : 5000));
  return std::abs(weight / (raceIsGood ? 5000 : 10000));
}

std::int64_t PilotKillAlignmentChange(std::int32_t pilotAlignment) {
  std::int64_t b = pilotAlignment;
  // For example, pilot -10 gives +2, pilot 10 gives -5 and pilot 0 gives 0.
  return b < 0 ? std::abs(b / 4) : -(b / 2);
}

}  // namespace kald
