#pragma once

// The status as one JSON document (the schema is in the README, section kaldstat).

#include <nlohmann/json.hpp>

#include "kaldstat/race_status.h"

namespace kald::stat {

inline constexpr int kJsonSchemaVersion = 1;

nlohmann::ordered_json StatusJson(const RaceStatus& status);

}  // namespace kald::stat
