#pragma once

// KALDRIS.UI: one line per sector given to the race, in the order of conversion: the sector
// number right-aligned in four characters, at once followed by the sector's former Nebula text
// (empty for a sector without a nebula name), CR LF. The installer creates it, the daily run
// appends to it, the uninstaller reads it back to give the sectors their names again.

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace kald {

inline constexpr std::string_view kUninstallFileName = "KALDRIS.UI";

struct UninstallEntry {
  int sector = 0;      // 0 when the first four characters are not a number
  std::string nebula;  // the rest of the line
};

// "  57Actacon\r\n" for sector 57 that was in Actacon.
std::string FormatUninstallLine(int sector, std::string_view formerNebula);
// One line without its line end: the first four characters as the sector number (spaces
// ignored), the rest as the name.
UninstallEntry ParseUninstallLine(std::string_view line);

// Reads every line (CR LF or LF). False when the file cannot be opened as a file.
bool ReadUninstallFile(const std::string& fileName, std::vector<UninstallEntry>& entries);

// The installer's writer. When the file could not be created the lines are dropped silently.
class UninstallWriter {
 public:
  UninstallWriter() = default;
  ~UninstallWriter();
  UninstallWriter(const UninstallWriter&) = delete;
  UninstallWriter& operator=(const UninstallWriter&) = delete;

  // Creates the file empty; false when it could not be created.
  bool Create(const std::string& fileName);
  void Add(int sector, std::string_view formerNebula);
  void Close();
  bool IsOpen() const { return file_ != nullptr; }

 private:
  std::FILE* file_ = nullptr;
};

}  // namespace kald
