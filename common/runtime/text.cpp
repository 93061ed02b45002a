/*
 * Text and bit helpers whose formatting is based on spaces. Padding, trimming and centring use
 * spaces only, and numbers are right-aligned and given thousands separators. Upper-casing goes
 * through a 256-entry table that also maps national letters. Each function takes a view and
 * returns a new string, and a width at or below the text's length leaves the text as it is.
 */
#include "runtime/text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace kald {

// A count of zero or less gives no characters, so Pad and Center can pass negative shortfalls.
std::string FillString(int count, char ch) {
  return count <= 0 ? std::string() : std::string(static_cast<std::size_t>(count), ch);
}

std::string RemoveSpaces(std::string_view s) {
  std::string result(s);
  std::erase(result, ' ');
  return result;
}

std::string TrimLeft(std::string_view s) {
  const std::size_t first = s.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string() : std::string(s.substr(first));
}

std::string TrimRight(std::string_view s) {
  const std::size_t last = s.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string() : std::string(s.substr(0, last + 1));
}

// Text wider than width is kept whole. With left, the text stands on the left and the spaces
// follow it.
std::string Pad(std::string_view s, int width, bool left) {
  const std::string fill = FillString(width - static_cast<int>(s.size()), ' ');
  return left ? std::string(s) + fill : fill + std::string(s);
}

std::string Center(std::string_view s, int width) {
  const int missing = width - static_cast<int>(s.size());
  if (missing <= 0) return std::string(s);
  // An odd shortfall puts the extra space on the right: "ab" in width 5 gets one space before it
  // and two after.
  return FillString(missing / 2, ' ') + std::string(s) + FillString(missing - missing / 2, ' ');
}

// The number is right-aligned: IntToStr(42, 5) gives "   42".
std::string IntToStr(std::int64_t n, int width) {
  return Pad(std::to_string(n), width, false);
}

namespace {

// The thousands separators of a number text whose last `decimals` characters follow its point.
std::string InsertCommasWithDecimals(std::string_view text, int decimals) {
  std::string result(text);
  const int length = static_cast<int>(result.size());
  // Position (from 1) of the character the next comma goes in front of.
  int point = decimals > 0 ? length - decimals - 3 : length - 2;
  int commas = 0;
  // A minus sign before a full group gets no comma after it ("-123", not "-,123").
  while (point > 1 && result[static_cast<std::size_t>(point - 2)] != ' ' &&
         result[static_cast<std::size_t>(point - 2)] != '-') {
    result.insert(static_cast<std::size_t>(point - 1), 1, ',');
    ++commas;
    point -= 3;
  }
  // Each comma widens the text by one, so that many leading spaces are dropped and a padded field
  // keeps its width where it has room.
  while (commas-- > 0 && !result.empty() && result.front() == ' ')
    result.erase(0, 1);
  return result;
}

constexpr int kMaxDecimals = 24;
constexpr int kMaxFieldWidth = 255;

}  // namespace

std::string InsertCommas(std::string_view text) {
  // Decimals counts the characters after the first dot, capped at kMaxDecimals.
  const std::size_t dot = text.find('.');
  const int decimals = dot == std::string_view::npos
                           ? 0
                           : std::min(kMaxDecimals, static_cast<int>(text.size() - dot - 1));
  return InsertCommasWithDecimals(text, decimals);
}

std::string RealToStrCommas(double x, int width, int decimals) {
  decimals = std::clamp(decimals, 0, kMaxDecimals);
  width = std::clamp(width, 0, kMaxFieldWidth);
  // Room for the widest double in fixed notation with the most decimals.
  std::array<char, 512> buffer{};
  // "%*.*f" right-aligns the number in width with the given number of decimals. A failed or
  // overlong result gives an empty string.
  const int size = std::snprintf(buffer.data(), buffer.size(), "%*.*f", width, decimals, x);
  if (size < 0 || static_cast<std::size_t>(size) >= buffer.size()) return std::string();
  return InsertCommasWithDecimals(std::string(buffer.data(), static_cast<std::size_t>(size)),
                                  decimals);
}

