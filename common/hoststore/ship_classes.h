#pragma once

// The host game's ship class table, classes 0 (the escape pod) to 19, with the columns the
// module uses when it fits out ships and weighs their attacks.

#include <cstdint>
#include <string_view>

#include "hoststore/real6.h"

namespace kald {

struct ShipClass {
  std::string_view name;
  std::uint8_t holds;            // +0
  std::int32_t fighters;         // +2
  std::int32_t shields;          // +6
  std::uint8_t armids;           // +10
  std::int16_t column12;         // +12, a refitted ship's Int16 at 129
  std::uint8_t column14;         // +14, a refitted ship's byte 118
  std::uint8_t column16;         // +16, not 0: a refitted ship's byte 117 becomes 2
  std::uint8_t column17;         // +17, a new ship's byte 114
  std::uint8_t column18;         // +18, a refitted ship's byte 140
  std::uint8_t photons;          // +19
  std::uint8_t turnsPerWarp;     // +22
  Real6Bytes offensiveOddsReal;  // +27, as the host stores it

  // The offensive odds as the 6-byte real holds them (the nearest real to the decimal figure).
  double OffensiveOdds() const { return Real6ToDouble(offensiveOddsReal); }
};

inline constexpr int kShipClassCount = 20;
inline constexpr int kEscapePodClass = 0;

// clang-format off
inline constexpr ShipClass kShipClasses[kShipClassCount] = {
  {"Escape Pod",           1,      1,   30,   0,   0,  0, 0, 0, 0, 0,  3, {0x81, 0x00, 0x00, 0x00, 0x00, 0x00}},
  {"Merchant Cruiser",    75,   2500,  400,  50,  50,  5, 1, 0, 1, 0,  3, {0x81, 0x00, 0x00, 0x00, 0x00, 0x00}},
  {"Scout Marauder",      25,    250,  100,   0,  10,  0, 1, 0, 1, 0,  2, {0x82, 0x00, 0x00, 0x00, 0x00, 0x00}},
  {"Missile Frigate",     60,   5000,  400,   5,   5,  0, 0, 0, 0, 1,  3, {0x81, 0x66, 0x66, 0x66, 0x66, 0x26}},
  {"BattleShip",          80,  10000,  750,  25,  50,  1, 1, 0, 1, 0,  4, {0x81, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C}},
  {"Corporate FlagShip",  85,  20000, 1500, 100, 100, 10, 1, 1, 1, 0,  3, {0x81, 0x9A, 0x99, 0x99, 0x99, 0x19}},
  {"Colonial Transport", 250,    200,  500,   0,  10,  5, 0, 0, 1, 0,  6, {0x80, 0x9A, 0x99, 0x99, 0x99, 0x19}},
  {"CargoTran",          125,    400, 1000,   1,  20,  2, 1, 0, 1, 0,  4, {0x80, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C}},
  {"Merchant Freighter",  65,    300,  500,   2,  20,  2, 1, 0, 1, 0,  2, {0x80, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C}},
  {"Imperial StarShip",  150,  50000, 2000, 125, 150, 10, 1, 1, 1, 1,  4, {0x81, 0x00, 0x00, 0x00, 0x00, 0x40}},
  {"Havoc GunStar",       50,  10000, 3000,   5,   5,  1, 1, 1, 0, 0,  3, {0x81, 0x9A, 0x99, 0x99, 0x99, 0x19}},
  {"StarMaster",          73,   5000, 2000,  50,  50,  5, 1, 0, 1, 0,  3, {0x81, 0x33, 0x33, 0x33, 0x33, 0x33}},
  {"Constellation",       80,   5000,  750,  25,  50,  2, 1, 0, 1, 0,  3, {0x81, 0x33, 0x33, 0x33, 0x33, 0x33}},
  {"T'Khasi Orion",       60,    750,  750,   5,  20,  1, 1, 0, 1, 0,  2, {0x81, 0xCD, 0xCC, 0xCC, 0xCC, 0x0C}},
  {"Tholian Sentinel",    50,   2500, 4000,  50,  10,  1, 1, 0, 1, 0,  4, {0x81, 0x00, 0x00, 0x00, 0x00, 0x00}},
  {"Taurean Mule",       150,    300,  600,   0,  20,  1, 1, 0, 1, 0,  4, {0x80, 0x00, 0x00, 0x00, 0x00, 0x00}},
  {"Interdictor Cruisor", 40, 100000, 4000, 200, 100, 20, 1, 0, 1, 0, 15, {0x81, 0x9A, 0x99, 0x99, 0x99, 0x19}},
  {"Assault Trader",      50,   3000,  200,  10,   5,  0, 0, 0, 0, 0,  2, {0x81, 0x00, 0x00, 0x00, 0x00, 0x00}},
  {"Battle Cruiser",      75,   8000,  800,  25,  15,  3, 1, 0, 0, 0,  3, {0x81, 0x9A, 0x99, 0x99, 0x99, 0x19}},
  {"Dreadnought",        100,  15000, 1000,  50,  25,  6, 1, 0, 1, 1,  4, {0x81, 0x33, 0x33, 0x33, 0x33, 0x33}},
};
// clang-format on

// The class entry, or nullptr for a class number outside the table (host records may carry any
// byte there); callers decide what an unknown class means for them.
constexpr const ShipClass* FindShipClass(int shipClass) {
  if (shipClass < 0 || shipClass >= kShipClassCount) return nullptr;
  return &kShipClasses[shipClass];
}

}  // namespace kald
