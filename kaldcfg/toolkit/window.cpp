/*
 * Builds framed ncurses panels at 1-based screen positions, shifted by the screen origin, and
 * keeps each text written so that Redraw can repaint the frame and then the texts in order. The
 * message boxes hold a Window on the stack while ReadKey waits.
 */
#include "toolkit/window.h"

#include <algorithm>

namespace kald::toolkit {

Window::Window(int left, int top, int right, int bottom, Colours colours)
    : left_(std::clamp(left, 1, kScreenColumns)),
      top_(std::clamp(top, 1, kScreenRows)),
      colours_(colours) {
  // Right and bottom are raised to at least left and top, so the window is never empty. For
  // example, left 70 with right 90 gives columns 70..80, a width of 11.
  const int width = std::clamp(right, left_, kScreenColumns) - left_ + 1;
  const int height = std::clamp(bottom, top_, kScreenRows) - top_ + 1;
  window_ = newwin(height, width, ScreenOriginRow() + top_ - 1, ScreenOriginColumn() + left_ - 1);
  if (window_ == nullptr) return;
  wbkgdset(window_, ' ' | Attribute(colours));
  Frame();
  panel_ = new_panel(window_);
}

void Window::Frame() {
  werase(window_);
  wattrset(window_, Attribute(colours_));
  box(window_, 0, 0);
}

void Window::Redraw() {
  if (window_ == nullptr) return;
  Frame();
  for (const Written& written : written_) {
    PutText(window_, written.row - top_, written.column - left_, written.text, written.colours);
  }
}

// The panel is deleted before the window it refers to.
Window::~Window() {
  if (panel_ != nullptr) del_panel(panel_);
  if (window_ != nullptr) delwin(window_);
}

void Window::Write(int column, int row, std::string_view text, Colours colours) {
  if (window_ == nullptr) return;
  PutText(window_, row - top_, column - left_, text, colours);
  // The text is kept in screen coordinates, so Redraw converts it again exactly as here.
  written_.push_back({column, row, std::string(text), colours});
}

void Window::WriteCentred(int row, int firstColumn, int lastColumn, std::string_view text,
                          Colours colours) {
  const int width = lastColumn - firstColumn + 1;
  const int length = static_cast<int>(text.size());
  // A text longer than the span starts at firstColumn. For example, columns 1..80 (width 80) and
  // 10 characters give an offset of 35, so the text starts at column 36.
  Write(firstColumn + std::max(0, (width - length) / 2), row, text, colours);
}

MessageBox::MessageBox(int column, int row, std::string_view text, Colours textColours,
                       Colours boxColours)
    : window_(column, row, column + static_cast<int>(text.size()) + 1, row + 2, boxColours) {
  window_.Write(column + 1, row + 1, text, textColours);
}

void ShowTimedMessage(int column, int row, std::string_view text, Colours textColours,
                      Colours boxColours, int milliseconds) {
  MessageBox box(column, row, text, textColours, boxColours);
  constexpr int kStepMs = 100;
  // Counting from one step makes the default 5000 ms wait 49 steps of 100 ms, 4900 ms in all.
  for (int waited = kStepMs; waited < milliseconds; waited += kStepMs) {
    if (!ReadKey(kStepMs).IsNone()) break;
  }
}

void ShowMessageUntilKey(std::string_view text, Colours textColours, Colours boxColours) {
  const int width = static_cast<int>(text.size()) + 2;
  MessageBox box(std::max(1, (kScreenColumns - width) / 2 + 1), kScreenRows - 3, text, textColours,
                 boxColours);
  // A terminal resize does not count as the key that closes the box.
  while (ReadKey().IsFunction(KEY_RESIZE)) {
  }
}

}  // namespace kald::toolkit
