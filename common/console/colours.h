#pragma once

// Colour escape sequences of the progress lines, and the colour numbers they are built from.

#include <string>
#include <string_view>

namespace kald {

// "»" in code page 437. Keep it a separate literal: "\xAF" "Done" (a hex escape swallows
// following hex digits).
inline constexpr std::string_view kGuillemet = "\xAF";

// The guillemet that opens progress lines, as a text to compose them with.
inline std::string Mark() {
  return std::string(kGuillemet);
}

namespace colour {
inline constexpr int Black = 0;
inline constexpr int Blue = 1;
inline constexpr int Green = 2;
inline constexpr int Cyan = 3;
inline constexpr int Red = 4;
inline constexpr int Magenta = 5;
inline constexpr int Brown = 6;
inline constexpr int LightGrey = 7;
inline constexpr int DarkGrey = 8;
inline constexpr int LightBlue = 9;
inline constexpr int LightGreen = 10;
inline constexpr int LightCyan = 11;
inline constexpr int LightRed = 12;
inline constexpr int LightMagenta = 13;
inline constexpr int Yellow = 14;
inline constexpr int White = 15;
inline constexpr int Blink = 16;  // colour + Blink is the blinking form
inline constexpr int BlinkLightBlue = LightBlue + Blink;
inline constexpr int BlinkLightRed = LightRed + Blink;
}  // namespace colour

// ESC "[" foreground part, background part, "m".
std::string AnsiColour(int colour, int background = 0);

// The named shorthands, AnsiColour(n, 0).
std::string Green();
std::string Red();
std::string Magenta();
std::string LightGrey();
std::string DarkGrey();
std::string LightBlue();
std::string BlinkLightBlue();
std::string LightGreen();
std::string LightCyan();
std::string LightRed();
std::string BlinkLightRed();
std::string LightMagenta();
std::string Yellow();
std::string White();

// The text without its escape sequences.
std::string StripAnsi(std::string_view text);

}  // namespace kald
