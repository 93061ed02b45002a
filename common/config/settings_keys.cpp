#include "config/settings_keys.h"

#include <type_traits>

#include "config/ini_file.h"
#include "runtime/text.h"

namespace kald {

namespace {

// Fighter modes by the first letter of the value, compared exactly (upper case).
bool FighterModeOf(std::string_view value, std::uint8_t& mode) {
  if (value.empty()) return false;
  switch (value.front()) {
    case 'D':
      mode = 0;
      return true;
    case 'T':
      mode = 1;
      return true;
    case 'O':
      mode = 2;
      return true;
    default:
      return false;
  }
}

}  // namespace

void ApplySettingValue(ModuleSettings& settings, const SettingKey& key, std::string_view value) {
  if (key.type == SettingType::Password && value.empty()) return;
  std::visit(
      [&](auto member) {
        auto& setting = settings.*member;
        using Field = std::remove_reference_t<decltype(setting)>;
        if constexpr (std::is_same_v<Field, std::string>) {
          setting = std::string(value.substr(0, static_cast<std::size_t>(key.width)));
        } else if constexpr (std::is_same_v<Field, bool>) {
          setting = IsTrueValue(value);
        } else if (key.type == SettingType::FighterMode) {
          if constexpr (std::is_same_v<Field, std::uint8_t>) FighterModeOf(value, setting);
        } else {
          // Only the field's width of the number read is kept (300 in 8 bits is 44).
          setting = static_cast<Field>(StrToInt(value));
        }
      },
      key.field);
}

const SettingKey* FindSettingKey(std::string_view key) {
  for (const SettingKey& k : kSettingKeys)
    if (k.key == key) return &k;
  return nullptr;
}

}  // namespace kald
