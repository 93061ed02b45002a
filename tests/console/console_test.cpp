/*
 * Tests Console, which keeps an 80x25 screen model and sends its output as plain UTF-8 lines, as a
 * terminal mirror of escape sequences, or nowhere. Written text passes through escape handling
 * into the model and into a CP437 transcript, and it may also be copied to a failure stream or an
 * attached log. FakeTerminal replays what terminal mode emits and compares every cell's glyph and
 * colour, and the cursor, with the model. This lets the mirror be checked after each random step.
 */
#include "console/console.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <sstream>
#include <string>

#include "console/colours.h"
#include "console/cp437.h"
#include "console/screen.h"
#include "runtime/random.h"

namespace kald {
namespace {

TEST(Console, PlainOutputIsUtf8LinesWithoutSequences) {
  std::ostringstream out;
  {
    // The inner block ends the console's lifetime before out is read, so the check sees the output
    // as it stands after destruction.
    Console console(Console::Output::Plain, &out);
    console.ClearScreen();
    console.ShowLine(LightRed() + "\xAF" + Green() + " Elapsed Time: " + LightRed() + "1,234.50" +
                     Red() + " milliseconds...");
    console.Write("a\tb");
    console.WriteLine("");
    console.ShowLine("no end", false);
  }
  // Colour sequences vanish and the CP437 byte becomes its UTF-8 glyph. The tab pads "a" to the
  // stop at column 8, ClearScreen writes nothing, and the line shown without an end still finishes
  // with a newline.
  EXPECT_EQ(out.str(), "\u00BB Elapsed Time: 1,234.50 milliseconds...\na      b\nno end\n");
}

// Failure lines are shown as usual and copied as plain text to the failure stream; ordinary
// lines never are.
TEST(Console, FailuresAreCopiedToTheirStream) {
  std::ostringstream out;
  std::ostringstream err;
  Console console(Console::Output::Plain, &out);
  console.SetFailureStream(&err);
  console.ShowLine(Green() + "progress");
  console.ShowFailure(Red() + "\xAF Error Writing " + LightRed() + "KALDRIS.UI" + Red() + ".");
  // CopyFailure writes only to the failure stream, never to out.
  console.CopyFailure("This error occurred: WRITING");
  EXPECT_EQ(out.str(), "progress\n\u00BB Error Writing KALDRIS.UI.\n");
  EXPECT_EQ(err.str(), "\u00BB Error Writing KALDRIS.UI.\nThis error occurred: WRITING\n");

  Console quiet(Console::Output::None);  // tests and terminals: no copy unless asked
  quiet.ShowFailure("not copied");
  EXPECT_EQ(err.str().find("not copied"), std::string::npos);
}

TEST(Console, TranscriptKeepsCp437TextOfEverythingWritten) {
  Console console(Console::Output::None);
  console.ShowLine(Yellow() +
                   "\xAF"
                   " one");
  console.Write("two ");
  console.Write("\x1b[1Dthree");
  console.WriteLine("");
  // The transcript keeps the written bytes minus sequences. The screen row shows the cursor-left
  // effect instead: "three" overwrote the trailing space.
  EXPECT_EQ(console.Transcript(), "\xAF one\ntwo three\n");
  EXPECT_EQ(console.screen().RowText(2), "twothree");
}

TEST(Console, WindowAndFullScreenRestore) {
  Console console(Console::Output::None);
  console.ShowLine("banner line 1");
  console.ShowLine("banner line 2");
  // The window starts on the row below the banner, so both banner lines stay put while 40 lines
  // scroll inside rows 3..23.
  console.SetWindow(1, console.WhereY(), 80, 23);
  for (int i = 0; i < 40; ++i)
    console.ShowLine("progress " + std::to_string(i));
  EXPECT_EQ(console.screen().RowText(1), "banner line 1");
  EXPECT_EQ(console.screen().RowText(2), "banner line 2");
  // After the last ShowLine the cursor sits on the blank bottom row of the window, so the final
  // line is one row above it.
  EXPECT_EQ(console.screen().RowText(22), "progress 39");
  EXPECT_EQ(console.WhereY(), 21);  // row 23 of the screen

  console.SetTextColour(colour::Yellow + colour::Blink);
  // RestoreFullScreen also resets the colour to light grey without blink and leaves the cursor at
  // column 1, row 24.
  console.RestoreFullScreen();
  EXPECT_TRUE(console.screen().IsFullScreen());
  EXPECT_EQ(console.WhereX(), 1);
  EXPECT_EQ(console.WhereY(), 24);
  EXPECT_EQ(console.screen().attribute.Colour(), colour::LightGrey);
  EXPECT_FALSE(console.screen().attribute.blink);
  console.GotoXY(5, 6);
  EXPECT_EQ(console.WhereX(), 5);
  EXPECT_EQ(console.WhereY(), 6);
}

// A small terminal that understands what the mirror sends: cursor position, colours, a
// scrolling region and line feeds. Cells hold the UTF-8 glyph and the colour sequence.
class FakeTerminal {
 public:
  // Cells start as "?", so any cell the model has that the mirror never drew shows as a mismatch.
  FakeTerminal() {
    for (auto& row : cells_)
      row.fill(Cell{"?", ""});
  }

