#pragma once

// KALDRIS.INI and files like it: section lines "[NAME]" and key lines "Key=Value". The matching
// rules are part of the file's contract and stay as they are:
//  - a key matches any line whose upper-cased text contains the upper-cased key (substring);
//  - the key search starts after the section header and runs on through later sections;
//  - ";" starts a comment only in the first column;
//  - a line holding both "[" and "]" (anywhere, either order) is a section line, named by the
//    line without its first and last character;
//  - a key line without "=" is found but yields empty text;
//  - lines are cut at 255 characters; values are trimmed of spaces only (not tabs).
// Files are read with CR LF or LF line ends and written with CR LF.

#include <string>
#include <string_view>
#include <vector>

namespace kald {

inline constexpr std::size_t kIniLineLength = 255;

// True when the upper-cased text is exactly "TRUE", "YES", "Y", "1" or "ON".
bool IsTrueValue(std::string_view text);

class IniFile {
 public:
  IniFile() = default;
  ~IniFile();
  IniFile(const IniFile&) = delete;
  IniFile& operator=(const IniFile&) = delete;

  // Reads the whole file once; the section becomes "GLOBAL". The result is also IsOpen().
  bool OpenIni(const std::string& fileName);
  // Closes a file opened for reading or writing; clears section, key and value. A file opened
  // for writing is only now put in place, whole; false when that failed (the old file stays).
  bool CloseIni();
  // The value of the key in (or after) the section, spaces trimmed; empty when not open or not
  // found, and for a key line without "=". Every lookup starts at the top of the file.
  std::string GetIniValue(std::string_view section, std::string_view key);

  // Starts the file anew for writing; false when the name is a link or no regular file. The
  // result is also IsOpen().
  bool CreateIni(const std::string& fileName);
  // An empty line, then "[name]". False when not open for writing or on a write error.
  bool WriteIniSection(std::string_view name);
  // "key=value" with every space taken out of the key and the value trimmed of spaces.
  bool WriteIniKey(std::string_view key, std::string_view value);

  bool IsOpen() const { return open_; }
  const std::string& CurrentSection() const { return section_; }
  const std::string& CurrentKey() const { return key_; }
  const std::string& CurrentValue() const { return value_; }

 private:
  bool WriteLine(std::string_view line);
  void ClearCurrent();

  bool open_ = false;
  bool reading_ = false;
  std::string fileName_;            // the file being written
  std::vector<std::string> lines_;  // the file opened for reading
  std::string written_;             // the lines written so far
  std::string section_;
  std::string key_;
  std::string value_;
};

// The lines of a text file as the INI reader sees them: LF or CR LF line ends, each line cut at
// 255 characters. False when the file cannot be opened or read.
bool ReadIniLines(const std::string& fileName, std::vector<std::string>& lines);

}  // namespace kald
