/*
 * Renders a ModuleSettings record as INI text. WriteSettingsFile walks kSettingKeys in table order
 * and writes a section header whenever a key's section differs from the previous key's.
 * SettingText reads each value through the key's member pointer and writes strings as they are,
 * booleans as Y or N, and numbers in decimal.
 */
#include "support/settings_file.h"

#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "config/settings_keys.h"
#include "support/temp_dir.h"

namespace kald::test {

namespace {

std::string SettingText(const ModuleSettings& settings, const SettingKey& key) {
  return std::visit(
      [&](auto member) -> std::string {
        const auto& value = settings.*member;
        using T = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<T, std::string>) {
          return value;
        } else if constexpr (std::is_same_v<T, bool>) {
          return value ? "Y" : "N";
        } else if (key.type == SettingType::FighterMode) {
          return std::string(1, "DTO"[value % 3]);
        } else {
          return std::to_string(value);
        }
      },
      key.field);
}

}  // namespace

void WriteSettingsFile(const std::filesystem::path& file, const ModuleSettings& settings) {
  std::string text;
  std::string_view section;
  for (const SettingKey& key : kSettingKeys) {
    // Only a change from the previous key starts a header, so a section that comes back later in
    // the table gets a second header.
    if (key.section != section) {
      section = key.section;
      text += "[" + std::string(section) + "]\r\n";
    }
    text += std::string(key.key) + "=" + SettingText(settings, key) + "\r\n";
  }
  WriteFileBytes(file, text);
}

}  // namespace kald::test
