#include "settings_file.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "config/ini_file.h"
#include "console/colours.h"
#include "console/text.h"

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
  std::error_code ignored;
  return fs::exists(file, ignored);
}

// Renames like DOS: never over an existing file. False when the rename did not happen.
bool RenameWithoutReplacing(const fs::path& from, const fs::path& to) {
  if (Exists(to)) return false;
  std::error_code error;
  fs::rename(from, to, error);
  return !error;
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
    if (RenameWithoutReplacing(fileName, name)) backup = name;
  }
  IniFile ini;
  if (!ini.CreateIni(fileName)) {
    // The operator keeps a settings file: the previous one goes back in place.
    if (backup) RenameWithoutReplacing(*backup, fileName);
    notices.ShowTimed(kCreateFailed);
    return false;
  }
  notices.ShowBusy(kWriting);
  std::string_view section;
  for (std::size_t i = 0; i < kSettingKeys.size(); ++i) {
    const SettingKey& key = kSettingKeys[i];
    if (key.section != section) {
      section = key.section;
      ini.WriteIniSection(section);
    }
    if (auto text = SavedValueText(key, values.At(i))) ini.WriteIniKey(key.key, *text);
  }
  ini.CloseIni();
  notices.HideBusy();
  return true;
}

}  // namespace kald
