#pragma once

// The names by which the host files and the operator know the race. Every program that places,
// plays, resets or removes the race finds its records by these texts, so they live here once.
// The race's owner code is CorpOwnerCode (hoststore/records.h) of its corporation number.

#include <string_view>

namespace kald {

namespace race {
inline constexpr std::string_view kName = "THE KALDRIS";  // the race in texts
inline constexpr std::string_view kCorpName = "THE KALDRI HIGH COUNCIL";
inline constexpr std::string_view kHomeNebula = "Morhavel Nebulae";
inline constexpr std::string_view kHomeBeacon = "< KALDRI HOME SECTOR >";
inline constexpr std::string_view kSpaceBeacon = "< KALDRI SPACE >";
// The text in a LoginName that makes a user a race player.
inline constexpr std::string_view kPlayerMarker = "KALDRI";
// Race ships are named with it, followed by their ship record number.
inline constexpr std::string_view kShipPrefix = "Velkaran-";
}  // namespace race

// The daily run and the turn reset: the marker, with exactly these capitals, anywhere in the
// login name ("kaldri4" is no race player).
bool IsRacePlayerLogin(std::string_view loginName);
// The uninstaller: the marker in any letter case, so that nothing named like the race stays.
bool IsRacePlayerLoginAnyCase(std::string_view loginName);

}  // namespace kald
