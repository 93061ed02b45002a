// The list box's bar, scrolling and tags under keys and clicks, without a terminal.

#include "toolkit/list_selection.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace kald::toolkit {
namespace {

// Keys by name, separated by spaces; "Down*3" is Down three times.
std::vector<Key> Keys(const std::string& names) {
  static const std::map<std::string, Key> kKeys = {
      {"Up", {Key::Kind::Function, KEY_UP}},
      {"Down", {Key::Kind::Function, KEY_DOWN}},
      {"Left", {Key::Kind::Function, KEY_LEFT}},
      {"Right", {Key::Kind::Function, KEY_RIGHT}},
      {"Home", {Key::Kind::Function, KEY_HOME}},
      {"End", {Key::Kind::Function, KEY_END}},
      {"PageUp", {Key::Kind::Function, KEY_PPAGE}},
      {"PageDown", {Key::Kind::Function, KEY_NPAGE}},
      {"KeypadEnter", {Key::Kind::Function, KEY_ENTER}},
      {"F2", {Key::Kind::Function, KEY_F(2)}},
      {"Mouse", {Key::Kind::Function, KEY_MOUSE}},
      {"Enter", {Key::Kind::Character, '\n'}},
      {"Return", {Key::Kind::Character, '\r'}},
      {"Escape", {Key::Kind::Character, 27}},
      {"Space", {Key::Kind::Character, ' '}},
      {"x", {Key::Kind::Character, 'x'}},
  };
  std::vector<Key> keys;
  std::istringstream in(names);
  std::string word;
  while (in >> word) {
    int times = 1;
    if (const auto star = word.find('*'); star != std::string::npos) {
      times = std::stoi(word.substr(star + 1));
      word.resize(star);
    }
    keys.insert(keys.end(), static_cast<std::size_t>(times), kKeys.at(word));
  }
  return keys;
}

std::vector<bool> Tags(const std::string& digits) {
  std::vector<bool> tags;
  for (char digit : digits)
    tags.push_back(digit == '1');
  return tags;
}

std::string Digits(const std::vector<bool>& tags) {
  std::string digits;
  for (bool tag : tags)
    digits += tag ? '1' : '0';
  return digits;
}

const char* Name(ListAction action) {
  switch (action) {
    case ListAction::None:
      return "None";
    case ListAction::Move:
      return "Move";
    case ListAction::Toggle:
      return "Toggle";
    case ListAction::Choose:
      return "Choose";
    case ListAction::Cancel:
      return "Cancel";
  }
  return "?";
}

struct Outcome {
  int current, top;
  const char* action;  // of the last key
  std::string tags;    // in tagging mode
};

void ExpectOutcome(const ListSelection& selection, ListAction action, const Outcome& expected) {
  EXPECT_EQ(selection.Current(), expected.current);
  EXPECT_EQ(selection.Top(), expected.top);
  EXPECT_STREQ(Name(action), expected.action);
  EXPECT_EQ(Digits(selection.Tags()), expected.tags);
}

TEST(ListSelection, KeysMoveTheBarWrapAtTheEndsAndChooseOrLeave) {
  struct Case {
    int start;
    const char* keys;
    Outcome expected;
  };
  // Five entries, all shown.
  const Case cases[] = {
      {0, "Down", {1, 0, "Move", "00000"}},
      {0, "Right Right", {2, 0, "Move", "00000"}},
      {3, "Up", {2, 0, "Move", "00000"}},
      {3, "Left", {2, 0, "Move", "00000"}},
      {0, "Up", {4, 0, "Move", "00000"}},  // from the first entry to the last
      {0, "Left", {4, 0, "Move", "00000"}},
      {4, "Down", {0, 0, "Move", "00000"}},  // from the last to the first
      {4, "Right", {0, 0, "Move", "00000"}},
      {3, "Home", {0, 0, "Move", "00000"}},
      {3, "PageUp", {0, 0, "Move", "00000"}},
      {1, "End", {4, 0, "Move", "00000"}},
      {1, "PageDown", {4, 0, "Move", "00000"}},
      {4, "End", {4, 0, "Move", "00000"}},
      {2, "Enter", {2, 0, "Choose", "00000"}},
      {2, "Return", {2, 0, "Choose", "00000"}},
      {2, "KeypadEnter", {2, 0, "Choose", "00000"}},
      {2, "Down Escape", {3, 0, "Cancel", "00000"}},
      {2, "Space", {2, 0, "None", "00000"}},  // tags only in tagging mode
      {2, "x", {2, 0, "None", "00000"}},
      {2, "F2", {2, 0, "None", "00000"}},
      {2, "Mouse", {2, 0, "None", "00000"}},  // clicks come through HandleClick
      {9, "", {4, 0, "None", "00000"}},       // the start kept within the entries
      {-2, "", {0, 0, "None", "00000"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.start) + " " + c.keys);
    ListSelection selection(5, 5, c.start);
    ListAction action = ListAction::None;
    for (const Key& key : Keys(c.keys))
      action = selection.HandleKey(key);
    EXPECT_FALSE(selection.Tagging());
    ExpectOutcome(selection, action, c.expected);
  }
}

TEST(ListSelection, TheEntriesShownFollowTheBar) {
  struct Case {
    int start;
    const char* keys;
    int current, top;
  };
  // Thirty entries, 23 shown.
  const Case cases[] = {
      {0, "Down*22", 22, 0},   // the last row shown
      {0, "Down*23", 23, 1},   // one row further
      {0, "End", 29, 7},       // the last entry at the bottom
      {0, "PageDown", 29, 7},  // likewise
      {0, "Up", 29, 7},        // wrapping to the last entry
      {29, "Down", 0, 0},      // and back to the first
      {29, "Up*22", 7, 7},     // the first row shown
      {29, "Up*23", 6, 6},     // one row further
      {29, "Home", 0, 0},      // the first entry at the top
      {29, "PageUp", 0, 0},    // likewise
      {25, "", 25, 3},         // a start below the rows shown
      {25, "Up*3", 22, 3},     // moving within the rows shown
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.start) + " " + c.keys);
    ListSelection selection(30, 23, c.start);
    for (const Key& key : Keys(c.keys))
      selection.HandleKey(key);
    EXPECT_EQ(selection.Current(), c.current);
    EXPECT_EQ(selection.Top(), c.top);
  }
}

