#pragma once

// The nine setting forms of the editor: window, title, labels and fields with their columns,
// rows, kinds and ranges, and the pick list F2 offers on each field.

#include <cstdint>
#include <string_view>
#include <vector>

#include "editor_values.h"
#include "toolkit/input_form.h"

namespace kald {

enum class FieldPick { None, YesNo, FighterMode, ShipClass, OneToSix, Days };

struct FormField {
  int row;
  std::string_view label;
  int column;  // the field's first cell
  toolkit::FieldKind kind;
  int width;
  std::string_view key;
  std::int64_t minimum = 0;
  std::int64_t maximum = 0;
  FieldPick pick = FieldPick::None;
  int maxLength = 0;  // characters taken beyond the width (the field scrolls)
};

struct FormLayout {
  int left, top, right, bottom;
  std::string_view title;
  int labelColumn;
  std::vector<FormField> fields;
};

// Forms 1 to 9, in the order of the menu.
const std::vector<FormLayout>& FormLayouts();

// The form's field table, each field bound to the editor's value of its setting.
toolkit::FieldTable BuildFieldTable(const FormLayout& layout, int number, EditorValues& values);

}  // namespace kald
