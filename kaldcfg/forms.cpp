#include "forms.h"

namespace kald {
namespace {

using toolkit::FieldKind;
constexpr FieldKind kUpper = FieldKind::UpperText;
constexpr FieldKind kNumber = FieldKind::Number;
constexpr std::int64_t kMillion = 1000000;

// A flag: one upper-case character, YES / NO on F2.
FormField Flag(int row, std::string_view label, int column, std::string_view key) {
  return {row, label, column, kUpper, 1, key, 0, 0, FieldPick::YesNo};
}

FormField Number(int row, std::string_view label, int column, int digits, std::string_view key,
                 std::int64_t minimum, std::int64_t maximum, FieldPick pick = FieldPick::None) {
  return {row, label, column, kNumber, digits, key, minimum, maximum, pick};
}

std::vector<FormLayout> MakeLayouts() {
  return {
      {1,
       8,
       78,
       14,
       "[GLOBAL SETTINGS]",
       3,
       {// Paths keep their letter case here and take the setting's full 79 characters.
        {10, "Path to TW:      [......................................................]", 21,
         FieldKind::Text, 54, "PathToTW", 0, 0, FieldPick::None, 79}}},
      {20,
       3,
       60,
       22,
       "[PLANETARY SETTINGS]",
       23,
       {Number(5, "Initial Fuel Ore:         [.......]", 50, 7, "InitialPlanetFuelOre", 1,
               kMillion),
        Number(6, "Initial Organics:         [.......]", 50, 7, "InitialPlanetOrganics", 1,
               kMillion),
        Number(7, "Initial Equipment:        [.......]", 50, 7, "InitialPlanetEquipment", 1,
               kMillion),
        Number(8, "Initial Fighters:         [.......]", 50, 7, "InitialPlanetFighters", 1,
               kMillion),
        Number(9, "Initial Colonists:        [.......]", 50, 7, "InitialPlanetColonists", 1,
               kMillion),
        Number(10, "Initial Citadel Level:          [.]", 56, 1, "InitialPlanetCitadel", 0, 6),
        Number(11, "Initial Citadel Credits:  [.......]", 50, 7, "InitialCitadelCredits", 1,
               kMillion),
        Number(12, "Initial Shields:          [.......]", 50, 7, "InitialPlanetShieldLevel", 1,
               500000),
        Number(14, "Restock Fuel Ore:         [.......]", 50, 7, "RestockPlanetFuelOre", 1,
               kMillion),
        Number(15, "Restock Organics:         [.......]", 50, 7, "RestockPlanetOrganics", 1,
               kMillion),
        Number(16, "Restock Equipment:        [.......]", 50, 7, "RestockPlanetEquipment", 1,
               kMillion),
        Number(17, "Restock Fighters:         [.......]", 50, 7, "RestockPlanetFighters", 1,
               kMillion),
        Number(18, "Restock Colonists:        [.......]", 50, 7, "RestockPlanetColonists", 1,
               kMillion),
        Number(19, "Restock Shields:          [.......]", 50, 7, "RestockPlanetShields", 1,
               500000)}},
      {17,
       8,
       61,
       18,
       "[HOME SECTOR DEFENSE SETTINGS]",
       20,
       {Number(10, "Initial Home Sector Fighters: [.......]", 51, 7, "InitialHomeSectorFighters", 1,
               kMillion),
        Number(11, "Initial Home Sector Armids:       [...]", 55, 3, "InitialHomeSectorArmids", 0,
               250),
        Number(12, "Initial Home Sector Limpets:      [...]", 55, 3, "InitialHomeSectorLimpets", 0,
               250),
        Number(14, "Restock Home Sector Fighters: [.......]", 51, 7, "RestockHomeSectorFighters", 1,
               kMillion),
        Number(15, "Restock Home Sector Armids:       [...]", 55, 3, "RestockHomeSectorArmids", 0,
               250),
        Number(16, "Restock Home Sector Limpets:      [...]", 55, 3, "RestockHomeSectorLimpets", 0,
               250)}},
      {17,
       8,
       61,
       18,
       "[TERRITORIAL DEFENSE SETTINGS]",
       20,
       {Number(10, "Initial Territorial Fighters: [.......]", 51, 7, "InitialTerritorialFighters",
               1, kMillion),
        Number(11, "Initial Territorial Armids:       [...]", 55, 3, "InitialTerritorialArmids", 0,
               250),
        Number(12, "Initial Territorial Limpets:      [...]", 55, 3, "InitialTerritorialLimpets", 0,
               250),
        Number(14, "Restock Territorial Fighters: [.......]", 51, 7, "RestockTerritorialFighters",
               1, kMillion),
        Number(15, "Restock Territorial Armids:       [...]", 55, 3, "RestockTerritorialArmids", 0,
               250),
        Number(16, "Restock Territorial Limpets:      [...]", 55, 3, "RestockTerritorialLimpets", 0,
               250)}},
      {20,
       8,
       60,
       19,
       "[ATTACK SETTINGS]",
       23,
       {Flag(10, "Allow Claiming Planets:         [.]", 56, "AllowClaimPlanets"),
        Flag(11, "Allow Planet Destruction:       [.]", 56, "AllowDestroyPlanets"),
        Flag(12, "Allow Photon Missles:           [.]", 56, "AllowPhotons"),
        Flag(13, "Allow Mine Disruptors:          [.]", 56, "AllowMineDisruptors"),
        Flag(14, "Allow Port Destruction:         [.]", 56, "AllowPortDestruction"),
        Number(15, "Port Destruction Odds:        [...]", 54, 3, "DestroyPortOdds", 0, 100),
        Number(16, "Finding Cloaked Odds:         [...]", 54, 3, "FindCloakedPlayerOdds", 0, 100),
        Flag(17, "Killed Out for Death Delay:     [.]", 56, "UseDeathDelay")}},
      {20,
       7,
       60,
       20,
       "[ADVANCEMENT SETTINGS]",
       23,
       {Flag(9, "Allow Planet Creation:          [.]", 56, "AllowNewPlanets"),
        Number(10, "Planet Creation Odds:         [...]", 54, 3, "PlanetCreationOdds", 1, 100),
        Flag(11, "Allow Territory Expansion:      [.]", 56, "AllowTerritoryExpansion"),
        Flag(12, "Allow Citadel Upgrading:        [.]", 56, "AllowCitadelUpgrades"),
        Flag(13, "Allow Fighter/Mine Drop:        [.]", 56, "AllowFighterMineDrop"),
        Number(14, "Fighter Drop Odds:            [...]", 54, 3, "FighterDropOdds", 1, 100),
        Number(15, "Max Fighters to Drop:     [.......]", 50, 7, "MaxFightersToDrop", 0, kMillion),
        {16, "Dropped Fighter Mode:           [.]", 56, kUpper, 1, "DroppedFighterMode", 0, 0,
         FieldPick::FighterMode},
        Number(17, "Mine Drop Odds:               [...]", 54, 3, "MineDropOdds", 1, 100),
        Number(18, "Max Mines to Drop:            [...]", 54, 3, "MaxMinesToDrop", 0, 250)}},
      {20,
       9,
       60,
       14,
       "[SHIP SETTINGS]",
       23,
       {Number(11, "Initial Ship Class:            [..]", 55, 2, "InitialShipClass", 1, 19,
               FieldPick::ShipClass),
        Number(12, "Upgraded Ship Class:           [..]", 55, 2, "BestShipClass", 1, 19,
               FieldPick::ShipClass)}},
      {20,
       9,
       60,
       14,
       "[LOG FILE SETTINGS]",
       23,
       {Flag(11, "Create A Log File:              [.]", 56, "EnableLogging"),
        Flag(12, "Use ANSI Color:                 [.]", 56, "ANSIInLog")}},
      {18,
       9,
       61,
       21,
       "[MISCELLANEOUS SETTINGS]",
       21,
       {Flag(11, "Kill Messages From Others:         [.]", 57, "KillMessages"),
        Number(12, "Max Players to Maintain:           [.]", 57, 1, "AllowAllToPlay", 1, 6,
               FieldPick::OneToSix),
        Flag(13, "Allow Players into FedSpace:       [.]", 57, "AllowFedSpace"),
        Flag(14, "Enable Sound Effects:              [.]", 57, "EnableSound"),
        {15, "Days to Run:                 [.......]", 51, kUpper, 7, "DaysToRun", 0, 0,
         FieldPick::Days},
        {16, "Days to Restock:             [.......]", 51, kUpper, 7, "DaysToRestock", 0, 0,
         FieldPick::Days},
        Number(17, "Turns Per Day:                 [.....]", 53, 5, "TurnsPerDay", 0, 65535),
        Flag(18, "Enable TimeSlice Releasing:        [.]", 57, "EnableTimeSlices"),
        Flag(19, "Enable Path Calculations:          [.]", 57, "EnablePathCalculations")}},
  };
}

}  // namespace

const std::vector<FormLayout>& FormLayouts() {
  static const std::vector<FormLayout> layouts = MakeLayouts();
  return layouts;
}

toolkit::FieldTable BuildFieldTable(const FormLayout& layout, int number, EditorValues& values) {
  toolkit::FieldTable table;
  table.number = number;
  for (const FormField& field : layout.fields) {
    EditorValue* value = values.Find(field.key);
    if (value == nullptr) continue;
    toolkit::InputField entry;
    entry.column = field.column;
    entry.row = field.row;
    entry.width = field.width;
    entry.kind = field.kind;
    entry.maxLength = field.maxLength;
    entry.minimum = field.minimum;
    entry.maximum = field.maximum;
    if (field.kind == FieldKind::Number) {
      entry.number = &value->number;
    } else {
      entry.text = &value->text;
    }
    table.AddField(entry);
  }
  return table;
}

}  // namespace kald
