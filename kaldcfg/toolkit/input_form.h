#pragma once

// Input forms: numbered tables of numbered fields, each at a screen position with its neighbours
// for the Up, Down, Left and Right keys, bound directly to the caller's variable. A field is
// upper-case text, text as typed, or a number of a digit count with a range that is checked when
// the operator leaves the field ("Error: Value must be in the range {min} to {max} - Press Any
// Key"). A key hook lets the caller act on one key with the current table and field numbers.
//
// Keys: Up/Down/Tab/Shift-Tab/Enter move between fields; Left/Right move within the text and, at
// its edge, to the neighbour field; the first character typed in a field just entered replaces
// its text; Home, End, Backspace, Delete and Insert edit; Escape ends the form, leaving the field
// being typed in as it was (fields already left keep their new values).

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "toolkit/terminal.h"
#include "toolkit/window.h"

namespace kald::toolkit {

enum class FieldKind { UpperText, Text, Number };

struct InputField {
  int column = 0;  // screen position of the field's first cell
  int row = 0;
  int width = 1;  // cells shown; for a number its digit count
  FieldKind kind = FieldKind::UpperText;
  int maxLength = 0;  // characters a text field takes; above the width the field scrolls
  std::int64_t minimum = 0;
  std::int64_t maximum = 0;
  std::string* text = nullptr;     // the variable of a text field
  std::int64_t* number = nullptr;  // the variable of a number field
  // Field numbers (1-based) reached with Up, Down, Left and Right; 0 takes the previous field
  // (Up, Left) or the next (Down, Right), wrapping from the first field to the last and back.
  int up = 0, down = 0, left = 0, right = 0;
};

struct FieldTable {
  int number = 0;
  std::vector<InputField> fields;

  void AddField(const InputField& field) { fields.push_back(field); }
};

// The range message of a number field.
std::string RangeErrorText(std::int64_t minimum, std::int64_t maximum);

// The hook: called with the table and field numbers (1-based) when its key is pressed, after the
// field's typing has been taken into its variable; true when it changed the variable (the field
// is then shown again).
using KeyHook = std::function<bool(int table, int field)>;

// Shows the table's fields in the window and lets the operator edit them until Escape.
void EditFieldTable(const FieldTable& table, Window& window, Colours fieldColours, int hookKey,
                    const KeyHook& hook);

}  // namespace kald::toolkit
