#pragma once

// Every key of KALDRIS.INI in file order, with its section, its type and width, and the setting
// it fills. The loader reads the file through this table and the configuration editor reads and
// saves every key through it, so the file's key order exists in one place only.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "config/module_settings.h"

namespace kald {

enum class SettingType {
  Text,         // cut to `width` characters
  Number,       // decimal text kept in `width` bits (32, 16 or 8)
  Flag,         // IsTrueValue
  FighterMode,  // first letter D, T or O; anything else leaves the setting alone
  DayList,      // day digits 1..7 or "R"; also decides RunToday / RestockToday
  Password,     // text, but a missing or empty value keeps the setting
};

using SettingField = std::variant<std::string ModuleSettings::*, std::int32_t ModuleSettings::*,
                                  std::uint16_t ModuleSettings::*, std::uint8_t ModuleSettings::*,
                                  bool ModuleSettings::*>;

struct SettingKey {
  std::string_view section;
  std::string_view key;
  SettingType type;
  int width;  // characters for texts, bits for numbers
  SettingField field;
};

namespace settings_detail {
inline constexpr std::string_view kGlobal = "GLOBAL";
inline constexpr std::string_view kPlanets = "PLANETS";
inline constexpr std::string_view kHome = "HOME SECTOR";
inline constexpr std::string_view kTerritorial = "TERRITORIAL";
inline constexpr std::string_view kAttack = "ATTACK";
inline constexpr std::string_view kAdvancement = "ADVANCEMENT";
inline constexpr std::string_view kShips = "SHIPS";
inline constexpr std::string_view kLogging = "LOGGING";
inline constexpr std::string_view kMisc = "MISCELLANEOUS";
}  // namespace settings_detail

// File order. Sections appear in one run each, in the order of this table.
inline constexpr std::array kSettingKeys = {
    // clang-format off
    SettingKey{settings_detail::kGlobal, "PathToTW", SettingType::Text, 79, &ModuleSettings::PathToTW},

    SettingKey{settings_detail::kPlanets, "InitialPlanetFuelOre", SettingType::Number, 32, &ModuleSettings::InitialPlanetFuelOre},
    SettingKey{settings_detail::kPlanets, "InitialPlanetOrganics", SettingType::Number, 32, &ModuleSettings::InitialPlanetOrganics},
    SettingKey{settings_detail::kPlanets, "InitialPlanetEquipment", SettingType::Number, 32, &ModuleSettings::InitialPlanetEquipment},
    SettingKey{settings_detail::kPlanets, "InitialPlanetFighters", SettingType::Number, 32, &ModuleSettings::InitialPlanetFighters},
    SettingKey{settings_detail::kPlanets, "InitialPlanetColonists", SettingType::Number, 32, &ModuleSettings::InitialPlanetColonists},
    SettingKey{settings_detail::kPlanets, "InitialPlanetCitadel", SettingType::Number, 8, &ModuleSettings::InitialPlanetCitadel},
    SettingKey{settings_detail::kPlanets, "InitialCitadelCredits", SettingType::Number, 32, &ModuleSettings::InitialCitadelCredits},
    SettingKey{settings_detail::kPlanets, "InitialPlanetShieldLevel", SettingType::Number, 32, &ModuleSettings::InitialPlanetShieldLevel},
    SettingKey{settings_detail::kPlanets, "RestockPlanetFuelOre", SettingType::Number, 32, &ModuleSettings::RestockPlanetFuelOre},
    SettingKey{settings_detail::kPlanets, "RestockPlanetOrganics", SettingType::Number, 32, &ModuleSettings::RestockPlanetOrganics},
    SettingKey{settings_detail::kPlanets, "RestockPlanetEquipment", SettingType::Number, 32, &ModuleSettings::RestockPlanetEquipment},
    SettingKey{settings_detail::kPlanets, "RestockPlanetFighters", SettingType::Number, 32, &ModuleSettings::RestockPlanetFighters},
    SettingKey{settings_detail::kPlanets, "RestockPlanetColonists", SettingType::Number, 32, &ModuleSettings::RestockPlanetColonists},
    SettingKey{settings_detail::kPlanets, "RestockPlanetShields", SettingType::Number, 32, &ModuleSettings::RestockPlanetShields},

    SettingKey{settings_detail::kHome, "InitialHomeSectorFighters", SettingType::Number, 32, &ModuleSettings::InitialHomeSectorFighters},
    SettingKey{settings_detail::kHome, "InitialHomeSectorArmids", SettingType::Number, 8, &ModuleSettings::InitialHomeSectorArmids},
    SettingKey{settings_detail::kHome, "InitialHomeSectorLimpets", SettingType::Number, 8, &ModuleSettings::InitialHomeSectorLimpets},
    SettingKey{settings_detail::kHome, "RestockHomeSectorFighters", SettingType::Number, 32, &ModuleSettings::RestockHomeSectorFighters},
    SettingKey{settings_detail::kHome, "RestockHomeSectorArmids", SettingType::Number, 8, &ModuleSettings::RestockHomeSectorArmids},
    SettingKey{settings_detail::kHome, "RestockHomeSectorLimpets", SettingType::Number, 8, &ModuleSettings::RestockHomeSectorLimpets},

    SettingKey{settings_detail::kTerritorial, "InitialTerritorialFighters", SettingType::Number, 32, &ModuleSettings::InitialTerritorialFighters},
    SettingKey{settings_detail::kTerritorial, "InitialTerritorialArmids", SettingType::Number, 8, &ModuleSettings::InitialTerritorialArmids},
    SettingKey{settings_detail::kTerritorial, "InitialTerritorialLimpets", SettingType::Number, 8, &ModuleSettings::InitialTerritorialLimpets},
    SettingKey{settings_detail::kTerritorial, "RestockTerritorialFighters", SettingType::Number, 32, &ModuleSettings::RestockTerritorialFighters},
    SettingKey{settings_detail::kTerritorial, "RestockTerritorialArmids", SettingType::Number, 8, &ModuleSettings::RestockTerritorialArmids},
    SettingKey{settings_detail::kTerritorial, "RestockTerritorialLimpets", SettingType::Number, 8, &ModuleSettings::RestockTerritorialLimpets},

    SettingKey{settings_detail::kAttack, "AllowClaimPlanets", SettingType::Flag, 1, &ModuleSettings::AllowClaimPlanets},
    SettingKey{settings_detail::kAttack, "AllowDestroyPlanets", SettingType::Flag, 1, &ModuleSettings::AllowDestroyPlanets},
    SettingKey{settings_detail::kAttack, "AllowPhotons", SettingType::Flag, 1, &ModuleSettings::AllowPhotons},
    SettingKey{settings_detail::kAttack, "AllowMineDisruptors", SettingType::Flag, 1, &ModuleSettings::AllowMineDisruptors},
    SettingKey{settings_detail::kAttack, "AllowPortDestruction", SettingType::Flag, 1, &ModuleSettings::AllowPortDestruction},
    SettingKey{settings_detail::kAttack, "DestroyPortOdds", SettingType::Number, 8, &ModuleSettings::DestroyPortOdds},
    SettingKey{settings_detail::kAttack, "FindCloakedPlayerOdds", SettingType::Number, 8, &ModuleSettings::FindCloakedPlayerOdds},
    SettingKey{settings_detail::kAttack, "UseDeathDelay", SettingType::Flag, 1, &ModuleSettings::UseDeathDelay},

    SettingKey{settings_detail::kAdvancement, "AllowNewPlanets", SettingType::Flag, 1, &ModuleSettings::AllowNewPlanets},
    SettingKey{settings_detail::kAdvancement, "PlanetCreationOdds", SettingType::Number, 8, &ModuleSettings::PlanetCreationOdds},
    SettingKey{settings_detail::kAdvancement, "AllowTerritoryExpansion", SettingType::Flag, 1, &ModuleSettings::AllowTerritoryExpansion},
    SettingKey{settings_detail::kAdvancement, "AllowCitadelUpgrades", SettingType::Flag, 1, &ModuleSettings::AllowCitadelUpgrades},
    SettingKey{settings_detail::kAdvancement, "AllowFighterMineDrop", SettingType::Flag, 1, &ModuleSettings::AllowFighterMineDrop},
    SettingKey{settings_detail::kAdvancement, "FighterDropOdds", SettingType::Number, 8, &ModuleSettings::FighterDropOdds},
    SettingKey{settings_detail::kAdvancement, "MaxFightersToDrop", SettingType::Number, 8, &ModuleSettings::MaxFightersToDrop},
    SettingKey{settings_detail::kAdvancement, "DroppedFighterMode", SettingType::FighterMode, 8, &ModuleSettings::DroppedFighterMode},
    SettingKey{settings_detail::kAdvancement, "MineDropOdds", SettingType::Number, 8, &ModuleSettings::MineDropOdds},
    SettingKey{settings_detail::kAdvancement, "MaxMinesToDrop", SettingType::Number, 8, &ModuleSettings::MaxMinesToDrop},

    SettingKey{settings_detail::kShips, "InitialShipClass", SettingType::Number, 8, &ModuleSettings::InitialShipClass},
    SettingKey{settings_detail::kShips, "BestShipClass", SettingType::Number, 8, &ModuleSettings::BestShipClass},

    SettingKey{settings_detail::kLogging, "EnableLogging", SettingType::Flag, 1, &ModuleSettings::EnableLogging},
    SettingKey{settings_detail::kLogging, "ANSIInLog", SettingType::Flag, 1, &ModuleSettings::ANSIInLog},

    SettingKey{settings_detail::kMisc, "KillMessages", SettingType::Flag, 1, &ModuleSettings::KillMessages},
    SettingKey{settings_detail::kMisc, "AllowAllToPlay", SettingType::Number, 8, &ModuleSettings::AllowAllToPlay},
    SettingKey{settings_detail::kMisc, "AllowFedSpace", SettingType::Flag, 1, &ModuleSettings::AllowFedSpace},
    SettingKey{settings_detail::kMisc, "EnableSound", SettingType::Flag, 1, &ModuleSettings::EnableSound},
    SettingKey{settings_detail::kMisc, "DaysToRun", SettingType::DayList, 7, &ModuleSettings::DaysToRun},
    SettingKey{settings_detail::kMisc, "DaysToRestock", SettingType::DayList, 7, &ModuleSettings::DaysToRestock},
    SettingKey{settings_detail::kMisc, "TurnsPerDay", SettingType::Number, 16, &ModuleSettings::TurnsPerDay},
    SettingKey{settings_detail::kMisc, "EnableTimeSlices", SettingType::Flag, 1, &ModuleSettings::EnableTimeSlices},
    SettingKey{settings_detail::kMisc, "EnablePathCalculations", SettingType::Flag, 1, &ModuleSettings::EnablePathCalculations},
    // Last, so a file written without it keeps the documented beginning of the section.
    SettingKey{settings_detail::kMisc, "RacePassword", SettingType::Password, 8, &ModuleSettings::RacePassword},
    // clang-format on
};

// Stores a value as read from the file into the key's setting, by the key's type: texts cut to
// their width, numbers kept in their width, flags by IsTrueValue, the fighter mode by its first
// letter. A DayList key only stores its text here; the day flags are decided by the loader.
void ApplySettingValue(ModuleSettings& settings, const SettingKey& key, std::string_view value);

// The key of the table with this name (exact spelling); nullptr when there is none.
const SettingKey* FindSettingKey(std::string_view key);

}  // namespace kald
