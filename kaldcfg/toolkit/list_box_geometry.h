#pragma once

// Where a list box stands: a frame around the widest entry (or the title), a tag column in
// tagging mode, and as many entry rows as the screen allows. Arithmetic only; no terminal.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kald::toolkit {

struct ListPlace {
  int left = 0;  // screen column of the frame; 0 centres the list across the screen
  int top = 0;   // screen row of the frame; 0 centres the list down the screen
};

// Screen columns and rows, 1-based, inclusive.
struct ListBoxGeometry {
  int left = 0, top = 0, right = 0, bottom = 0;  // the frame
  int tagColumn = 0;                             // the tag marks of tagging mode
  int entryColumn = 0;                           // the entries' first cell
  int entryWidth = 0;
  int firstRow = 0;  // the row of the first entry shown
  int visibleRows = 0;

  // The entry row (0-based, counted from firstRow) under a screen cell, or none when the cell
  // lies outside the entries.
  std::optional<int> EntryRowAt(int column, int row) const;
};

// The box of the entries (one tag column wider in tagging mode) under the title, at the place
// asked for.
ListBoxGeometry MeasureListBox(std::string_view title, const std::vector<std::string>& entries,
                               bool tagging, ListPlace place);

}  // namespace kald::toolkit
