/*
 * Builds the nine setting forms once and binds a form's fields to the editor's values for editing.
 * Each layout gives every field's row, label, setting key, kind and range. PlaceFieldsOnTheirDots
 * then derives each field's column and width from the bracketed dots at the end of its label.
 * FormLayouts keeps the built layouts in a function-local static that is made on the first call.
 * BuildFieldTable turns one layout into a toolkit field table whose entries point into the
 * EditorValues, so edits land directly in the editor's copy; those values must outlive the table's
 * use.
 */
#include "forms.h"

namespace kald {
namespace {

using toolkit::FieldKind;
constexpr std::int64_t kMillion = 1000000;

// A flag: one upper-case character, YES / NO on F2.
FormField Flag(int row, std::string_view label, std::string_view key) {
  return {.row = row, .label = label, .key = key, .pick = FieldPick::YesNo};
}

// A number of as many digits as its label has dots, checked against its range.
FormField Number(int row, std::string_view label, std::string_view key, std::int64_t minimum,
                 std::int64_t maximum, FieldPick pick = FieldPick::None) {
  // The range is checked only when the input form commits typed text. The width comes from the
  // label, so the dots must hold the maximum's digits: 1 to kMillion needs seven, and those labels
  // have seven.
  return {.row = row,
          .label = label,
          .key = key,
          .kind = FieldKind::Number,
          .minimum = minimum,
          .maximum = maximum,
          .pick = pick};
}

// Puts every field on the dots between the brackets that end its label, so a layout states each
// place once.
void PlaceFieldsOnTheirDots(FormLayout& layout) {
  for (FormField& field : layout.fields) {
    // rfind takes the last pair of brackets. For "Initial Fuel Ore:         [.......]", '[' is at
    // offset 26 and ']' at 34, so with labelColumn 23 the field starts at column 50 and is 34 - 26
    // - 1 = 7 wide.
    const std::size_t open = field.label.rfind('[');
    const std::size_t close = field.label.rfind(']');
    field.column = layout.labelColumn + static_cast<int>(open) + 1;
    field.width = static_cast<int>(close - open) - 1;
  }
}

std::vector<FormLayout> MakeLayouts() {
  // Rows, columns and frames are screen positions, and each field's row lies between its layout's
  // top and bottom. The path field is longer in text than on screen: its dots set the visible
  // width, and a maxLength above that width makes the input form let it scroll.
  const FormLayout global{
      .left = 1,
      .top = 8,
      .right = 78,
      .bottom = 14,
      .title = "[GLOBAL SETTINGS]",
      .labelColumn = 3,
      .fields = {
          // Paths keep their letter case here and take the setting's full 79 characters.
          {.row = 10,
           .label = "Path to TW:      [......................................................]",
           .key = "PathToTW",
           .kind = FieldKind::Text,
           .maxLength = 79},
      }};
  // Values read from the file are not checked against these ranges, because ReadValue only cuts
  // numbers to the editor's width. A range is enforced only when the operator changes a field.
  const FormLayout planets{
      .left = 20,
      .top = 3,
      .right = 60,
      .bottom = 22,
      .title = "[PLANETARY SETTINGS]",
      .labelColumn = 23,
      .fields = {
          Number(5, "Initial Fuel Ore:         [.......]", "InitialPlanetFuelOre", 1, kMillion),
          Number(6, "Initial Organics:         [.......]", "InitialPlanetOrganics", 1, kMillion),
          Number(7, "Initial Equipment:        [.......]", "InitialPlanetEquipment", 1, kMillion),
          Number(8, "Initial Fighters:         [.......]", "InitialPlanetFighters", 1, kMillion),
          Number(9, "Initial Colonists:        [.......]", "InitialPlanetColonists", 1, kMillion),
          Number(10, "Initial Citadel Level:          [.]", "InitialPlanetCitadel", 0, 6),
          Number(11, "Initial Citadel Credits:  [.......]", "InitialCitadelCredits", 1, kMillion),
          Number(12, "Initial Shields:          [.......]", "InitialPlanetShieldLevel", 1, 500000),
          Number(14, "Restock Fuel Ore:         [.......]", "RestockPlanetFuelOre", 1, kMillion),
          Number(15, "Restock Organics:         [.......]", "RestockPlanetOrganics", 1, kMillion),
          Number(16, "Restock Equipment:        [.......]", "RestockPlanetEquipment", 1, kMillion),
          Number(17, "Restock Fighters:         [.......]", "RestockPlanetFighters", 1, kMillion),
          Number(18, "Restock Colonists:        [.......]", "RestockPlanetColonists", 1, kMillion),
          Number(19, "Restock Shields:          [.......]", "RestockPlanetShields", 1, 500000),
      }};
  // Armids and limpets may be 0 and are capped at 250, while fighters need at least 1.
  const FormLayout homeSector{
      .left = 17,
      .top = 8,
      .right = 61,
      .bottom = 18,
      .title = "[HOME SECTOR DEFENSE SETTINGS]",
      .labelColumn = 20,
      .fields = {
          Number(10, "Initial Home Sector Fighters: [.......]", "InitialHomeSectorFighters", 1,
                 kMillion),
          Number(11, "Initial Home Sector Armids:       [...]", "InitialHomeSectorArmids", 0, 250),
          Number(12, "Initial Home Sector Limpets:      [...]", "InitialHomeSectorLimpets", 0, 250),
          Number(14, "Restock Home Sector Fighters: [.......]", "RestockHomeSectorFighters", 1,
                 kMillion),
          Number(15, "Restock Home Sector Armids:       [...]", "RestockHomeSectorArmids", 0, 250),
          Number(16, "Restock Home Sector Limpets:      [...]", "RestockHomeSectorLimpets", 0, 250),
      }};
  // The same ranges and rows as the home sector form, applied to the territorial keys.
  const FormLayout territory{
      .left = 17,
      .top = 8,
      .right = 61,
      .bottom = 18,
      .title = "[TERRITORIAL DEFENSE SETTINGS]",
      .labelColumn = 20,
      .fields = {
          Number(10, "Initial Territorial Fighters: [.......]", "InitialTerritorialFighters", 1,
                 kMillion),
          Number(11, "Initial Territorial Armids:       [...]", "InitialTerritorialArmids", 0, 250),
          Number(12, "Initial Territorial Limpets:      [...]", "InitialTerritorialLimpets", 0,
                 250),
          Number(14, "Restock Territorial Fighters: [.......]", "RestockTerritorialFighters", 1,
                 kMillion),
          Number(15, "Restock Territorial Armids:       [...]", "RestockTerritorialArmids", 0, 250),
          Number(16, "Restock Territorial Limpets:      [...]", "RestockTerritorialLimpets", 0,
                 250),
      }};
  // Odds here run from 0 to 100, while the odds in the advancement form start at 1.
  const FormLayout attack{
      .left = 20,
      .top = 8,
      .right = 60,
      .bottom = 19,
      .title = "[ATTACK SETTINGS]",
      .labelColumn = 23,
      .fields = {
          Flag(10, "Allow Claiming Planets:         [.]", "AllowClaimPlanets"),
          Flag(11, "Allow Planet Destruction:       [.]", "AllowDestroyPlanets"),
          Flag(12, "Allow Photon Missles:           [.]", "AllowPhotons"),
          Flag(13, "Allow Mine Disruptors:          [.]", "AllowMineDisruptors"),
          Flag(14, "Allow Port Destruction:         [.]", "AllowPortDestruction"),
          Number(15, "Port Destruction Odds:        [...]", "DestroyPortOdds", 0, 100),
          Number(16, "Finding Cloaked Odds:         [...]", "FindCloakedPlayerOdds", 0, 100),
          Flag(17, "Killed Out for Death Delay:     [.]", "UseDeathDelay"),
      }};
  // MaxFightersToDrop allows up to a million, which is why the editor keeps that key in 32 bits.
  // DroppedFighterMode is a one-character upper-text field; its F2 list stores D, T or O, and
  // SaveSettings writes it as a word.
  const FormLayout advancement{
      .left = 20,
      .top = 7,
      .right = 60,
      .bottom = 20,
      .title = "[ADVANCEMENT SETTINGS]",
      .labelColumn = 23,
      .fields = {
          Flag(9, "Allow Planet Creation:          [.]", "AllowNewPlanets"),
          Number(10, "Planet Creation Odds:         [...]", "PlanetCreationOdds", 1, 100),
          Flag(11, "Allow Territory Expansion:      [.]", "AllowTerritoryExpansion"),
          Flag(12, "Allow Citadel Upgrading:        [.]", "AllowCitadelUpgrades"),
          Flag(13, "Allow Fighter/Mine Drop:        [.]", "AllowFighterMineDrop"),
          Number(14, "Fighter Drop Odds:            [...]", "FighterDropOdds", 1, 100),
          Number(15, "Max Fighters to Drop:     [.......]", "MaxFightersToDrop", 0, kMillion),
          {.row = 16,
           .label = "Dropped Fighter Mode:           [.]",
           .key = "DroppedFighterMode",
           .pick = FieldPick::FighterMode},
          Number(17, "Mine Drop Odds:               [...]", "MineDropOdds", 1, 100),
          Number(18, "Max Mines to Drop:            [...]", "MaxMinesToDrop", 0, 250),
      }};
  // Both ranges end at 19, the number of entries in kShipClasses, so any position stored by the
  // ship-class pick list passes the range check.
  const FormLayout ships{.left = 20,
                         .top = 9,
                         .right = 60,
                         .bottom = 14,
                         .title = "[SHIP SETTINGS]",
                         .labelColumn = 23,
                         .fields = {
                             Number(11, "Initial Ship Class:            [..]", "InitialShipClass",
                                    1, 19, FieldPick::ShipClass),
                             Number(12, "Upgraded Ship Class:           [..]", "BestShipClass", 1,
                                    19, FieldPick::ShipClass),
                         }};
  // Two flags only; F2 on either offers YES / NO.
  const FormLayout logFile{.left = 20,
                           .top = 9,
                           .right = 60,
                           .bottom = 14,
                           .title = "[LOG FILE SETTINGS]",
                           .labelColumn = 23,
                           .fields = {
                               Flag(11, "Create A Log File:              [.]", "EnableLogging"),
                               Flag(12, "Use ANSI Color:                 [.]", "ANSIInLog"),
                           }};
  // AllowAllToPlay takes 1 to 6, the same as its pick list. The day fields have no range. Their F2
  // list writes at most seven digits, which fills their seven dots. TurnsPerDay allows 0 to 65535.
  const FormLayout miscellaneous{
      .left = 18,
      .top = 9,
      .right = 61,
      .bottom = 21,
      .title = "[MISCELLANEOUS SETTINGS]",
      .labelColumn = 21,
      .fields = {
          Flag(11, "Kill Messages From Others:         [.]", "KillMessages"),
          Number(12, "Max Players to Maintain:           [.]", "AllowAllToPlay", 1, 6,
                 FieldPick::OneToSix),
          Flag(13, "Allow Players into FedSpace:       [.]", "AllowFedSpace"),
          Flag(14, "Enable Sound Effects:              [.]", "EnableSound"),
          {.row = 15,
           .label = "Days to Run:                 [.......]",
           .key = "DaysToRun",
           .pick = FieldPick::Days},
          {.row = 16,
           .label = "Days to Restock:             [.......]",
           .key = "DaysToRestock",
           .pick = FieldPick::Days},
          Number(17, "Turns Per Day:                 [.....]", "TurnsPerDay", 0, 65535),
          Flag(18, "Enable TimeSlice Releasing:        [.]", "EnableTimeSlices"),
          Flag(19, "Enable Path Calculations:          [.]", "EnablePathCalculations"),
      }};

  // Menu order: form n of the menu is layouts[n - 1].
  std::vector<FormLayout> layouts = {global,      planets, homeSector, territory,    attack,
                                     advancement, ships,   logFile,    miscellaneous};
  // Until this pass, every field's column and width are still 0.
  for (FormLayout& layout : layouts)
    PlaceFieldsOnTheirDots(layout);
  return layouts;
}

}  // namespace

const std::vector<FormLayout>& FormLayouts() {
  // Built on the first call only; later calls return the same vector, so references into it stay
  // valid.
  static const std::vector<FormLayout> layouts = MakeLayouts();
  return layouts;
}

// number is kept in the table and passed back to the key hook, so the hook can tell which form a
// field belongs to.
toolkit::FieldTable BuildFieldTable(const FormLayout& layout, int number, EditorValues& values) {
  toolkit::FieldTable table;
  table.number = number;
  for (const FormField& field : layout.fields) {
    EditorValue* value = values.Find(field.key);
    // A key that the values do not have gets no input field, so later fields move up one index in
    // the table.
    if (value == nullptr) continue;
    toolkit::InputField entry;
    entry.column = field.column;
    entry.row = field.row;
    entry.width = field.width;
    entry.kind = field.kind;
    entry.maxLength = field.maxLength;
    entry.minimum = field.minimum;
    entry.maximum = field.maximum;
    // Only the pointer that matches the kind is bound. The other stays null, and the input form
    // checks for that before reading or writing.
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
