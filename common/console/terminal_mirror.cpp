/*
 * Keeps a copy of what the terminal shows and, on each Sync, writes only the cells that are
 * unknown or differ from the model, moving the cursor or changing colour only when needed.
 * FollowScrolls runs first so that the copy lines up with the scrolled terminal before the cells
 * are compared. A cursor of 0 forces the next MoveTo to send a position.
 */
#include "console/terminal_mirror.h"

#include <algorithm>
#include <ostream>
#include <string>

#include "console/colours.h"
#include "console/cp437.h"

namespace kald {

namespace {

// Cells lie row after row from 1-based coordinates; column 1 of row 2 gives index kColumns, the
// first cell of the second row.
std::size_t IndexOf(int column, int row) {
  return static_cast<std::size_t>((row - 1) * Screen::kColumns + column - 1);
}

}  // namespace

void TerminalMirror::FollowScrolls(const Screen& screen) {
  // Unsigned difference since the last Sync; scrolls_ is updated at once so each scroll is
  // followed only once.
  const std::uint64_t lines = screen.ScrollCount() - scrolls_;
  scrolls_ = screen.ScrollCount();
  const int top = screen.WindowTop();
  const int bottom = screen.WindowBottom();
  // Narrow windows and scrolls of the whole window are simply drawn again.
  if (lines == 0 || screen.WindowWidth() != Screen::kColumns ||
      lines >= static_cast<std::uint64_t>(screen.WindowHeight()))
    return;
  const int count = static_cast<int>(lines);
  // Sets the scrolling region to the window rows, sends count newlines from its bottom row, then
  // resets the region; the cursor's place afterwards is marked unknown.
  out_ << "\x1b[" << top << ';' << bottom << "r\x1b[" << bottom << ";1H" << std::string(count, '\n')
       << "\x1b[r";
  column_ = row_ = 0;
  const auto first = shown_.begin() + static_cast<std::ptrdiff_t>(IndexOf(1, top));
  const auto last = shown_.begin() + static_cast<std::ptrdiff_t>(IndexOf(1, bottom + 1));
  // Moves the copy up by count rows inside the window: for window rows 5 to 10 and count 2, rows 7
  // to 10 become rows 5 to 8.
  std::move(first + count * Screen::kColumns, last, first);
  const auto knownFirst = known_.begin() + static_cast<std::ptrdiff_t>(IndexOf(1, top));
  const auto knownLast = known_.begin() + static_cast<std::ptrdiff_t>(IndexOf(1, bottom + 1));
  std::move(knownFirst + count * Screen::kColumns, knownLast, knownFirst);
  // The lines scrolled in are blank in whatever colour the terminal chose.
  std::fill(knownLast - count * Screen::kColumns, knownLast, false);
}

void TerminalMirror::MoveTo(int column, int row) {
  if (column == column_ && row == row_) return;
  out_ << "\x1b[" << row << ';' << column << 'H';
  column_ = column;
  row_ = row;
}

void TerminalMirror::SetAttribute(const TextAttribute& attribute) {
  if (attributeKnown_ && attribute == attribute_) return;
  // Blinking text adds 16 to the colour index.
  out_ << AnsiColour(attribute.Colour() + (attribute.blink ? 16 : 0), attribute.background);
  attribute_ = attribute;
  attributeKnown_ = true;
}

void TerminalMirror::Sync(const Screen& screen) {
  FollowScrolls(screen);
  for (int row = 1; row <= Screen::kRows; ++row) {
    for (int column = 1; column <= Screen::kColumns; ++column) {
      const std::size_t index = IndexOf(column, row);
      const Cell& cell = screen.At(column, row);
      if (known_[index] && shown_[index] == cell) continue;
      MoveTo(column, row);
      SetAttribute(cell.attribute);
      out_ << Cp437Glyph(cell.ch);
      shown_[index] = cell;
      known_[index] = true;
      // After the last column the terminal's cursor waits to wrap: place it anew.
      column_ = column < Screen::kColumns ? column + 1 : 0;
    }
  }
  MoveTo(screen.CursorColumn(), screen.CursorRow());
  out_.flush();
}

void TerminalMirror::ClearTerminal() {
  // Plain attributes first, so the cells beyond the model get the terminal's own colours.
  out_ << "\x1b[0m\x1b[2J\x1b[H";
  known_.fill(false);
  attributeKnown_ = false;
  // The home sequence just sent leaves the terminal's cursor at column 1, row 1.
  column_ = row_ = 1;
}

void TerminalMirror::Bell() {
  out_ << '\a' << std::flush;
}

void TerminalMirror::Finish() {
  out_ << "\x1b[0m" << std::flush;
  attributeKnown_ = false;
}

}  // namespace kald
