#include "config/ini_file.h"

#include <array>

#include "config/text_lines.h"
#include "runtime/module_file.h"
#include "runtime/text.h"

namespace kald {

namespace {

bool IsSectionLine(std::string_view line) {
  return line.find('[') != std::string_view::npos && line.find(']') != std::string_view::npos;
}

// The line without its first and last character; the brackets may stand anywhere, so nothing
// else is trimmed.
std::string_view SectionName(std::string_view line) {
  return line.substr(1, line.size() - 2);
}

bool IsCommentLine(std::string_view line) {
  return !line.empty() && line.front() == ';';
}

std::string TrimSpaces(std::string_view text) {
  return TrimRight(TrimLeft(text));
}

}  // namespace

bool IsTrueValue(std::string_view text) {
  static constexpr std::array<std::string_view, 5> kTrueTexts = {"TRUE", "YES", "Y", "1", "ON"};
  const std::string upper = UpperCase(text);
  for (std::string_view t : kTrueTexts)
    if (upper == t) return true;
  return false;
}

bool ReadIniLines(const std::string& fileName, std::vector<std::string>& lines) {
  return ReadTextLines(fileName, lines, kIniLineLength);
}

IniFile::~IniFile() {
  CloseIni();
}

void IniFile::ClearCurrent() {
  key_.clear();
  value_.clear();
}

bool IniFile::OpenIni(const std::string& fileName) {
  CloseIni();
  // Read once: every lookup scans these lines from the top, as a fresh read of the file would.
  open_ = ReadTextLines(fileName, lines_, kIniLineLength);
  reading_ = open_;
  section_ = "GLOBAL";
  ClearCurrent();
  return open_;
}

bool IniFile::CloseIni() {
  if (!open_) return true;
  bool closed = true;
  if (!reading_) closed = ReplaceModuleFile(fileName_, written_) == 0;
  reading_ = false;
  lines_.clear();
  written_.clear();
  fileName_.clear();
  section_.clear();
  ClearCurrent();
  open_ = false;
  return closed;
}

std::string IniFile::GetIniValue(std::string_view section, std::string_view key) {
  if (!open_ || !reading_) return {};
  const std::vector<std::string>& lines = lines_;

  const std::string wantedSection = UpperCase(section);
  std::size_t i = 0;
  for (; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (IsSectionLine(line) && UpperCase(SectionName(line)) == wantedSection) {
      section_ = std::string(SectionName(line));
      ClearCurrent();
      break;
    }
  }
  if (i == lines.size()) return {};

  const std::string wantedKey = UpperCase(key);
  for (++i; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (IsCommentLine(line) || IsSectionLine(line)) continue;
    if (UpperCase(line).find(wantedKey) == std::string::npos) continue;
    key_ = std::string(key);
    if (const auto eq = line.find('='); eq != std::string::npos) value_ = line.substr(eq + 1);
    return TrimSpaces(value_);
  }
  return {};
}

bool IniFile::CreateIni(const std::string& fileName) {
  CloseIni();
  // The lines are collected and the file replaced whole when it is closed, so a reader never
  // finds it half-written. A name that is a link or no regular file is refused at once.
  open_ = ReplaceableName(fileName) == 0;
  reading_ = false;
  if (open_) fileName_ = fileName;
  section_ = "GLOBAL";
  ClearCurrent();
  return open_;
}

bool IniFile::WriteLine(std::string_view line) {
  if (!open_ || reading_) return false;
  written_.append(line);
  written_.append("\r\n");
  return true;
}

bool IniFile::WriteIniSection(std::string_view name) {
  if (!open_ || reading_) return false;
  const bool blank = WriteLine("");
  const bool header = WriteLine("[" + std::string(name) + "]");
  return blank && header;
}

bool IniFile::WriteIniKey(std::string_view key, std::string_view value) {
  return WriteLine(RemoveSpaces(key) + "=" + TrimSpaces(value));
}

}  // namespace kald
