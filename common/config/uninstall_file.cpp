/*
 * Writes and reads the uninstall file's fixed-width lines. FormatUninstallLine builds the layout
 * that ParseUninstallLine reads back, and ReadUninstallFile parses each line. UninstallWriter
 * wraps one ModuleFileWriter that Create or OpenForAppend opens before Add and Close are used.
 */
#include "config/uninstall_file.h"

#include <limits>

#include "runtime/text.h"

namespace kald {

namespace {

constexpr std::size_t kSectorWidth = 4;
// Longer than any line the programs write (four digits and a 41-character name).
constexpr std::size_t kMaxLineLength = 255;

}  // namespace

std::string FormatUninstallLine(int sector, std::string_view formerNebula) {
  return IntToStr(sector, static_cast<int>(kSectorWidth)) + std::string(formerNebula) + "\r\n";
}

UninstallEntry ParseUninstallLine(std::string_view line) {
  UninstallEntry entry;
  // A line shorter than four characters is parsed whole as the number.
  entry.sector = StrToInt(line.substr(0, kSectorWidth));
  // A line of exactly four characters gives an empty name.
  if (line.size() > kSectorWidth) entry.nebula = std::string(line.substr(kSectorWidth));
  return entry;
}

ModuleFileRead ReadUninstallFile(const std::string& fileName,
                                 std::vector<UninstallEntry>& entries) {
  entries.clear();
  ModuleFileRead file = ReadModuleFile(fileName);
  // On failure the outcome is returned as it is, with entries left empty.
  if (!file.ok()) return file;
  for (const std::string& line :
       SplitModuleLines(file.contents, kMaxLineLength, std::numeric_limits<std::size_t>::max()))
    entries.push_back(ParseUninstallLine(line));
  return file;
}

int UninstallWriter::Create(const std::string& fileName) {
  return file_.Open(fileName, ModuleFileWriter::Mode::CreateNew);
}

int UninstallWriter::OpenForAppend(const std::string& fileName) {
  return file_.OpenForLines(fileName, ModuleFileWriter::Mode::AppendOrCreate);
}

int UninstallWriter::Add(int sector, std::string_view formerNebula) {
  return file_.Write(FormatUninstallLine(sector, formerNebula));
}

int UninstallWriter::Close() {
  return file_.Close();
}

}  // namespace kald
