#pragma once

// Code page 437 to UTF-8, for the terminal and plain output.

#include <string>
#include <string_view>

namespace kald {

// The UTF-8 form of the glyph the text screen draws for a code page 437 character: control
// characters 1..31 and 127 as their symbols, byte 0 as a space.
std::string_view Cp437Glyph(unsigned char c);
// The text in UTF-8: characters 128..255 translated, ASCII (control characters included) kept.
std::string Cp437ToUtf8(std::string_view text);

}  // namespace kald
