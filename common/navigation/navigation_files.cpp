/*
 * Converts the three navigation files between their text and their values. Writers build one
 * string per line and end each with CR LF. Readers split on LF, drop a trailing CR and turn each
 * line into a number through NavigationNumber. The lane reader keeps only sectors 1..5000, each
 * once and in ascending order. The hops reader passes its number through ValidMaxHops, so a
 * missing, empty or odd value becomes 255.
 */
#include "navigation/navigation_files.h"

#include <algorithm>
#include <bitset>

#include "navigation/course_search.h"
#include "navigation/warp_array.h"
#include "runtime/text.h"

namespace kald {

namespace {

// Pads on the left only: 7 in width 4 gives "   7", but 12345 in width 4 stays five characters.
std::string RightAligned(int value, int width) {
  std::string text = std::to_string(value);
  if (text.size() < static_cast<std::size_t>(width)) {
    text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
  }
  return text;
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string contents;
  for (const auto& line : lines)
    contents += line + "\r\n";
  return contents;
}

}  // namespace

// Empty contents give no lines, and a final LF adds no empty last line: "1\r\n2\n" gives "1" and
// "2". An empty line in the middle, as in "a\n\nb", is kept as an empty string.
std::vector<std::string> SplitTextLines(std::string_view contents) {
  std::vector<std::string> lines;
  while (!contents.empty()) {
    std::size_t end = contents.find('\n');
    std::string_view line = contents.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    if (end == std::string_view::npos) break;
    contents.remove_prefix(end + 1);
  }
  return lines;
}

int NavigationNumber(std::string_view line) {
  return StrToInt(line);
}

std::string FormatSpaceLanes(const std::vector<std::uint16_t>& sectors) {
  std::vector<std::string> lines;
  for (auto sector : sectors) {
    // Zeros are the cleared slots of the lane collection, so they are left out rather than
    // written.
    if (sector != 0) lines.push_back(std::to_string(sector));
  }
  return JoinLines(lines);
}

std::vector<std::uint16_t> ParseSpaceLanes(std::string_view contents) {
  // A bitset indexed by sector drops repeats, and walking it from 1 gives ascending order.
  std::bitset<WarpArray::kSectors + 1> onLane;
  for (const auto& line : SplitTextLines(contents)) {
    int sector = NavigationNumber(line);
    if (WarpArray::InRange(sector)) onLane.set(static_cast<std::size_t>(sector));
  }
  std::vector<std::uint16_t> sectors;
  for (int s = 1; s <= WarpArray::kSectors; ++s) {
    if (onLane.test(static_cast<std::size_t>(s))) sectors.push_back(static_cast<std::uint16_t>(s));
  }
  return sectors;
}

std::string FormatPortsFile(const std::array<int, 3>& specialSectors) {
  std::vector<std::string> lines;
  for (int sector : specialSectors)
    lines.push_back(RightAligned(sector, 4));
  return JoinLines(lines);
}

std::array<int, 3> ParsePortsFile(std::string_view contents) {
  std::array<int, 3> sectors{};
  auto lines = SplitTextLines(contents);
  for (std::size_t i = 0; i < sectors.size() && i < lines.size(); ++i) {
    sectors[i] = NavigationNumber(lines[i]);
  }
  return sectors;
}

std::string FormatMaxHops(int maxHops) {
  return JoinLines({RightAligned(maxHops, 3)});
}

int ParseMaxHops(std::string_view contents) {
  auto lines = SplitTextLines(contents);
  // An empty file reads as 0, which ValidMaxHops turns into 255.
  return ValidMaxHops(lines.empty() ? 0 : NavigationNumber(lines.front()));
}

int ValidMaxHops(int value) {
  return value >= 1 && value <= kMaxHopsLimit ? value : kMaxHopsLimit;
}

}  // namespace kald
