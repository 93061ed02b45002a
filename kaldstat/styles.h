#pragma once

// The colours of the map and the web page; the browser test looks for them on the screen.

#include <string_view>

namespace kald::stat::style {

inline constexpr std::string_view kHomeFill = "#8b1a1a";
inline constexpr std::string_view kRaceFill = "#c9a3e8";
inline constexpr std::string_view kFedSpaceFill = "#a9cce3";
inline constexpr std::string_view kLaneFill = "#f7e08b";
inline constexpr std::string_view kOtherFill = "#ffffff";
inline constexpr std::string_view kShipFrame = "#e8590c";
inline constexpr std::string_view kTableHead = "#2e4057";

}  // namespace kald::stat::style
