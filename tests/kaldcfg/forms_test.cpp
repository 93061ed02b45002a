// The form tables: every field sits on the dots of its label and edits a setting of the file.

#include "forms.h"

#include <gtest/gtest.h>

#include "field_pick_lists.h"

namespace kald {
namespace {

TEST(Forms, EveryFieldLiesOnTheDotsOfItsLabelAndNamesAKnownSetting) {
  const auto& layouts = FormLayouts();
  ASSERT_EQ(layouts.size(), 9u);
  EditorValues values;
  int number = 0;
  for (const FormLayout& layout : layouts) {
    ++number;
    int previousRow = 0;
    for (const FormField& field : layout.fields) {
      SCOPED_TRACE(std::string(field.label));
      ASSERT_NE(FindSettingKey(field.key), nullptr);
      EXPECT_GT(field.row, previousRow) << "fields in row order";
      EXPECT_GT(field.row, layout.top);
      EXPECT_LT(field.row, layout.bottom);
      previousRow = field.row;
      const std::size_t open = field.label.find('[');
      ASSERT_NE(open, std::string_view::npos);
      EXPECT_EQ(layout.labelColumn + static_cast<int>(open) + 1, field.column);
      EXPECT_EQ(field.label.substr(open + 1),
                std::string(static_cast<std::size_t>(field.width), '.') + "]");
      EXPECT_LT(layout.labelColumn + static_cast<int>(field.label.size()) - 1, layout.right);
    }
    const toolkit::FieldTable table = BuildFieldTable(layout, number, values);
    EXPECT_EQ(table.number, number);
    EXPECT_EQ(table.fields.size(), layout.fields.size());
  }
}

TEST(Forms, FieldsAreBoundToTheEditorsValues) {
  EditorValues values;
  const toolkit::FieldTable planets = BuildFieldTable(FormLayouts()[1], 2, values);
  EXPECT_EQ(planets.fields[5].number, &values.Find("InitialPlanetCitadel")->number);
  EXPECT_EQ(planets.fields[5].maximum, 6);
  const toolkit::FieldTable global = BuildFieldTable(FormLayouts()[0], 1, values);
  EXPECT_EQ(global.fields[0].text, &values.Find("PathToTW")->text);
  EXPECT_EQ(global.fields[0].kind, toolkit::FieldKind::Text) << "paths keep their case";
  EXPECT_EQ(global.fields[0].maxLength, 79);
}

TEST(DayList, TaggedDaysAndDigitsGoBothWays) {
  EXPECT_EQ(DayDigits(TaggedDays("62")), "26");
  EXPECT_EQ(DayDigits(TaggedDays("1234567")), "1234567");
  EXPECT_EQ(DayDigits(TaggedDays("R")), "");
  EXPECT_EQ(DayDigits(TaggedDays("9x7")), "7");
  EXPECT_EQ(DayDigits({false, true, false, false, false, true, false}), "26");
}

TEST(EditorValues, StartingValuesDifferFromTheLoadersBuiltIns) {
  EditorValues values;
  EXPECT_EQ(values.Find("InitialPlanetFuelOre")->number, 1000000);
  EXPECT_EQ(values.Find("TurnsPerDay")->number, 250);
  EXPECT_EQ(values.Find("AllowDestroyPlanets")->text, "N");
  EXPECT_EQ(values.Find("EnableTimeSlices")->text, "N");
  EXPECT_EQ(values.Find("UseDeathDelay")->text, "Y");
  EXPECT_EQ(values.Find("DroppedFighterMode")->text, "O");
  EXPECT_EQ(values.Find("NoSuchKey"), nullptr);
}

}  // namespace
}  // namespace kald
