#pragma once

// Line reading for the module's small text files (KALDRIS.INI, KALDRIS.DAT, parameter files):
// LF or CR LF line ends, each line cut at a maximum length (the rest of a longer line is
// skipped), at most a given number of lines.

#include <cstddef>
#include <limits>
#include <string>
#include <vector>

namespace kald {

// False when the file cannot be opened as a regular file or read to its end (lines is then
// empty, errno says why).
bool ReadTextLines(const std::string& fileName, std::vector<std::string>& lines,
                   std::size_t maxLength = 255,
                   std::size_t maxLines = std::numeric_limits<std::size_t>::max());

}  // namespace kald
