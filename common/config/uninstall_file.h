#pragma once

// KALDRIS.UI: one line per sector given to the race, in the order of conversion: the sector
// number right-aligned in four characters, at once followed by the sector's former Nebula text
// (empty for a sector without a nebula name), CR LF. The installer creates it, the daily run
// appends to it, the uninstaller reads it back to give the sectors their names again.

#include <string>
#include <string_view>
#include <vector>

#include "runtime/module_file.h"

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

// Reads every line (CR LF or LF). The outcome tells a missing file from one that cannot be
// opened as a file and from one that opened but could not be read to its end (entries empty).
ModuleFileRead ReadUninstallFile(const std::string& fileName, std::vector<UninstallEntry>& entries);

// Lines added to the file, each reaching the kernel before Add returns, so the sector it
// records can be converted safely afterwards. Every call returns 0 or the errno of its failure.
class UninstallWriter {
 public:
  // The installer's new file; fails when anything already stands under that name.
  int Create(const std::string& fileName);
  // The daily run's appends: created when missing; the first line starts on a line of its own
  // even when the file does not end with a line end.
  int OpenForAppend(const std::string& fileName);
  int Add(int sector, std::string_view formerNebula);
  int Close();
  bool IsOpen() const { return file_.IsOpen(); }

 private:
  ModuleFileWriter file_;
};

}  // namespace kald
