#include "config/uninstall_file.h"

#include <filesystem>
#include <system_error>

#include "config/text_lines.h"
#include "console/text.h"

namespace kald {

namespace {

constexpr std::size_t kSectorWidth = 4;
// Longer than any line the programs write (four digits and a 41-character name).
constexpr std::size_t kMaxLineLength = 255;

bool IsRegularFile(const std::string& fileName) {
  std::error_code error;
  return std::filesystem::is_regular_file(fileName, error);
}

}  // namespace

std::string FormatUninstallLine(int sector, std::string_view formerNebula) {
  return IntToStr(sector, static_cast<int>(kSectorWidth)) + std::string(formerNebula) + "\r\n";
}

UninstallEntry ParseUninstallLine(std::string_view line) {
  UninstallEntry entry;
  entry.sector = StrToInt(line.substr(0, kSectorWidth));
  if (line.size() > kSectorWidth) entry.nebula = std::string(line.substr(kSectorWidth));
  return entry;
}

bool ReadUninstallFile(const std::string& fileName, std::vector<UninstallEntry>& entries) {
  entries.clear();
  std::vector<std::string> lines;
  // A directory of that name opens on this platform but is no uninstall file.
  if (!IsRegularFile(fileName) || !ReadTextLines(fileName, lines, kMaxLineLength)) return false;
  for (const std::string& line : lines)
    entries.push_back(ParseUninstallLine(line));
  return true;
}

UninstallWriter::~UninstallWriter() {
  Close();
}

bool UninstallWriter::Create(const std::string& fileName) {
  Close();
  file_ = std::fopen(fileName.c_str(), "wb");
  return file_ != nullptr;
}

void UninstallWriter::Add(int sector, std::string_view formerNebula) {
  if (file_ == nullptr) return;
  const std::string line = FormatUninstallLine(sector, formerNebula);
  std::fwrite(line.data(), 1, line.size(), file_);
  // Each line reaches the disk at once, so a later fatal end still leaves the sectors recorded.
  std::fflush(file_);
}

void UninstallWriter::Close() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
}

}  // namespace kald
