#pragma once

// Text and number helpers shared by every program: trimming, filling to a width, thousands
// separators, lenient number parsing, the code page 437 upper-case table and byte bit helpers.
// All texts are code page 437 byte strings.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kald {

// count copies of ch; empty for count <= 0.
std::string FillString(int count, char ch);

std::string RemoveSpaces(std::string_view s);  // every space removed
std::string TrimLeft(std::string_view s);      // leading spaces removed
std::string TrimRight(std::string_view s);     // trailing spaces removed

// Spaces after s (left set) or before it, up to width; a longer s is kept whole.
std::string Pad(std::string_view s, int width, bool left);
// (width - length) / 2 spaces in front, the rest behind; a longer s is kept whole.
std::string Center(std::string_view s, int width);
// Decimal text right-aligned in width characters (never cut).
std::string IntToStr(std::int64_t n, int width = 0);

// "," between groups of three digits of a number text: 1234567 -> 1,234,567, 1234.5 -> 1,234.5.
// One leading space is given up for each comma inserted, so a padded field keeps its width
// where it can.
std::string InsertCommas(std::string_view text);
// x in fixed point with decimals (0..24) in a field of width characters, with thousands
// separators: (1234.5, 10, 2) -> "  1,234.50".
std::string RealToStrCommas(double x, int width, int decimals);

// 32-bit number from s with all spaces removed; 0 when empty, invalid or out of range.
std::int32_t StrToInt(std::string_view s);

// False for an empty or all-space name; otherwise whether the file (first 79 characters of the
// name) exists.
bool FileExists(std::string_view name);

// The upper-case table: a..z to A..Z and the code page 437 national letters to their capitals
// ("\x82" e-acute -> "\x90", "\x83" a-circumflex -> "A"); everything else maps to itself.
const std::array<std::uint8_t, 256>& UpperCaseTable();
char UpperCase(char c);
std::string UpperCase(std::string_view s);

// Bit n (0..7) of a byte; other n leave the byte alone and test false.
void SetBit(std::uint8_t& b, int n);
void ClearBit(std::uint8_t& b, int n);
bool TestBit(std::uint8_t b, int n);

}  // namespace kald
