#pragma once

// Draws the screen model on a real terminal with ANSI sequences in UTF-8: after each change only
// the cells that differ from what the terminal shows are drawn, and scrolls of a full-width
// window are passed on as scrolls of a terminal scrolling region.

#include <array>
#include <cstdint>
#include <iosfwd>

#include "console/screen.h"

namespace kald {

class TerminalMirror {
 public:
  explicit TerminalMirror(std::ostream& out) : out_(out) {}
  // Brings the terminal in line with the model, cursor included.
  void Sync(const Screen& screen);
  // Clears the whole terminal, whatever its size; the next Sync draws every cell again.
  void ClearTerminal();
  void Bell();
  // Plain attributes again, for whatever runs after us in the terminal.
  void Finish();

 private:
  void FollowScrolls(const Screen& screen);
  void MoveTo(int column, int row);
  void SetAttribute(const TextAttribute& attribute);

  std::ostream& out_;
  // What the terminal shows; unknown cells are always drawn.
  std::array<Cell, Screen::kColumns * Screen::kRows> shown_{};
  std::array<bool, Screen::kColumns * Screen::kRows> known_{};
  std::uint64_t scrolls_ = 0;
  TextAttribute attribute_;
  bool attributeKnown_ = false;
  int column_ = 0, row_ = 0;  // the terminal's cursor; 0 when not known
};

}  // namespace kald
