// Where list boxes stand: the editor's menu and pick lists where the screen shows them, a title
// wider than the entries, a list longer than the screen; and which cells take a click.

#include "toolkit/list_box_geometry.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace kald::toolkit {
namespace {

std::vector<std::string> Entries(int count, int width) {
  return std::vector<std::string>(static_cast<std::size_t>(count),
                                  std::string(static_cast<std::size_t>(width), 'x'));
}

// "frame left,top-right,bottom entries column,row width x rows tags column"
std::string Described(const ListBoxGeometry& box) {
  std::ostringstream text;
  text << "frame " << box.left << ',' << box.top << '-' << box.right << ',' << box.bottom
       << " entries " << box.entryColumn << ',' << box.firstRow << ' ' << box.entryWidth << 'x'
       << box.visibleRows << " tags " << box.tagColumn;
  return text.str();
}

TEST(ListBoxGeometry, FramesTheEntriesWhereAskedOrCentred) {
  struct Case {
    const char* name;
    const char* title;
    int count, width;  // of the entries
    bool tagging;
    int left, top;  // the place asked for; 0 centres
    const char* expected;
  };
  const Case cases[] = {
      {"the editor's menu", "CONFIGURATION MENU", 11, 23, false, 0, 3,
       "frame 27,3-53,15 entries 29,4 23x11 tags 28"},
      {"YES / NO, centred", "", 2, 4, false, 0, 0, "frame 37,11-44,14 entries 39,12 4x2 tags 38"},
      {"the days, tagged", "", 7, 9, true, 0, 0, "frame 33,9-47,17 entries 37,10 9x7 tags 34"},
      {"a title wider than the entries", "PLAYERS", 6, 1, false, 0, 0,
       "frame 34,9-46,16 entries 36,10 9x6 tags 35"},
      {"the ship classes, as tall as fits", "SHIP CLASSES", 19, 19, false, 0, 0,
       "frame 29,3-51,23 entries 31,4 19x19 tags 30"},
      {"more entries than rows", "", 30, 5, false, 0, 0,
       "frame 36,1-44,25 entries 38,2 5x23 tags 37"},
      {"placed across only", "", 3, 6, false, 5, 0, "frame 5,11-14,15 entries 7,12 6x3 tags 6"},
  };
  for (const Case& c : cases) {
    const ListBoxGeometry box =
        MeasureListBox(c.title, Entries(c.count, c.width), c.tagging, {c.left, c.top});
    EXPECT_EQ(Described(box), c.expected) << c.name;
  }
}

TEST(ListBoxGeometry, TheWidestEntrySetsTheWidth) {
  const ListBoxGeometry box = MeasureListBox("", {"a", "abcde", "abc"}, false, {1, 1});
  EXPECT_EQ(Described(box), "frame 1,1-9,5 entries 3,2 5x3 tags 2");
}

TEST(ListBoxGeometry, OnlyCellsOfTheEntriesHaveAnEntryRow) {
  // The days: frame 33..47 x 9..17, tag marks in column 34, entries in 37..45 x 10..16.
  const ListBoxGeometry box = MeasureListBox("", Entries(7, 9), true, {});
  struct Case {
    int column, row;
    std::optional<int> expected;
  };
  const Case cases[] = {
      {37, 10, 0},   // the first cell of the first entry
      {45, 10, 0},   // its last cell
      {41, 13, 3},   // inside
      {37, 16, 6},   // the last entry
      {36, 10, {}},  // the space before the entries
      {34, 12, {}},  // a tag mark
      {46, 10, {}},  // the space after the entries
      {33, 10, {}},  // the frame
      {40, 9, {}},   // the top frame
      {40, 17, {}},  // the bottom frame
      {1, 1, {}},    // elsewhere on the screen
  };
  for (const Case& c : cases) {
    EXPECT_EQ(box.EntryRowAt(c.column, c.row), c.expected)
        << "column " << c.column << ", row " << c.row;
  }
}

}  // namespace
}  // namespace kald::toolkit
