#pragma once

// The 80x25 text screen model: cells of character and attribute, a text window within which the
// cursor moves and text scrolls, and the current attribute. Pure: it draws nothing.

#include <array>
#include <cstdint>
#include <string>

namespace kald {

// Foreground 0..7 with a bright flag (the PC colours 8..15), background 0..7, blink.
struct TextAttribute {
  int foreground = 7;  // 0..7
  bool bright = false;
  int background = 0;  // 0..7
  bool blink = false;

  // The colour number 0..15 of the foreground.
  int Colour() const { return foreground + (bright ? 8 : 0); }
  // The PC attribute byte: blink * 128 + background * 16 + colour.
  std::uint8_t Byte() const;
  // From a colour number 0..31 (16..31 blinking); the background is kept.
  void SetColour(int colour);
  friend bool operator==(const TextAttribute&, const TextAttribute&) = default;
};

struct Cell {
  unsigned char ch = ' ';
  TextAttribute attribute;
  friend bool operator==(const Cell&, const Cell&) = default;
};

class Screen {
 public:
  static constexpr int kColumns = 80;
  static constexpr int kRows = 25;

  // Without cells the screen keeps only the window and the cursor: what plain output needs,
  // without the cost of drawing and scrolling text nobody sees.
  explicit Screen(bool keepCells = true);

  // Window in screen columns/rows (1-based, inclusive); an impossible window is ignored.
  // The cursor goes to the window's top left.
  void SetWindow(int left, int top, int right, int bottom);
  int WindowLeft() const { return left_; }
  int WindowTop() const { return top_; }
  int WindowRight() const { return right_; }
  int WindowBottom() const { return bottom_; }
  int WindowWidth() const { return right_ - left_ + 1; }
  int WindowHeight() const { return bottom_ - top_ + 1; }
  bool IsFullScreen() const;

  // Cursor within the window (1-based).
  int WhereX() const { return x_; }
  int WhereY() const { return y_; }
  // Positions outside the window are ignored.
  void GotoXY(int x, int y);
  // Cursor on the whole screen.
  int CursorColumn() const { return left_ + x_ - 1; }
  int CursorRow() const { return top_ + y_ - 1; }

  TextAttribute attribute;

  // The character at the cursor in the current attribute; the cursor moves on, wrapping to the
  // next line and scrolling the window at its end (but never at column 80, row 25 of a
  // whole-screen window, where the character is placed and the cursor stays).
  void Put(unsigned char ch);
  void CarriageReturn();
  void LineFeed();  // next row; the window scrolls up at its bottom
  void Backspace();
  void ClearWindow();  // blanks in the current attribute, cursor to the top left
  void ClearToEndOfLine();

  const Cell& At(int column, int row) const;  // screen coordinates, 1-based
  // A screen row's characters (CP437), trailing spaces removed.
  std::string RowText(int row) const;

  // Lines the window has scrolled so far (the terminal mirror follows scrolls with it).
  std::uint64_t ScrollCount() const { return scrolls_; }

 private:
  Cell& CellAt(int column, int row);
  void ScrollUp();
  std::array<Cell, kColumns * kRows> cells_;
  bool keepCells_ = true;
  int left_ = 1, top_ = 1, right_ = kColumns, bottom_ = kRows;
  int x_ = 1, y_ = 1;
  std::uint64_t scrolls_ = 0;
};

}  // namespace kald
