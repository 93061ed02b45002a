#pragma once

// The status as a table for the terminal (colours, UTF-8) or as plain UTF-8 text for pipes and
// files; at most 79 columns either way.

#include <string>

#include "kaldstat/race_status.h"

namespace kald::stat {

inline constexpr int kStatusWidth = 79;

std::string StatusText(const RaceStatus& status, bool terminal);

}  // namespace kald::stat