  // Understands only the mirror's narrow dialect. An ESC sequence runs to the first H, m, r or J,
  // a line feed moves down or scrolls the region, a bell is skipped, and any other byte starts a
  // UTF-8 glyph whose length comes from its lead byte.
  void Feed(const std::string& bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
      const auto c = static_cast<unsigned char>(bytes[i]);
      if (c == 0x1b) {
        const std::size_t end = bytes.find_first_of("HmrJ", i);
        Command(bytes.substr(i, end - i + 1));
        i = end + 1;
      } else if (c == '\n') {
        // Scrolling happens only on the region's bottom row: rows top..bottom-1 move up one, and
        // the bottom row fills with blanks in the current colour.
        if (row_ == bottom_) {
          for (int r = top_; r < bottom_; ++r)
            cells_[r - 1] = cells_[r];
          cells_[bottom_ - 1].fill(Cell{" ", sgr_});
        } else {
          ++row_;
        }
        ++i;
      } else if (c == '\a') {
        ++i;
      } else {
        const std::size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        // Each glyph fills one cell whatever its byte length.
        cells_[row_ - 1][column_ - 1] = Cell{bytes.substr(i, length), sgr_};
        // The column sticks at 80 instead of wrapping, so a wrap in the model only matches if the
        // mirror sends the new position itself.
        if (column_ < 80) ++column_;
        i += length;
      }
    }
  }

  // Compares all 2000 cells. The glyph must be the UTF-8 form of the model's byte, and the colour
  // must be the exact sequence AnsiColour builds for the attribute, with blink adding 16. The
  // cursor must match as well.
  void ExpectShows(const Screen& screen) const {
    for (int row = 1; row <= 25; ++row)
      for (int column = 1; column <= 80; ++column) {
        const kald::Cell& cell = screen.At(column, row);
        const Cell& shown = cells_[row - 1][column - 1];
        ASSERT_EQ(shown.glyph, Cp437Glyph(cell.ch)) << column << "," << row;
        ASSERT_EQ(shown.sgr, AnsiColour(cell.attribute.Colour() + (cell.attribute.blink ? 16 : 0),
                                        cell.attribute.background))
            << column << "," << row;
      }
    EXPECT_EQ(column_, screen.CursorColumn());
    EXPECT_EQ(row_, screen.CursorRow());
  }

 private:
  struct Cell {
    std::string glyph;
    std::string sgr;
  };

  void Command(const std::string& sequence) {
    const char final = sequence.back();
    const std::string parameters = sequence.substr(2, sequence.size() - 3);
    int first = 0, second = 0;
    const std::size_t semicolon = parameters.find(';');
    // SGR parameters are not parsed. The whole sequence is stored and compared as text, so the
    // mirror has to emit colours in AnsiColour's exact form.
    if (!parameters.empty() && final != 'm') {
      first = std::stoi(parameters.substr(0, semicolon));
      if (semicolon != std::string::npos) second = std::stoi(parameters.substr(semicolon + 1));
    }
    if (final == 'm') sgr_ = sequence;
    if (final == 'H') {
      // Missing or zero coordinates count as 1.
      row_ = std::max(first, 1);
      column_ = std::max(second, 1);
    }
    if (final == 'J' && first == 2) {
      for (auto& row : cells_)
        row.fill(Cell{" ", sgr_});
    }
    // Setting a scroll region homes the cursor, so the mirror must reposition after each one. A
    // region with no parameters means rows 1..25.
    if (final == 'r') {
      top_ = parameters.empty() ? 1 : first;
      bottom_ = parameters.empty() ? 25 : second;
      row_ = column_ = 1;
    }
  }

