#pragma once

// Limits of restocking and the cost of citadels, by planet type 0 to 6 and by the citadel level
// being built (1 to 6). The daily run restocks and upgrades with them; the installer shares them.

#include <cstdint>

namespace kald {

inline constexpr int kPlanetTypeCount = 7;
inline constexpr int kCitadelLevelsBuilt = 6;

struct PlanetLimits {
  std::int32_t colonistsOre;
  std::int32_t colonistsOrganics;
  std::int32_t colonistsEquipment;
  std::int32_t fuelOre;
  std::int32_t organics;
  std::int32_t equipment;
};

// What building one citadel level costs and needs.
struct CitadelRequirement {
  std::uint16_t fuelOre;
  std::uint16_t organics;
  std::uint16_t equipment;
  std::uint16_t colonists;
  std::uint8_t days;
};

// clang-format off
inline constexpr PlanetLimits kPlanetLimits[kPlanetTypeCount] = {
  // colonists ore, organics, equipment;  products fuel ore, organics, equipment
  { 30000,  30000,  30000,  100000,  100000, 100000},
  { 40000,  40000,  40000,  200000,   50000,  10000},
  {200000, 200000, 200000,  100000, 1000000, 100000},
  { 40000,  40000,  40000,  200000,  200000, 100000},
  {100000, 100000, 100000,   20000,   50000,  10000},
  {100000,      0, 100000, 1000000,   10000, 100000},
  {  3000,   3000,   3000,   10000,   10000,  10000},
};

inline constexpr CitadelRequirement kCitadelRequirements[kPlanetTypeCount][kCitadelLevelsBuilt] = {
  // {fuel ore, organics, equipment, colonists, days} for levels 1..6
  {{ 300, 200,  250, 1000,  4}, { 200,  50,  250, 2000, 4}, { 500, 250,  500, 4000, 5},
   {1000, 1200, 1000, 6000, 10}, { 300, 400, 2000, 6000, 5}, {1000, 1200, 1000, 6000, 15}},
  {{ 400, 300,  600, 1000,  6}, { 300,  80,  400, 2400, 5}, { 600, 400,  650, 4400, 8},
   { 700, 900,  800, 7000,  5}, { 300, 400, 1000, 8000, 4}, { 700,  900, 1600, 7000,  8}},
  {{ 500, 200,  400, 1400,  6}, { 200,  50,  300, 2400, 5}, { 600, 400,  650, 4400, 8},
   { 700, 900,  800, 7000,  5}, { 300, 400, 1000, 8000, 4}, { 700,  900, 1600, 7000,  8}},
  {{ 150, 100,  150,  400,  2}, { 200,  50,  250, 1400, 5}, { 600, 250,  700, 3600, 5},
   {1000, 1200, 1000, 5600,  8}, { 300, 400, 1000, 7000, 5}, {1000, 1200, 2000, 5600, 12}},
  {{ 400, 300,  600, 1000,  5}, { 300,  80,  400, 2400, 5}, { 600, 400,  650, 4400, 7},
   { 700, 900,  700, 6600,  5}, { 300, 400, 1000, 9000, 4}, { 700,  900, 1400, 6600,  8}},
  {{ 500, 300,  600,  800,  4}, { 300, 100,  400, 1600, 5}, {1200, 400, 1500, 4400, 8},
   {2000, 2000, 2500, 7000, 12}, {3000, 1200, 2000, 10000, 5}, {2000, 2000, 5000, 7000, 18}},
  {{1200, 400, 2500, 3000,  8}, { 300, 100,  400, 3000, 4}, { 500, 500, 2000, 8000, 5},
   { 500, 200,  600, 6000,  5}, { 200, 200,  600, 8000, 4}, { 500,  200, 1200, 6000,  8}},
};
// clang-format on

// The limits of a planet type, or nullptr for a type outside 0..6 (a wild host record).
constexpr const PlanetLimits* FindPlanetLimits(int type) {
  if (type < 0 || type >= kPlanetTypeCount) return nullptr;
  return &kPlanetLimits[type];
}

// What building citadel level `level` (1..6) on a planet of `type` needs, or nullptr when the
// type or the level lies outside the table (a level-6 citadel has no next level here).
constexpr const CitadelRequirement* FindCitadelRequirement(int type, int level) {
  if (type < 0 || type >= kPlanetTypeCount || level < 1 || level > kCitadelLevelsBuilt) {
    return nullptr;
  }
  return &kCitadelRequirements[type][level - 1];
}

}  // namespace kald
