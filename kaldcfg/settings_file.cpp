#include "settings_file.h"

#include <cstdio>
#include <filesystem>

#include "config/ini_file.h"
#include "console/colours.h"
#include "runtime/module_file.h"
#include "runtime/text.h"

namespace kald {
namespace {

namespace fs = std::filesystem;

const SettingsNotice kOpenFailed{" Unable to Open KALDRIS.INI, default values will be used. ",
                                 10,
                                 10,
                                 {colour::Yellow, colour::Red},
                                 {colour::White, colour::Red}};
const SettingsNotice kReading{" Reading KALDRIS.INI, Please Wait. ",
                              22,
                              12,
                              {colour::Black, colour::LightGrey},
                              {colour::Black, colour::LightGrey}};
const SettingsNotice kCreateFailed{" Unable to create KALDRIS.INI. ",
                                   26,
                                   10,
                                   {colour::White, colour::Red},
                                   {colour::Black, colour::Red}};
const SettingsNotice kWriting{" Writing KALDRIS.INI, Please Wait. ",
                              22,
                              12,
                              {colour::Black, colour::LightGrey},
                              {colour::Black, colour::LightGrey}};

constexpr int kLastBackup = 999;

bool Exists(const fs::path& file) {
  return ModuleNameTaken(file.string());
}

// The backup holds the file before this save; the file itself stays in place until the new one
// replaces it, so a program starting meanwhile reads the old or the new settings, never none.
// Never over an existing backup. False when no backup was made.
bool KeepAsBackup(const std::string& file, const std::string& backup) {
  if (LinkModuleFile(file, backup) == 0) return true;
  // A file system without hard links: a copy does the same.
  const ModuleFileRead old = ReadModuleFile(file);
  if (!old.ok()) return false;
  ModuleFileWriter copy;
  if (copy.Open(backup, ModuleFileWriter::Mode::CreateNew) != 0) return false;
  const bool copied = copy.Write(old.contents) == 0 && copy.Sync() == 0;
  if (copy.Close() == 0 && copied) return true;
  DeleteModuleFile(backup);
  return false;
}

void ReadValue(const SettingKey& key, std::string value, EditorValue& into) {
  switch (key.type) {
    case SettingType::Number:
      into.number = KeepInEditorWidth(StrToInt(value), EditorNumberBits(key));
      break;
    case SettingType::Flag:
      into.text = value.substr(0, 1);
      break;
    case SettingType::Password:
      // Like the loaders: a missing or empty password keeps the one in force.
      if (!value.empty()) into.text = std::move(value);
      break;
    default:
      into.text = std::move(value);
      break;
  }
}

std::optional<std::string> FighterModeWord(std::string_view mode) {
  if (mode.empty()) return std::nullopt;
  switch (mode.front()) {
    case 'O':
      return "OFFENSIVE";
    case 'D':
      return "DEFENSIVE";
    case 'T':
      return "TOLL";
    default:
      return std::nullopt;
  }
}

// Every key in the order of the key table, each section opened where its first key stands.
void WriteKeys(IniFile& ini, const EditorValues& values) {
  std::string_view section;
  for (std::size_t i = 0; i < kSettingKeys.size(); ++i) {
    const SettingKey& key = kSettingKeys[i];
    if (key.section != section) {
      section = key.section;
      ini.WriteIniSection(section);
    }
    if (auto text = SavedValueText(key, values.At(i))) ini.WriteIniKey(key.key, *text);
  }
}

}  // namespace

bool ReadSettings(EditorValues& values, SettingsNotices& notices, const std::string& fileName) {
  IniFile ini;
  if (!ini.OpenIni(fileName)) {
    notices.ShowTimed(kOpenFailed);
    return false;
  }
  notices.ShowBusy(kReading);
  for (std::size_t i = 0; i < kSettingKeys.size(); ++i) {
    const SettingKey& key = kSettingKeys[i];
    ReadValue(key, ini.GetIniValue(key.section, key.key), values.At(i));
  }
  ini.CloseIni();
  notices.HideBusy();
  return true;
}

std::string BackupFileName(const std::string& fileName) {
  fs::path backup(fileName);
  for (int n = 0; n < kLastBackup; ++n) {
    char extension[8];
    std::snprintf(extension, sizeof extension, ".%03d", n);
    backup.replace_extension(extension);
    if (!Exists(backup)) return backup.string();
  }
  backup.replace_extension("." + std::to_string(kLastBackup));
  return backup.string();
}

std::optional<std::string> SavedValueText(const SettingKey& key, const EditorValue& value) {
  if (key.type == SettingType::Number) return std::to_string(value.number);
  if (key.type == SettingType::FighterMode) return FighterModeWord(value.text);
  return value.text;
}

bool SaveSettings(const EditorValues& values, SettingsNotices& notices,
                  const std::string& fileName) {
  std::optional<std::string> backup;
  if (Exists(fileName)) {
    std::string name = BackupFileName(fileName);
    if (KeepAsBackup(fileName, name)) backup = name;
  }
  // A failed save leaves the settings file as it was, and no backup of it.
  auto failed = [&] {
    if (backup) DeleteModuleFile(*backup);
    notices.ShowTimed(kCreateFailed);
    return false;
  };
  IniFile ini;
  if (!ini.CreateIni(fileName)) return failed();
  notices.ShowBusy(kWriting);
  WriteKeys(ini, values);
  const bool written = ini.CloseIni();
  notices.HideBusy();
  return written ? true : failed();
}

StartingFileOutcome WriteStartingSettings(const std::string& fileName) {
  if (Exists(fileName)) return {StartingFileOutcome::Kind::NameTaken, 0};
  // The reason a write would fail, while it can still be told.
  if (const int error = CheckReplaceable(fileName); error != 0)
    return {StartingFileOutcome::Kind::WriteFailed, error};
  IniFile ini;
  if (!ini.CreateIni(fileName)) return {StartingFileOutcome::Kind::WriteFailed, 0};
  WriteKeys(ini, EditorValues());
  if (!ini.CloseIni()) return {StartingFileOutcome::Kind::WriteFailed, 0};
  return {StartingFileOutcome::Kind::Written, 0};
}

}  // namespace kald
