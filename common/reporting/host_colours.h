#pragma once

// The host game's colour-code markup of message and journal texts ("~" and one character per
// colour), and the host's ship class names with their colours.

#include <string>
#include <string_view>

namespace kald {

// Foreground 0-15 with the background code of 0-7 (none for other backgrounds), or blinking
// foreground 128-143 with the blink code. Any other foreground gives an empty code.
std::string ColourCode(int foreground, int background);

// {Cn}: foreground n on black.
inline std::string HostColour(int foreground) {
  return ColourCode(foreground, 0);
}

// The class name shown in messages, as the host stores it, trailing spaces included; empty for
// classes outside 0-19.
std::string_view ShipClassName(int shipClass);
// The class name without its trailing spaces.
std::string_view ShipClassNameTrimmed(int shipClass);
// {class colour}; empty for classes outside 0-19.
std::string ShipClassColour(int shipClass);

}  // namespace kald
