#pragma once

// Pieces of the encounter's progress lines. A line's own text is green; each coloured piece
// ends by going back to green, so pieces join with plain text between them.

#include <cstdint>
#include <string>
#include <string_view>

#include "hoststore/records.h"

namespace kald {

struct RunState;

// Green, `indent` spaces and the guillemet with its space: "      » ".
std::string LineStart(int indent);
// The race player's name, light cyan.
std::string RaceName(const RunState& run);
// A sector, record number or count, yellow, plain decimal.
std::string Count(std::int64_t n);
// A damage figure, yellow, with thousands separators.
std::string Damage(std::int64_t n);
// A planet's name without trailing spaces, magenta.
std::string PlanetName(const PlanetRecord& planet);
// A word of alarm ("attacks", "Destroyed", ...), light red.
std::string Alarm(std::string_view word);
// Yellow text (port names).
std::string Highlight(std::string_view text);

}  // namespace kald
