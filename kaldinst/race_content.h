#pragma once

// The race's fixed content: the names its players, ships and home planets get, and the names by
// which the host files know the race, its nebula and its sectors.

#include <array>
#include <cstddef>
#include <string_view>

namespace kald {

// At most six players: one entry of each table per player.
inline constexpr std::size_t kMaxRacePlayers = 6;
inline constexpr std::array<std::string_view, kMaxRacePlayers> kRacePlayerNames = {
    "Dorav", "Ravesh", "Thalun", "Tovrel", "Veshani", "Morvane"};
inline constexpr std::array<std::string_view, kMaxRacePlayers> kRaceShipPrefixes = {
    "Velkaran-", "Velkaran-", "Velkaran-", "Velkaran-", "Velkaran-", "Velkaran-"};
inline constexpr std::array<std::string_view, 3> kHomePlanetNames = {"Kaldri", "Kaldrane",
                                                                     "Kelvar III"};

inline constexpr std::string_view kRaceName = "THE KALDRIS";
inline constexpr std::string_view kRaceCorpName = "THE KALDRI HIGH COUNCIL";
// A user is one of the race's players when its LoginName holds this marker.
inline constexpr std::string_view kRacePlayerMarker = "KALDRI";
inline constexpr std::string_view kHomeNebulaName = "Morhavel Nebulae";
inline constexpr std::string_view kHomeSectorBeacon = "< KALDRI HOME SECTOR >";
inline constexpr std::string_view kRaceSpaceBeacon = "< KALDRI SPACE >";

inline constexpr std::string_view kUninstallFileName = "KALDRIS.UI";

}  // namespace kald
