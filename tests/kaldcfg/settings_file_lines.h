#pragma once

// KALDRIS.INI as the editor writes it, line by line.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kald::test {

// The file saved from the editor's starting values.
std::vector<std::string> StartingValuesFileLines();

// The lines of a text file (CR LF or LF line ends); empty when it does not exist.
std::vector<std::string> ReadTextLines(const std::filesystem::path& file);

// Writes the lines with CR LF line ends, as the editor does.
void WriteTextLines(const std::filesystem::path& file, const std::vector<std::string>& lines);

// The lines with the line "key=..." given a new value.
std::vector<std::string> WithValue(std::vector<std::string> lines, std::string_view key,
                                   std::string_view value);

}  // namespace kald::test
