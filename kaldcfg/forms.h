#pragma once

// The nine setting forms of the editor: window, title, labels and fields with their rows, kinds
// and ranges, and the pick list F2 offers on each field. A field lies on the dots of its label.

#include <cstdint>
#include <string_view>
#include <vector>

#include "editor_values.h"
#include "toolkit/input_form.h"

namespace kald {

enum class FieldPick { None, YesNo, FighterMode, ShipClass, OneToSix, Days };

struct FormField {
  int row = 0;
  std::string_view label;  // ends in the field's dots between brackets: "Turns Per Day: [.....]"
  std::string_view key;
  toolkit::FieldKind kind = toolkit::FieldKind::UpperText;
  std::int64_t minimum = 0;
  std::int64_t maximum = 0;
  FieldPick pick = FieldPick::None;
  int maxLength = 0;  // characters taken beyond the width (the field scrolls)
  // Where the label's dots lie, filled in from the label when the layouts are made.
  int column = 0;  // the field's first cell
  int width = 0;
};

struct FormLayout {
  int left = 0, top = 0, right = 0, bottom = 0;  // the window's frame
  std::string_view title;
  int labelColumn = 0;  // where every label starts
  std::vector<FormField> fields;
};

// Forms 1 to 9, in the order of the menu.
const std::vector<FormLayout>& FormLayouts();

// The form's field table, each field bound to the editor's value of its setting.
toolkit::FieldTable BuildFieldTable(const FormLayout& layout, int number, EditorValues& values);

}  // namespace kald
