#pragma once

// The framed vertical list behind the menu and the pick lists: entries of one width, an optional
// title in the top frame line, the cursor keys (and the mouse) to move, Enter to choose, Escape
// to leave, and in tagging mode the space bar to tag or untag the entry under the bar.

#include <string>
#include <string_view>
#include <vector>

#include "toolkit/list_box_geometry.h"
#include "toolkit/terminal.h"

namespace kald::toolkit {

struct ListLook {
  Colours normal;     // frame and entries
  Colours highlight;  // the entry under the bar
  Colours title;
};

// Shows the list until the operator chooses or leaves. `current` (0-based) is the entry under
// the bar at the start and, after a choice, the entry chosen. With `tags` (one flag per entry)
// the list is in tagging mode; the tags change only when the operator confirms with Enter.
// Returns the number of the entry chosen (1-based), or 0 when left with Escape.
int RunListBox(std::string_view title, const std::vector<std::string>& entries,
               const ListLook& look, ListPlace place, int& current,
               std::vector<bool>* tags = nullptr);

}  // namespace kald::toolkit
