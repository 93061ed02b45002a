/*
 * Tests EscapeWriter, which feeds text into a Screen and acts on cursor, clear and colour
 * sequences, along with Screen's own windowing and scrolling. Parameterised suites list cases of
 * cursor movement, of which bytes stay visible, and of resulting attributes, and each case uses a
 * fresh Screen. WhereX and WhereY are relative to the current window, while CursorColumn and
 * CursorRow are absolute.
 */
#include "console/escape_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/colours.h"
#include "console/screen.h"

namespace kald {
namespace {

struct Cursor {
  int x, y;
};

struct CursorCase {
  const char* name;
  Cursor start;
  std::string input;
  Cursor expected;
};

class CursorCommand : public testing::TestWithParam<CursorCase> {};

// Each case places the cursor with GotoXY, writes one input and checks where the cursor ends.
// Counts saturate at the edges rather than wrapping or failing.
TEST_P(CursorCommand, MovesWithinTheScreen) {
  const CursorCase& c = GetParam();
  Screen screen;
  EscapeWriter writer(screen);
  screen.GotoXY(c.start.x, c.start.y);
  writer.Write(c.input);
  EXPECT_EQ(screen.WhereX(), c.expected.x);
  EXPECT_EQ(screen.WhereY(), c.expected.y);
}

// Zero or empty counts act as one. H takes row then column, and f does the same. An empty field is
// 1, tab stops fall every eight columns (1 to 8 to 16) and stop at 80, form feed homes, and an
// unknown final letter swallows the sequence without moving.
INSTANTIATE_TEST_SUITE_P(
    Commands, CursorCommand,
    testing::Values(CursorCase{"RightBeyondEdge", {10, 5}, "\x1b[99C", {80, 5}},
                    CursorCase{"RightByCount", {10, 5}, "\x1b[3C", {13, 5}},
                    CursorCase{"RightZeroIsOne", {10, 5}, "\x1b[0C", {11, 5}},
                    CursorCase{"UpBeyondTop", {10, 5}, "\x1b[99A", {10, 1}},
                    CursorCase{"UpEmptyIsOne", {10, 5}, "\x1b[A", {10, 4}},
                    CursorCase{"DownBeyondBottom", {10, 5}, "\x1b[99B", {10, 25}},
                    CursorCase{"LeftBeyondStart", {10, 5}, "\x1b[99D", {1, 5}},
                    CursorCase{"HomeWithoutNumbers", {10, 5}, "\x1b[H", {1, 1}},
                    CursorCase{"PositionRowThenColumn", {1, 1}, "\x1b[3;7H", {7, 3}},
                    CursorCase{"PositionWithF", {1, 1}, "\x1b[3;7f", {7, 3}},
                    CursorCase{"PositionClamped", {1, 1}, "\x1b[30;99H", {80, 25}},
                    CursorCase{"PositionEmptyRowIsOne", {5, 5}, "\x1b[;4H", {4, 1}},
                    CursorCase{
                        "HugeNumberSaturates", {5, 5}, "\x1b[99999999999999999999B", {5, 25}},
                    CursorCase{"SaveAndRestore", {12, 6}, "\x1b[s\x1b[H\x1b[u", {12, 6}},
                    CursorCase{"TabToNextStop", {1, 3}, "\t", {8, 3}},
                    CursorCase{"TabFromStop", {8, 3}, "\t", {16, 3}},
                    CursorCase{"TabToLastColumn", {75, 3}, "\t", {80, 3}},
                    CursorCase{"TabBeyondEdgeStays", {80, 3}, "\t", {80, 3}},
                    CursorCase{"CarriageReturn", {40, 3}, "\r", {1, 3}},
                    CursorCase{"LineFeedKeepsColumn", {40, 3}, "\n", {40, 4}},
                    CursorCase{"BackspaceStopsAtStart", {1, 3}, "\b", {1, 3}},
                    CursorCase{"FormFeedHomes", {40, 3}, "\f", {1, 1}},
                    CursorCase{"UnknownFinalDropped", {1, 1}, "\x1b[5X", {1, 1}}),
    [](const testing::TestParamInfo<CursorCase>& info) { return info.param.name; });

struct ShownCase {
  const char* name;
  std::string input;
  std::string row1;
};

class ShownText : public testing::TestWithParam<ShownCase> {};

// Only row 1 is compared. ESC followed by anything but "[" drops both bytes, and "?" ends a
// sequence so its digits stay as text, unlike StripAnsi, which scans on to a letter. In
// ClearToEndOfLine the cursor moves from 7 back to 3 before K clears, leaving "ab".
TEST_P(ShownText, ShowsWhatIsNotASequence) {
  Screen screen;
  EscapeWriter writer(screen);
  writer.Write(GetParam().input);
  EXPECT_EQ(screen.RowText(1), GetParam().row1);
}

INSTANTIATE_TEST_SUITE_P(
    Text, ShownText,
    testing::Values(ShownCase{"Plain", "Hello", "Hello"},
                    ShownCase{"EscapeThenOtherDropsBoth", "a\x1bXb", "ab"},
                    ShownCase{"QuestionMarkEndsSequence", "\x1b[?25h", "25h"},
                    ShownCase{"ColourInvisible", "\x1b[0;1;33;40mGold", "Gold"},
                    ShownCase{"SequenceSplitAcrossWrites", "\x1b[1;31mX\x1b[0mY", "XY"},
                    ShownCase{"ClearToEndOfLine", "abcdef\x1b[4D\x1b[K", "ab"},
                    ShownCase{"ClearScreenEmptiesRow", "abc\x1b[2J", ""},
                    ShownCase{"BackspaceOverwrites", "ab\bc", "ac"}),
    [](const testing::TestParamInfo<ShownCase>& info) { return info.param.name; });

// The writer keeps a partial sequence between calls, so an ESC at the end of one write still
// starts a sequence that later writes complete.
TEST(EscapeWriter, SequenceMayArriveInPieces) {
  Screen screen;
  EscapeWriter writer(screen);
  writer.Write("\x1b");
  writer.Write("[1;");
  writer.Write("32mG");
  EXPECT_EQ(screen.At(1, 1).ch, 'G');
  EXPECT_EQ(screen.At(1, 1).attribute.Colour(), colour::LightGreen);
}

struct AttributeCase {
  const char* name;
  std::string input;
  int colour;  // foreground 0..15
  int background;
  bool blink;
};

class AttributeCommand : public testing::TestWithParam<AttributeCase> {};

// Writes one x after the sequence so the attribute is read from a real cell.
TEST_P(AttributeCommand, SetsTheTextAttribute) {
  const AttributeCase& c = GetParam();
  Screen screen;
  EscapeWriter writer(screen);
  writer.Write(c.input);
  writer.Write("x");
  const TextAttribute& shown = screen.At(1, 1).attribute;
  EXPECT_EQ(shown.Colour(), c.colour);
  EXPECT_EQ(shown.background, c.background);
  EXPECT_EQ(shown.blink, c.blink);
}

// Bold carries into a later colour and adds 8 to it. Reverse swaps foreground and background,
// drops bold and keeps blink. Codes 38 and 48 are skipped without consuming the numbers after
// them, and an empty field resets, which is why 1;33;;32 ends as plain green.
INSTANTIATE_TEST_SUITE_P(
    Attributes, AttributeCommand,
    testing::Values(
        AttributeCase{"Default", "", colour::LightGrey, 0, false},
        AttributeCase{"YellowOnBlack", "\x1b[0;1;33;40m", colour::Yellow, 0, false},
        AttributeCase{"ResetAfterYellow", "\x1b[1;33;44m\x1b[0m", colour::LightGrey, 0, false},
        AttributeCase{"EmptyIsReset", "\x1b[1;5;31m\x1b[m", colour::LightGrey, 0, false},
        AttributeCase{"BrightKeptForNewColour", "\x1b[1;31m\x1b[34m", colour::LightBlue, 0, false},
        AttributeCase{"BlinkingRed", "\x1b[0;5;31;40m", colour::Red, 0, true},
        AttributeCase{"ReverseSwapsAndDropsBright", "\x1b[0;1;5;32;44m\x1b[7m", colour::Blue,
                      colour::Green, true},
        AttributeCase{"BackgroundCyan", "\x1b[46m", colour::LightGrey, colour::Cyan, false},
        AttributeCase{"UnknownNumbersIgnored", "\x1b[2;38;48;99;35m", colour::Magenta, 0, false},
        AttributeCase{"EmptyNumberResets", "\x1b[1;33;;32m", colour::Green, 0, false}),
    [](const testing::TestParamInfo<AttributeCase>& info) { return info.param.name; });

// Round-trips every AnsiColour output through the writer: colours 0..31 come back as c % 16, with
// blink set from 16 up, over all eight backgrounds.
TEST(EscapeWriter, EveryNamedColourShowsItsOwnColour) {
  for (int c = 0; c < 32; ++c) {
    for (int background = 0; background < 8; ++background) {
      Screen screen;
      EscapeWriter writer(screen);
      writer.Write(AnsiColour(c, background) + "x");
      const TextAttribute& shown = screen.At(1, 1).attribute;
      EXPECT_EQ(shown.Colour(), c % 16) << c << "/" << background;
      EXPECT_EQ(shown.blink, c >= 16) << c;
      EXPECT_EQ(shown.background, background) << c;
    }
  }
}

// Writing the bottom-right cell of the full screen leaves the cursor there instead of scrolling,
// so the top row survives.
TEST(Screen, LastCellOfWholeScreenDoesNotScroll) {
  Screen screen;
  EscapeWriter writer(screen);
  writer.Write("top");
  writer.Write("\x1b[25;80HZ");
  EXPECT_EQ(screen.RowText(1), "top");
  EXPECT_EQ(screen.At(80, 25).ch, 'Z');
  EXPECT_EQ(screen.ScrollCount(), 0u);
}

// Window rows 3..5 hold three lines, so the fourth scrolls once and "one" is lost. WhereY 3 is
// screen row 5.
TEST(Screen, TextWrapsAndScrollsInsideItsWindow) {
  Screen screen;
  EscapeWriter writer(screen);
  writer.Write("banner");
  screen.SetWindow(1, 3, 80, 5);
  writer.Write("one\r\ntwo\r\nthree\r\nfour");
  EXPECT_EQ(screen.RowText(1), "banner");
  EXPECT_EQ(screen.RowText(3), "two");
  EXPECT_EQ(screen.RowText(4), "three");
  EXPECT_EQ(screen.RowText(5), "four");
  EXPECT_EQ(screen.WhereY(), 3);
  EXPECT_EQ(screen.ScrollCount(), 1u);

  // The last cell of a narrowed window scrolls as usual; a long line wraps.
  writer.Write("\r\n" + std::string(81, 'x'));
  // The CR LF at the window bottom scrolls, the first 80 x's fill row 5, and the 81st scrolls
  // again. That leaves a full row on 4, one x on 5 and WhereX at 2.
  EXPECT_EQ(screen.RowText(4), std::string(80, 'x'));
  EXPECT_EQ(screen.RowText(5), "x");
  EXPECT_EQ(screen.WhereX(), 2);
}

// Window rows 10..23 give 14 rows, so a long move down stops at relative row 14, which is absolute
// row 23. A position request beyond the window is clamped into it.
TEST(Screen, CursorCommandsStayInsideANarrowedWindow) {
  Screen screen;
  EscapeWriter writer(screen);
  screen.SetWindow(1, 10, 80, 23);
  writer.Write("\x1b[99B");
  EXPECT_EQ(screen.WhereY(), 14);
  EXPECT_EQ(screen.CursorRow(), 23);
  writer.Write("\x1b[30;99H");
  EXPECT_EQ(screen.WhereX(), 80);
  EXPECT_EQ(screen.WhereY(), 14);
}

// SetWindow rejects a right edge left of the left edge and any coordinate outside 1..80 or 1..25.
// GotoXY outside the window leaves the cursor where it was.
TEST(Screen, ImpossibleWindowAndPositionsAreIgnored) {
  Screen screen;
  screen.SetWindow(5, 5, 4, 20);
  screen.SetWindow(0, 1, 80, 25);
  screen.SetWindow(1, 1, 81, 25);
  EXPECT_TRUE(screen.IsFullScreen());
  screen.GotoXY(3, 4);
  screen.GotoXY(0, 30);
  EXPECT_EQ(screen.WhereX(), 3);
  EXPECT_EQ(screen.WhereY(), 4);
}

}  // namespace
}  // namespace kald
