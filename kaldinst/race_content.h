#pragma once

// The installer's tables for the race's players and home planets. The names by which the host
// files know the race are in config/race_identity.h.

#include <array>
#include <cstddef>
#include <string_view>

#include "config/race_identity.h"

namespace kald {

// At most six players: one entry of each table per player.
inline constexpr std::size_t kMaxRacePlayers = 6;
inline constexpr std::array<std::string_view, kMaxRacePlayers> kRacePlayerNames = {
    "Dorav", "Ravesh", "Thalun", "Tovrel", "Veshani", "Morvane"};
inline constexpr std::array<std::string_view, kMaxRacePlayers> kRaceShipPrefixes = {
    race::kShipPrefix, race::kShipPrefix, race::kShipPrefix,
    race::kShipPrefix, race::kShipPrefix, race::kShipPrefix};
inline constexpr std::array<std::string_view, 3> kHomePlanetNames = {"Kaldri", "Kaldrane",
                                                                     "Kelvar III"};

}  // namespace kald
