// The form tables: every field sits on the dots of its label and edits a setting of the file.

#include "forms.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "field_pick_lists.h"

namespace kald {
namespace {

// Gives each pick list the short name the described field lines use, with "-" for a field that has
// no pick list, so such a field reads "pick -"; the "?" after the switch covers a value outside
// the listed enumerators and keeps every path returning.
std::string_view PickName(FieldPick pick) {
  switch (pick) {
    case FieldPick::None:
      return "-";
    case FieldPick::YesNo:
      return "yes/no";
    case FieldPick::FighterMode:
      return "fighter mode";
    case FieldPick::ShipClass:
      return "ship class";
    case FieldPick::OneToSix:
      return "1-6";
    case FieldPick::Days:
      return "days";
  }
  return "?";
}

// Names each field kind as the described lines print it; "upper" and "text" must stay apart, since
// a path field is expected as text while yes/no fields are expected as upper.
std::string_view KindName(toolkit::FieldKind kind) {
  switch (kind) {
    case toolkit::FieldKind::UpperText:
      return "upper";
    case toolkit::FieldKind::Text:
      return "text";
    case toolkit::FieldKind::Number:
      return "number";
  }
  return "?";
}

// A layout as lines of text: the window, title and label column, then one line per field.
std::vector<std::string> Described(const std::vector<FormLayout>& layouts) {
  // Each layout adds one window line and then one line per field in table order, so comparing the
  // vectors checks order as well as content; for example, "1 8 78 14 [GLOBAL SETTINGS] label 3"
  // reads left 1, top 8, right 78, bottom 14, label column 3.
  std::vector<std::string> lines;
  for (const FormLayout& layout : layouts) {
    std::ostringstream window;
    window << layout.left << ' ' << layout.top << ' ' << layout.right << ' ' << layout.bottom << ' '
           << layout.title << " label " << layout.labelColumn;
    lines.push_back(window.str());
    for (const FormField& field : layout.fields) {
      std::ostringstream line;
      // Range and length are printed for every kind: text and yes/no fields show 0..0, and max is
      // 0 everywhere except PathToTW's 79.
      line << "  row " << field.row << " column " << field.column << " width " << field.width << ' '
           << KindName(field.kind) << ' ' << field.key << ' ' << field.minimum << ".."
           << field.maximum << " pick " << PickName(field.pick) << " max " << field.maxLength;
      lines.push_back(line.str());
    }
  }
  return lines;
}

// The layouts as the editor has always shown them: windows, field places, settings, ranges and
// pick lists.
TEST(Forms, LayoutsKeepTheirWindowsFieldsRangesAndPickLists) {
  // Nine windows in the order FormLayouts returns them, the same count the next test asserts; ship
  // classes run 1..19, AllowAllToPlay 1..6, and InitialPlanetCitadel is one cell wide at column 56
  // with range 0..6.
  const std::vector<std::string> expected = {
      "1 8 78 14 [GLOBAL SETTINGS] label 3",
      "  row 10 column 21 width 54 text PathToTW 0..0 pick - max 79",
      "20 3 60 22 [PLANETARY SETTINGS] label 23",
      "  row 5 column 50 width 7 number InitialPlanetFuelOre 1..1000000 pick - max 0",
      "  row 6 column 50 width 7 number InitialPlanetOrganics 1..1000000 pick - max 0",
      "  row 7 column 50 width 7 number InitialPlanetEquipment 1..1000000 pick - max 0",
      "  row 8 column 50 width 7 number InitialPlanetFighters 1..1000000 pick - max 0",
      "  row 9 column 50 width 7 number InitialPlanetColonists 1..1000000 pick - max 0",
      "  row 10 column 56 width 1 number InitialPlanetCitadel 0..6 pick - max 0",
      "  row 11 column 50 width 7 number InitialCitadelCredits 1..1000000 pick - max 0",
      "  row 12 column 50 width 7 number InitialPlanetShieldLevel 1..500000 pick - max 0",
      "  row 14 column 50 width 7 number RestockPlanetFuelOre 1..1000000 pick - max 0",
      "  row 15 column 50 width 7 number RestockPlanetOrganics 1..1000000 pick - max 0",
      "  row 16 column 50 width 7 number RestockPlanetEquipment 1..1000000 pick - max 0",
      "  row 17 column 50 width 7 number RestockPlanetFighters 1..1000000 pick - max 0",
      "  row 18 column 50 width 7 number RestockPlanetColonists 1..1000000 pick - max 0",
      "  row 19 column 50 width 7 number RestockPlanetShields 1..500000 pick - max 0",
      "17 8 61 18 [HOME SECTOR DEFENSE SETTINGS] label 20",
      "  row 10 column 51 width 7 number InitialHomeSectorFighters 1..1000000 pick - max 0",
      "  row 11 column 55 width 3 number InitialHomeSectorArmids 0..250 pick - max 0",
      "  row 12 column 55 width 3 number InitialHomeSectorLimpets 0..250 pick - max 0",
      "  row 14 column 51 width 7 number RestockHomeSectorFighters 1..1000000 pick - max 0",
      "  row 15 column 55 width 3 number RestockHomeSectorArmids 0..250 pick - max 0",
      "  row 16 column 55 width 3 number RestockHomeSectorLimpets 0..250 pick - max 0",
      "17 8 61 18 [TERRITORIAL DEFENSE SETTINGS] label 20",
      "  row 10 column 51 width 7 number InitialTerritorialFighters 1..1000000 pick - max 0",
      "  row 11 column 55 width 3 number InitialTerritorialArmids 0..250 pick - max 0",
      "  row 12 column 55 width 3 number InitialTerritorialLimpets 0..250 pick - max 0",
      "  row 14 column 51 width 7 number RestockTerritorialFighters 1..1000000 pick - max 0",
      "  row 15 column 55 width 3 number RestockTerritorialArmids 0..250 pick - max 0",
      "  row 16 column 55 width 3 number RestockTerritorialLimpets 0..250 pick - max 0",
      "20 8 60 19 [ATTACK SETTINGS] label 23",
      "  row 10 column 56 width 1 upper AllowClaimPlanets 0..0 pick yes/no max 0",
      "  row 11 column 56 width 1 upper AllowDestroyPlanets 0..0 pick yes/no max 0",
      "  row 12 column 56 width 1 upper AllowPhotons 0..0 pick yes/no max 0",
      "  row 13 column 56 width 1 upper AllowMineDisruptors 0..0 pick yes/no max 0",
      "  row 14 column 56 width 1 upper AllowPortDestruction 0..0 pick yes/no max 0",
      "  row 15 column 54 width 3 number DestroyPortOdds 0..100 pick - max 0",
      "  row 16 column 54 width 3 number FindCloakedPlayerOdds 0..100 pick - max 0",
      "  row 17 column 56 width 1 upper UseDeathDelay 0..0 pick yes/no max 0",
      "20 7 60 20 [ADVANCEMENT SETTINGS] label 23",
      "  row 9 column 56 width 1 upper AllowNewPlanets 0..0 pick yes/no max 0",
      "  row 10 column 54 width 3 number PlanetCreationOdds 1..100 pick - max 0",
      "  row 11 column 56 width 1 upper AllowTerritoryExpansion 0..0 pick yes/no max 0",
      "  row 12 column 56 width 1 upper AllowCitadelUpgrades 0..0 pick yes/no max 0",
      "  row 13 column 56 width 1 upper AllowFighterMineDrop 0..0 pick yes/no max 0",
      "  row 14 column 54 width 3 number FighterDropOdds 1..100 pick - max 0",
      "  row 15 column 50 width 7 number MaxFightersToDrop 0..1000000 pick - max 0",
      "  row 16 column 56 width 1 upper DroppedFighterMode 0..0 pick fighter mode max 0",
      "  row 17 column 54 width 3 number MineDropOdds 1..100 pick - max 0",
      "  row 18 column 54 width 3 number MaxMinesToDrop 0..250 pick - max 0",
      "20 9 60 14 [SHIP SETTINGS] label 23",
      "  row 11 column 55 width 2 number InitialShipClass 1..19 pick ship class max 0",
      "  row 12 column 55 width 2 number BestShipClass 1..19 pick ship class max 0",
      "20 9 60 14 [LOG FILE SETTINGS] label 23",
      "  row 11 column 56 width 1 upper EnableLogging 0..0 pick yes/no max 0",
      "  row 12 column 56 width 1 upper ANSIInLog 0..0 pick yes/no max 0",
      "18 9 61 21 [MISCELLANEOUS SETTINGS] label 21",
      "  row 11 column 57 width 1 upper KillMessages 0..0 pick yes/no max 0",
      "  row 12 column 57 width 1 number AllowAllToPlay 1..6 pick 1-6 max 0",
      "  row 13 column 57 width 1 upper AllowFedSpace 0..0 pick yes/no max 0",
      "  row 14 column 57 width 1 upper EnableSound 0..0 pick yes/no max 0",
      "  row 15 column 51 width 7 upper DaysToRun 0..0 pick days max 0",
      "  row 16 column 51 width 7 upper DaysToRestock 0..0 pick days max 0",
      "  row 17 column 53 width 5 number TurnsPerDay 0..65535 pick - max 0",
      "  row 18 column 57 width 1 upper EnableTimeSlices 0..0 pick yes/no max 0",
      "  row 19 column 57 width 1 upper EnablePathCalculations 0..0 pick yes/no max 0"};
  // One comparison of the whole vector, so an added, removed, reordered or moved field or window
  // fails here.
  EXPECT_EQ(Described(FormLayouts()), expected);
}

TEST(Forms, EveryFieldLiesOnTheDotsOfItsLabelAndNamesAKnownSetting) {
  const auto& layouts = FormLayouts();
  // Nine layouts, which the loop numbers 1 to 9 for BuildFieldTable.
  ASSERT_EQ(layouts.size(), 9u);
  // One default EditorValues serves every table built below.
  EditorValues values;
  int number = 0;
  for (const FormLayout& layout : layouts) {
    ++number;
    // Starting at 0 means the first field only needs a positive row, and the strict comparison
    // fails two fields on the same row.
    int previousRow = 0;
    for (const FormField& field : layout.fields) {
      SCOPED_TRACE(std::string(field.label));
      // ASSERT ends the whole test at the first field whose key FindSettingKey does not know.
      ASSERT_NE(FindSettingKey(field.key), nullptr);
      EXPECT_GT(field.row, previousRow) << "fields in row order";
      // The row must lie strictly between the window's top and bottom frame rows.
      EXPECT_GT(field.row, layout.top);
      EXPECT_LT(field.row, layout.bottom);
      previousRow = field.row;
      // The '[' opens the dots, and the field starts one cell past it: PathToTW has label column 3
      // and field column 21, so its '[' sits at offset 17 of the label (3 + 17 + 1 = 21).
      const std::size_t open = field.label.find('[');
      ASSERT_NE(open, std::string_view::npos);
      EXPECT_EQ(layout.labelColumn + static_cast<int>(open) + 1, field.column);
      // After the '[' the label holds exactly width dots and a ']', so a width of 54 needs 54 dots
      // then ']'.
      EXPECT_EQ(field.label.substr(open + 1),
                std::string(static_cast<std::size_t>(field.width), '.') + "]");
      // The label's last cell must fall left of the right frame: for PathToTW the ']' is at offset
      // 17 + 1 + 54 = 72, the label is 73 long, and its last cell 3 + 72 = 75 is less than 78.
      EXPECT_LT(layout.labelColumn + static_cast<int>(field.label.size()) - 1, layout.right);
    }
    // The table carries the number it is given and one toolkit field for each layout field.
    const toolkit::FieldTable table = BuildFieldTable(layout, number, values);
    EXPECT_EQ(table.number, number);
    EXPECT_EQ(table.fields.size(), layout.fields.size());
  }
}

TEST(Forms, FieldsAreBoundToTheEditorsValues) {
  EditorValues values;
  // Layout 1 is the planetary window, built as table 2; its sixth field, index 5, is
  // InitialPlanetCitadel.
  const toolkit::FieldTable planets = BuildFieldTable(FormLayouts()[1], 2, values);
  // The addresses are compared, so the table's field must point at the member held in values, and
  // an edit made through the table lands in values.
  EXPECT_EQ(planets.fields[5].number, &values.Find("InitialPlanetCitadel")->number);
  EXPECT_EQ(planets.fields[5].maximum, 6);
  const toolkit::FieldTable global = BuildFieldTable(FormLayouts()[0], 1, values);
  // Text fields bind to the text member in the same way that number fields bind to number.
  EXPECT_EQ(global.fields[0].text, &values.Find("PathToTW")->text);
  // Text rather than UpperText, so a typed path is not forced to capitals.
  EXPECT_EQ(global.fields[0].kind, toolkit::FieldKind::Text) << "paths keep their case";
  EXPECT_EQ(global.fields[0].maxLength, 79);
}

// TaggedDays reads day digits and DayDigits writes them back in ascending order: "62" returns as
// "26", "R" yields no digits, and "9x7" keeps only the 7.
TEST(DayList, TaggedDaysAndDigitsGoBothWays) {
  EXPECT_EQ(DayDigits(TaggedDays("62")), "26");
  EXPECT_EQ(DayDigits(TaggedDays("1234567")), "1234567");
  EXPECT_EQ(DayDigits(TaggedDays("R")), "");
  EXPECT_EQ(DayDigits(TaggedDays("9x7")), "7");
  // Index i of the seven flags stands for digit i + 1, so flags at indexes 1 and 5 give "26".
  EXPECT_EQ(DayDigits({false, true, false, false, false, true, false}), "26");
}

TEST(EditorValues, StartingValuesDifferFromTheLoadersBuiltIns) {
  EditorValues values;
  // Pins the values a fresh EditorValues starts with; the lines below dereference Find's result
  // directly because these keys exist.
  EXPECT_EQ(values.Find("InitialPlanetFuelOre")->number, 1000000);
  EXPECT_EQ(values.Find("TurnsPerDay")->number, 250);
  EXPECT_EQ(values.Find("AllowDestroyPlanets")->text, "N");
  EXPECT_EQ(values.Find("EnableTimeSlices")->text, "N");
  EXPECT_EQ(values.Find("UseDeathDelay")->text, "Y");
  EXPECT_EQ(values.Find("DroppedFighterMode")->text, "O");
  // An unknown key gives nullptr rather than an entry, so callers must check before dereferencing.
  EXPECT_EQ(values.Find("NoSuchKey"), nullptr);
}

}  // namespace
}  // namespace kald