  std::array<std::array<Cell, 80>, 25> cells_;
  std::string sgr_;
  int row_ = 1, column_ = 1, top_ = 1, bottom_ = 25;
};

TEST(Console, TerminalMirrorShowsTheModelAfterEveryChange) {
  std::ostringstream out;
  Console console(Console::Output::Terminal, &out);
  FakeTerminal terminal;
  // The fixed seed makes the 300 steps the same on every run.
  Random random(7);
  auto check = [&] {
    terminal.Feed(out.str());
    out.str("");
    terminal.ExpectShows(console.screen());
  };
  console.ClearScreen();
  console.ShowLine(LightCyan() + "Banner \xC9\xCD\xBB \xAF");
  console.SetWindow(1, 3, 80, 23);
  check();
  // Stops after a fatal ASSERT inside ExpectShows, so one mismatch is not reported again for every
  // remaining step.
  for (int step = 0; step < 300 && !testing::Test::HasFatalFailure(); ++step) {
    switch (random(9)) {
      case 0:
        console.SetWindow(1 + random(10), 1 + random(5), 70 + random(11), 20 + random(6));
        break;
      case 1:
        console.GotoXY(1 + random(80), 1 + random(25));
        break;
      case 2:
        console.ShowLine(std::string(static_cast<std::size_t>(random(120)), 'a' + random(26)));
        break;
      case 3:
        // Puts a colour, a tab, a control byte, text and clear-to-end-of-line into one write.
        console.Write(AnsiColour(random(32), random(8)) + "\t\x01x\x1b[K");
        break;
      case 4:
        console.ClearScreen();
        break;
      default:
        console.ShowLine(AnsiColour(random(32)) + "line " + std::to_string(step));
    }
    check();
  }
  console.RestoreFullScreen();
  check();
}

// Only a clear of the whole model clears the whole terminal (one larger than 80x25 would keep
// old text past it) and then draws every cell again, even one blank before; a text window is
// cleared cell by cell.
TEST(Console, ClearScreenOfTheWholeModelClearsTheWholeTerminal) {
  std::ostringstream out;
  Console console(Console::Output::Terminal, &out);
  FakeTerminal terminal;
  auto shows = [&] {
    terminal.Feed(out.str());
    out.str("");
    terminal.ExpectShows(console.screen());
  };
  console.Write(AnsiColour(colour::Yellow, colour::Blue));
  console.ClearScreen();
  console.ShowLine("old text");
  shows();
  console.ClearScreen();
  // Reset, clear and home must appear together in this order.
  EXPECT_NE(out.str().find("\x1b[0m\x1b[2J\x1b[H"), std::string::npos) << out.str();
  shows();

  console.SetWindow(1, 3, 80, 23);
  console.ShowLine("in the window");
  shows();
  console.ClearScreen();
  // Inside a narrowed window the whole-terminal clear must not appear.
  EXPECT_EQ(out.str().find("\x1b[2J"), std::string::npos);
  shows();
}

TEST(Console, TerminalMirrorPassesScrollsOn) {
  std::ostringstream out;
  Console console(Console::Output::Terminal, &out);
  console.ClearScreen();
  console.SetWindow(1, 3, 80, 23);
  for (int i = 0; i < 30; ++i)
    console.ShowLine("progress line " + std::to_string(i));
  out.str("");
  console.ShowLine("one more");
  // A scroll of the region and one new line, not the whole window drawn again.
  EXPECT_NE(out.str().find("\x1b[3;23r"), std::string::npos);
  // The bound stays far below what redrawing 21 rows of 80 cells would cost.
  EXPECT_LT(out.str().size(), 400u);
}

}  // namespace
}  // namespace kald
