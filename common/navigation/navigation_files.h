#pragma once

// The text formats of the three navigation files. Lines are written with CR LF and read with
// CR LF or LF; readers remove every space from a line, and a line that is not a number reads 0.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kald {

// The lines of a text file's contents, without their CR LF or LF ends.
std::vector<std::string> SplitTextLines(std::string_view contents);
// A line as the navigation readers convert it: spaces removed, not a number gives 0.
int NavigationNumber(std::string_view line);

// FEDSPACE.DAT: one sector per line, no leading spaces.
std::string FormatSpaceLanes(const std::vector<std::uint16_t>& sectors);
// Every lane sector of the file that can be a sector (1..5000), each once, ascending.
std::vector<std::uint16_t> ParseSpaceLanes(std::string_view contents);

// 0&9PORTS.DAT: the three special sectors, right-aligned in 4 characters.
std::string FormatPortsFile(const std::array<int, 3>& specialSectors);
// The first three lines; a missing line reads 0.
std::array<int, 3> ParsePortsFile(std::string_view contents);

// MAXHOPS.DAT: MaxHops right-aligned in 3 characters.
std::string FormatMaxHops(int maxHops);
// The first line's number as MaxHops: 1..255 as it is, 255 for anything else.
int ParseMaxHops(std::string_view contents);
// A number as MaxHops: 1..255 as it is; 0, negative and above 255 give 255.
int ValidMaxHops(int value);

}  // namespace kald
