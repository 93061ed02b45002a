/*
 * The cursor is kept window-relative in x_ and y_ and turned into screen coordinates with the
 * window's left and top edges. Cells are stored row by row. Without cells, drawing, clearing and
 * scrolling skip the array but still move the cursor and count scrolls, so the cursor and
 * ScrollCount behave the same either way.
 */
#include "console/screen.h"

#include <algorithm>

namespace kald {

std::uint8_t TextAttribute::Byte() const {
  // Blink, background 1 and colour 14 give 128 + 16 + 14 = 158.
  return static_cast<std::uint8_t>((blink ? 0x80 : 0) | (background & 7) << 4 | Colour());
}

void TextAttribute::SetColour(int colour) {
  // Bits 0..2 give the colour, bit 3 bright, bit 4 blink: 30 is bright 6 with blink.
  foreground = colour & 7;
  bright = (colour & 8) != 0;
  blink = (colour & 16) != 0;
}

Screen::Screen(bool keepCells) : keepCells_(keepCells) {}

bool Screen::IsFullScreen() const {
  return left_ == 1 && top_ == 1 && right_ == kColumns && bottom_ == kRows;
}

void Screen::SetWindow(int left, int top, int right, int bottom) {
  if (left < 1 || top < 1 || right > kColumns || bottom > kRows || left > right || top > bottom)
    return;
  left_ = left;
  top_ = top;
  right_ = right;
  bottom_ = bottom;
  x_ = 1;
  y_ = 1;
}

void Screen::GotoXY(int x, int y) {
  if (x < 1 || y < 1 || x > WindowWidth() || y > WindowHeight()) return;
  x_ = x;
  y_ = y;
}

Cell& Screen::CellAt(int column, int row) {
  // Row-major: column 1, row 2 is index 80.
  return cells_[static_cast<std::size_t>((row - 1) * kColumns + column - 1)];
}

const Cell& Screen::At(int column, int row) const {
  // Out-of-range coordinates read the nearest edge cell.
  column = std::clamp(column, 1, kColumns);
  row = std::clamp(row, 1, kRows);
  return cells_[static_cast<std::size_t>((row - 1) * kColumns + column - 1)];
}

std::string Screen::RowText(int row) const {
  std::string text;
  for (int column = 1; column <= kColumns; ++column)
    text += static_cast<char>(At(column, row).ch);
  // For a row of spaces find_last_not_of gives npos, and npos + 1 wraps to 0, so the text becomes
  // empty.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

void Screen::Put(unsigned char ch) {
  // The cell is written before the cursor advances.
  if (keepCells_) CellAt(CursorColumn(), CursorRow()) = Cell{ch, attribute};
  if (x_ < WindowWidth()) {
    ++x_;
    return;
  }
  // The bottom right corner of the whole screen takes its character without scrolling.
  if (IsFullScreen() && y_ == WindowHeight()) return;
  x_ = 1;
  LineFeed();
}

void Screen::CarriageReturn() {
  x_ = 1;
}

void Screen::LineFeed() {
  if (y_ < WindowHeight()) {
    ++y_;
    return;
  }
  ScrollUp();
}

void Screen::Backspace() {
  if (x_ > 1) --x_;
}

void Screen::ScrollUp() {
  // Counted before the cell check, so scrolls count even without cells.
  ++scrolls_;
  if (!keepCells_) return;
  // Only the window's columns move up; the cells outside it stay, and the freed bottom row gets
  // blanks in the current attribute.
  for (int row = top_; row < bottom_; ++row)
    for (int column = left_; column <= right_; ++column)
      CellAt(column, row) = CellAt(column, row + 1);
  for (int column = left_; column <= right_; ++column)
    CellAt(column, bottom_) = Cell{' ', attribute};
}

void Screen::ClearWindow() {
  for (int row = top_; keepCells_ && row <= bottom_; ++row)
    for (int column = left_; column <= right_; ++column)
      CellAt(column, row) = Cell{' ', attribute};
  x_ = 1;
  y_ = 1;
}

void Screen::ClearToEndOfLine() {
  // Blanks run from the cursor to the window's right edge, not the screen's; the cursor does not
  // move.
  for (int column = CursorColumn(); keepCells_ && column <= right_; ++column)
    CellAt(column, CursorRow()) = Cell{' ', attribute};
}

}  // namespace kald