// Spaces anywhere are removed first, so "1 234" reads as 1234. Anything that is not a whole int32,
// such as an overflow or "+-5", gives 0.
std::int32_t StrToInt(std::string_view s) {
  const std::string digits = RemoveSpaces(s);
  std::string_view rest = digits;
  // One sign at most: "+" is skipped here, "-" is read by from_chars.
  if (!rest.empty() && rest.front() == '+') {
    rest.remove_prefix(1);
    if (!rest.empty() && rest.front() == '-') return 0;
  }
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
  if (error != std::errc() || end != rest.data() + rest.size()) return 0;
  return value;
}

bool FileExists(std::string_view name) {
  // A name of spaces only names no file, and only the first 79 characters are used.
  if (name.find_first_not_of(' ') == std::string_view::npos) return false;
  name = name.substr(0, 79);
  // A name cannot hold a NUL byte; the part before it would name another file.
  if (name.find('\0') != std::string_view::npos) return false;
  std::error_code error;
  const auto status = std::filesystem::status(std::filesystem::path(name), error);
  // A status error, a missing path or a directory gives false. Every other kind of existing entry
  // counts.
  return !error && std::filesystem::exists(status) && !std::filesystem::is_directory(status);
}

namespace {

// The table starts as the identity, so every byte not listed below maps to itself.
constexpr std::array<std::uint8_t, 256> MakeUpperCaseTable() {
  std::array<std::uint8_t, 256> table{};
  for (int c = 0; c < 256; ++c)
    table[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(c);
  for (int c = 'a'; c <= 'z'; ++c)
    table[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(c - 'a' + 'A');
  // The code page 437 letters 128..165: small letters with a capital in the code page get it,
  // the others their plain capital letter.
  constexpr std::pair<std::uint8_t, std::uint8_t> kNational[] = {
      {0x81, 0x9A}, {0x82, 0x90}, {0x83, 'A'}, {0x84, 0x8E}, {0x85, 'A'},
      {0x86, 0x8F}, {0x87, 0x80}, {0x88, 'E'}, {0x89, 'E'},  {0x8A, 'E'},
      {0x8B, 'I'},  {0x8C, 'I'},  {0x8D, 'I'}, {0x91, 0x92}, {0x93, 'O'},
      {0x94, 0x99}, {0x95, 'O'},  {0x96, 'U'}, {0x97, 'U'},  {0x98, 'Y'},
      {0xA0, 'A'},  {0xA1, 'I'},  {0xA2, 'O'}, {0xA3, 'U'},  {0xA4, 0xA5}};
  for (const auto& [small, capital] : kNational)
    table[small] = capital;
  return table;
}

constexpr std::array<std::uint8_t, 256> kUpperCase = MakeUpperCaseTable();

}  // namespace

const std::array<std::uint8_t, 256>& UpperCaseTable() {
  return kUpperCase;
}

// The byte is indexed as unsigned char, so bytes above 127 reach the upper half of the table.
char UpperCase(char c) {
  return static_cast<char>(kUpperCase[static_cast<unsigned char>(c)]);
}

std::string UpperCase(std::string_view s) {
  std::string result(s);
  for (char& c : result)
    c = UpperCase(c);
  return result;
}

// Bit numbers outside 0..7 are ignored: SetBit(b, 8) leaves b unchanged, and TestBit gives false.
void SetBit(std::uint8_t& b, int n) {
  if (n >= 0 && n <= 7) b = static_cast<std::uint8_t>(b | 1u << n);
}

void ClearBit(std::uint8_t& b, int n) {
  if (n >= 0 && n <= 7) b = static_cast<std::uint8_t>(b & ~(1u << n));
}

bool TestBit(std::uint8_t b, int n) {
  return n >= 0 && n <= 7 && (b >> n & 1u) != 0;
}

}  // namespace kald
