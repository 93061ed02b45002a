/*
 * Keeps the editor's working copy of every setting: one EditorValue for each kSettingKeys entry,
 * stored at the same index. The constructor first gives each value a starting text by setting
 * type, then sets the numbers listed in kStartingNumbers. Find turns a key name into its slot
 * through FindSettingKey. EditorNumberBits and KeepInEditorWidth say how many bits a number field
 * holds and cut a number down to them.
 */
#include "editor_values.h"

namespace kald {
namespace {

// A key name and the number the editor shows for it before the settings file is read.
struct StartingNumber {
  std::string_view key;
  std::int64_t value;
};

// The editor's starting numbers; they differ from the loaders' built-in values on purpose.
constexpr StartingNumber kStartingNumbers[] = {
    {"InitialPlanetFuelOre", 1000000},
    {"InitialPlanetOrganics", 1000000},
    {"InitialPlanetEquipment", 1000000},
    {"InitialPlanetFighters", 1000000},
    {"InitialPlanetColonists", 1000000},
    {"InitialPlanetCitadel", 6},
    {"InitialCitadelCredits", 1000000},
    {"InitialPlanetShieldLevel", 50000},
    {"RestockPlanetFuelOre", 1000000},
    {"RestockPlanetOrganics", 1000000},
    {"RestockPlanetEquipment", 1000000},
    {"RestockPlanetFighters", 1000000},
    {"RestockPlanetColonists", 1000000},
    {"RestockPlanetShields", 5000},
    {"InitialHomeSectorFighters", 1000000},
    {"InitialHomeSectorArmids", 250},
    {"InitialHomeSectorLimpets", 250},
    {"RestockHomeSectorFighters", 1000000},
    {"RestockHomeSectorArmids", 250},
    {"RestockHomeSectorLimpets", 250},
    {"InitialTerritorialFighters", 1000000},
    {"InitialTerritorialArmids", 250},
    {"InitialTerritorialLimpets", 250},
    {"RestockTerritorialFighters", 1000000},
    {"RestockTerritorialArmids", 250},
    {"RestockTerritorialLimpets", 250},
    {"DestroyPortOdds", 10},
    {"FindCloakedPlayerOdds", 10},
    {"PlanetCreationOdds", 15},
    {"FighterDropOdds", 20},
    {"MaxFightersToDrop", 250},
    {"MineDropOdds", 18},
    {"MaxMinesToDrop", 20},
    {"InitialShipClass", 10},
    {"BestShipClass", 16},
    {"AllowAllToPlay", 6},
    {"TurnsPerDay", 250},
};

// Flag settings start as "Y"; only these two start as "N".
constexpr std::string_view kFlagsStartingNo[] = {"AllowDestroyPlanets", "EnableTimeSlices"};
constexpr std::string_view kEveryDay = "1234567";

// Numeric and other types not listed start with empty text; their starting number comes from
// kStartingNumbers instead.
std::string StartingText(const SettingKey& key) {
  switch (key.type) {
    case SettingType::Flag:
      for (std::string_view no : kFlagsStartingNo) {
        if (key.key == no) return "N";
      }
      return "Y";
    case SettingType::FighterMode:
      return "O";
    case SettingType::DayList:
      return std::string(kEveryDay);
    case SettingType::Password:
      // The race password starts as the value a default-constructed ModuleSettings holds.
      return ModuleSettings{}.RacePassword;
    default:
      return {};
  }
}

}  // namespace

// MaxFightersToDrop is always edited as a 32-bit number; every other key uses the width from its
// SettingKey entry.
int EditorNumberBits(const SettingKey& key) {
  return key.key == "MaxFightersToDrop" ? 32 : key.width;
}

// Widths 8 and 16 keep only the low bits: 300 in 8 bits becomes 300 & 0xFF = 44, and 70000 in 16
// bits becomes 4464. Any other width is cut to a signed 32-bit value.
std::int64_t KeepInEditorWidth(std::int64_t number, int bits) {
  if (bits == 8) return number & 0xFF;
  if (bits == 16) return number & 0xFFFF;
  return static_cast<std::int32_t>(number);
}

EditorValues::EditorValues() {
  for (std::size_t i = 0; i < kSettingKeys.size(); ++i) {
    values_[i].text = StartingText(kSettingKeys[i]);
  }
  for (const StartingNumber& starting : kStartingNumbers) {
    // A starting number whose key is not in kSettingKeys is skipped without notice.
    if (EditorValue* value = Find(starting.key)) value->number = starting.value;
  }
}

EditorValue* EditorValues::Find(std::string_view key) {
  const SettingKey* found = FindSettingKey(key);
  if (found == nullptr) return nullptr;
  // The slot is the distance of the found entry from the start of kSettingKeys, which is also its
  // index in values_.
  return &values_[static_cast<std::size_t>(found - kSettingKeys.data())];
}

const EditorValue* EditorValues::Find(std::string_view key) const {
  // Reuses the non-const lookup; that lookup changes nothing, so the const_cast modifies no value.
  return const_cast<EditorValues*>(this)->Find(key);
}

}  // namespace kald
