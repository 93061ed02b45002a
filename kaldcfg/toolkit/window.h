#pragma once

// Bordered windows and message boxes. Positions are screen columns and rows, 1-based, as on the
// 80x25 text screen (wherever that stands on the terminal); a window removed (destroyed) shows
// again what lay beneath it.

#include <curses.h>
#include <panel.h>

#include <string>
#include <string_view>
#include <vector>

#include "toolkit/terminal.h"

namespace kald::toolkit {

class Window {
 public:
  // The rectangle from (left, top) to (right, bottom), inclusive, filled and framed in colours.
  Window(int left, int top, int right, int bottom, Colours colours);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // CP437 text at a screen position inside the window.
  void Write(int column, int row, std::string_view text, Colours colours);
  // The text centred between two screen columns on a screen row.
  void WriteCentred(int row, int firstColumn, int lastColumn, std::string_view text,
                    Colours colours);

  // Paints the window again as it was built: frame and every text written (an input form
  // clears its window when it is posted).
  void Redraw();

  int Left() const { return left_; }
  int Top() const { return top_; }
  int Right() const { return left_ + getmaxx(window_) - 1; }
  int Bottom() const { return top_ + getmaxy(window_) - 1; }
  WINDOW* Handle() const { return window_; }

 private:
  struct Written {
    int column, row;
    std::string text;
    Colours colours;
  };
  void Frame();

  int left_, top_;
  Colours colours_;
  std::vector<Written> written_;
  WINDOW* window_ = nullptr;
  PANEL* panel_ = nullptr;
};

// A one-line message in a small framed box whose top left corner is at (column, row): the text
// in its own colours, the box in the frame's. Shown until destroyed.
class MessageBox {
 public:
  MessageBox(int column, int row, std::string_view text, Colours textColours, Colours boxColours);

 private:
  Window window_;
};

// The box for `milliseconds`, waited in steps of 100 milliseconds, or until a key is pressed.
void ShowTimedMessage(int column, int row, std::string_view text, Colours textColours,
                      Colours boxColours, int milliseconds = 5000);

// The box centred on the screen's lower rows until a key is pressed.
void ShowMessageUntilKey(std::string_view text, Colours textColours, Colours boxColours);

}  // namespace kald::toolkit
