/*
 * Computes a list box's screen rectangle from its widest entry, its title and the tag column, and
 * maps a screen cell back to an entry row.
 */
#include "toolkit/list_box_geometry.h"

#include <algorithm>

#include "toolkit/terminal.h"

namespace kald::toolkit {
namespace {

constexpr int kTagWidth = 2;  // the mark and a space
constexpr int kTitleMargin = 2;
constexpr int kSideWidth = 2;  // frame and space on either side of the entries

int WidestEntry(const std::vector<std::string>& entries) {
  std::size_t width = 0;
  for (const std::string& entry : entries)
    width = std::max(width, entry.size());
  return static_cast<int>(width);
}

}  // namespace

// Both ranges are half-open: with firstRow 6 and 5 rows shown, rows 6 to 10 give 0 to 4 and row 11
// gives none.
std::optional<int> ListBoxGeometry::EntryRowAt(int column, int row) const {
  if (column < entryColumn || column >= entryColumn + entryWidth) return std::nullopt;
  if (row < firstRow || row >= firstRow + visibleRows) return std::nullopt;
  return row - firstRow;
}

ListBoxGeometry MeasureListBox(std::string_view title, const std::vector<std::string>& entries,
                               bool tagging, ListPlace place) {
  const int tagWidth = tagging ? kTagWidth : 0;
  // The inner width fits the widest entry plus the tag column, or the title with its margin:
  // entries up to 10 wide with tagging and a 4-character title give inner 12 and a frame 16 wide.
  const int inner =
      std::max(WidestEntry(entries) + tagWidth, static_cast<int>(title.size()) + kTitleMargin);
  const int width = inner + 2 * kSideWidth;
  // Two rows are kept for the frame lines; longer lists scroll.
  const int visibleRows = std::min(static_cast<int>(entries.size()), kScreenRows - 2);
  const int height = visibleRows + 2;

  ListBoxGeometry box;
  box.left = place.left > 0 ? place.left : (kScreenColumns - width) / 2 + 1;
  box.top = place.top > 0 ? place.top : (kScreenRows - height) / 2 + 1;
  box.right = box.left + width - 1;
  box.bottom = box.top + height - 1;
  box.tagColumn = box.left + 1;
  box.entryColumn = box.left + kSideWidth + tagWidth;
  box.entryWidth = inner - tagWidth;
  box.firstRow = box.top + 1;
  box.visibleRows = visibleRows;
  return box;
}

}  // namespace kald::toolkit
