#pragma once

// The F2 pick lists of the form fields: YES / NO for flags, the fighter modes, the ship classes,
// 1 to 6 players, and the tagged list of week days.

#include <string>
#include <string_view>

#include "editor_values.h"
#include "forms.h"

namespace kald {

// The digits (1 Sunday ... 7 Saturday) of the tagged days, in ascending order.
std::string DayDigits(const std::vector<bool>& tagged);
// One tag per day of the week: whether its digit occurs in the text.
std::vector<bool> TaggedDays(std::string_view dayDigits);

// Shows the field's pick list and stores the choice in its value; false when the field has no
// list or the operator left it with Escape (the value is then as it was).
bool PickForField(const FormField& field, EditorValue& value);

}  // namespace kald