TEST(ListSelection, TheSpaceBarTagsTheEntryUnderTheBar) {
  struct Case {
    const char* start;  // the tags given
    const char* keys;
    Outcome expected;
  };
  // The days of the week, the bar on Sunday.
  const Case cases[] = {
      {"1000010", "Space", {0, 0, "Toggle", "0000010"}},
      {"1000010", "Space Space", {0, 0, "Toggle", "1000010"}},
      {"1000010", "Down Space", {1, 0, "Toggle", "1100010"}},
      {"0000000", "Up Space Home Space", {0, 0, "Toggle", "1000001"}},  // Saturday and Sunday
      {"1111111", "Space Down*2 Space Enter", {2, 0, "Choose", "0101111"}},
      {"1111111", "Space Escape", {0, 0, "Cancel", "0111111"}},  // the caller keeps its own
      {"1", "Down Space", {1, 0, "Toggle", "1100000"}},          // one tag per day
      {"", "Down", {1, 0, "Move", "0000000"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.start) + " " + c.keys);
    const std::vector<bool> tags = Tags(c.start);
    ListSelection selection(7, 7, 0, &tags);
    ListAction action = ListAction::None;
    for (const Key& key : Keys(c.keys))
      action = selection.HandleKey(key);
    EXPECT_TRUE(selection.Tagging());
    ExpectOutcome(selection, action, c.expected);
  }
}

TEST(ListSelection, AClickChoosesOrTagsTheEntryOnItsRow) {
  ListSelection list(5, 5, 0);
  EXPECT_EQ(list.HandleClick(3), ListAction::Choose);
  EXPECT_EQ(list.Current(), 3);

  const std::vector<bool> none(7, false);
  ListSelection days(7, 7, 0, &none);
  EXPECT_EQ(days.HandleClick(2), ListAction::Toggle);
  EXPECT_EQ(days.Current(), 2);
  EXPECT_EQ(Digits(days.Tags()), "0010000");
  EXPECT_EQ(days.HandleClick(2), ListAction::Toggle);
  EXPECT_EQ(Digits(days.Tags()), "0000000");

  // Rows are counted from the first entry shown.
  ListSelection scrolled(30, 23, 29);
  ASSERT_EQ(scrolled.Top(), 7);
  EXPECT_EQ(scrolled.HandleClick(0), ListAction::Choose);
  EXPECT_EQ(scrolled.Current(), 7);
  EXPECT_EQ(scrolled.Top(), 7);
}

TEST(ListSelection, AClickOffTheEntriesDoesNothing) {
  for (int row : {-1, 3, 23}) {
    SCOPED_TRACE(row);
    const std::vector<bool> none(3, false);
    ListSelection days(3, 3, 1, &none);
    EXPECT_EQ(days.HandleClick(row), ListAction::None);
    EXPECT_EQ(days.Current(), 1);
    EXPECT_EQ(Digits(days.Tags()), "000");
  }
}

}  // namespace
}  // namespace kald::toolkit
