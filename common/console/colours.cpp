#include "console/colours.h"

#include <array>

namespace kald {

namespace {

// The ANSI colour digit of each PC colour position 0..7 (black, blue, green, cyan, red, ...).
constexpr std::array<char, 8> kAnsiDigit = {'0', '4', '2', '6', '1', '5', '3', '7'};
// The prefix of each group of eight: plain, bright, blinking, bright and blinking.
constexpr std::array<std::string_view, 4> kGroupPrefix = {"0;3", "0;1;3", "0;5;3", "0;1;5;3"};

}  // namespace

std::string AnsiColour(int colour, int background) {
  // Out-of-range numbers are taken within their tables, as the attribute byte would.
  colour &= 31;
  background &= 7;
  std::string sequence = "\x1b[";
  sequence += kGroupPrefix[static_cast<std::size_t>(colour / 8)];
  sequence += kAnsiDigit[static_cast<std::size_t>(colour % 8)];
  sequence += ";4";
  sequence += kAnsiDigit[static_cast<std::size_t>(background)];
  sequence += 'm';
  return sequence;
}

std::string Green() {
  return AnsiColour(colour::Green);
}
std::string Red() {
  return AnsiColour(colour::Red);
}
std::string Magenta() {
  return AnsiColour(colour::Magenta);
}
std::string LightGrey() {
  return AnsiColour(colour::LightGrey);
}
std::string DarkGrey() {
  return AnsiColour(colour::DarkGrey);
}
std::string LightBlue() {
  return AnsiColour(colour::LightBlue);
}
std::string BlinkLightBlue() {
  return AnsiColour(colour::BlinkLightBlue);
}
std::string LightGreen() {
  return AnsiColour(colour::LightGreen);
}
std::string LightCyan() {
  return AnsiColour(colour::LightCyan);
}
std::string LightRed() {
  return AnsiColour(colour::LightRed);
}
std::string BlinkLightRed() {
  return AnsiColour(colour::BlinkLightRed);
}
std::string LightMagenta() {
  return AnsiColour(colour::LightMagenta);
}
std::string Yellow() {
  return AnsiColour(colour::Yellow);
}
std::string White() {
  return AnsiColour(colour::White);
}

std::string StripAnsi(std::string_view text) {
  // Each pass deletes the first ESC "[" through the first command letter (or carriage return)
  // after it, through the end when none follows. A deletion can join an ESC before it with a
  // "[" after it, so the next search starts one character before the deleted part.
  static constexpr std::string_view kEnds = "JDCABHmfsuK\r";
  std::string result(text);
  std::size_t from = 0;
  for (;;) {
    const std::size_t start = result.find("\x1b[", from);
    if (start == std::string::npos) return result;
    const std::size_t end = result.find_first_of(kEnds, start + 2);
    result.erase(start, end == std::string::npos ? std::string::npos : end - start + 1);
    from = start == 0 ? 0 : start - 1;
  }
}

}  // namespace kald
