/*
 * Feed moves through three states. Normal draws characters and handles control characters. Escape
 * waits for "[", and any other character drops the sequence. Sequence gathers digits and
 * semicolons into parameters_ until a final character arrives. A known final letter runs Execute,
 * which takes numbers off the front of parameters_ with NextNumber; any other final character
 * discards the sequence. Listener calls come after the screen has changed.
 */
#include "console/escape_writer.h"

#include <algorithm>

#include "console/screen.h"

namespace kald {

namespace {

constexpr unsigned char kBell = 7;
constexpr unsigned char kBackspace = 8;
constexpr unsigned char kTab = 9;
constexpr unsigned char kLineFeed = 10;
constexpr unsigned char kFormFeed = 12;
constexpr unsigned char kCarriageReturn = 13;
constexpr unsigned char kEscape = 27;

// Sequences longer than this are malformed; their further digits are dropped.
constexpr std::size_t kMaxParameterText = 255;
// Numbers saturate here: every count beyond it moves to the window's edge anyway.
constexpr int kMaxNumber = 9999;

bool IsDigit(unsigned char ch) {
  return ch >= '0' && ch <= '9';
}

// The PC colour (0..7) of each ANSI colour digit 0..7: black, red, green, brown, blue, ...
constexpr int kPcColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace

void EscapeWriter::Write(std::string_view text) {
  for (char ch : text)
    Feed(static_cast<unsigned char>(ch));
}

void EscapeWriter::Feed(unsigned char ch) {
  switch (state_) {
    case State::Normal:
      Normal(ch);
      break;
    case State::Escape:
      if (ch == '[') {
        parameters_.clear();
        state_ = State::Sequence;
      } else {
        state_ = State::Normal;
      }
      break;
    case State::Sequence:
      Sequence(ch);
      break;
  }
}

void EscapeWriter::Normal(unsigned char ch) {
  switch (ch) {
    case kEscape:
      state_ = State::Escape;
      return;
    case kTab: {
      const int from = screen_.WhereX();
      // Tab stops are the multiples of 8 in window columns: 3 goes to 8, 8 goes to 16. A stop
      // beyond the window's width leaves the tab without effect.
      const int to = from - from % 8 + 8;
      if (to > screen_.WindowWidth()) return;
      screen_.GotoXY(to, screen_.WhereY());
      if (listener_) listener_->TabbedTo(from, to);
      return;
    }
    case kFormFeed:
      // The listener is not told, so the transcript keeps the earlier text.
      screen_.ClearWindow();
      return;
    case kCarriageReturn:
      screen_.CarriageReturn();
      return;
    case kLineFeed:
      screen_.LineFeed();
      if (listener_) listener_->LineFeed();
      return;
    case kBackspace:
      screen_.Backspace();
      return;
    case kBell:
      if (listener_) listener_->Bell();
      return;
    default:
      screen_.Put(ch);
      if (listener_) listener_->Shown(ch);
  }
}

void EscapeWriter::Sequence(unsigned char ch) {
  if (IsDigit(ch) || ch == ';') {
    // Past 255 characters further parameters are dropped, but the final letter still runs with
    // what was kept.
    if (parameters_.size() < kMaxParameterText) parameters_ += static_cast<char>(ch);
    return;
  }
  // Any non-parameter character ends the sequence, known or not.
  state_ = State::Normal;
  static constexpr std::string_view kCommands = "HfABCDJKsum";
  if (kCommands.find(static_cast<char>(ch)) != std::string_view::npos)
    Execute(static_cast<char>(ch));
  parameters_.clear();
}

int EscapeWriter::NextNumber() {
  int number = 0;
  std::size_t i = 0;
  // Digits saturate at every step: "123456" gives 1, 12, 123, 1234, then 9999, which stays 9999.
  for (; i < parameters_.size() && IsDigit(static_cast<unsigned char>(parameters_[i])); ++i)
    number = std::min(kMaxNumber, number * 10 + (parameters_[i] - '0'));
  // Removes the digits and the one separator after them: "12;5" returns 12 and leaves "5". An
  // empty text returns 0.
  parameters_.erase(0, i + 1);
  return number;
}

int EscapeWriter::NextCount() {
  const int count = NextNumber();
  // A missing or zero count means one step, so ESC "[A" moves up one row.
  return count == 0 ? 1 : count;
}

void EscapeWriter::Execute(char command) {
  // Positions are clamped to the window, which is the whole 80x25 screen unless narrowed.
  const int x = screen_.WhereX();
  const int y = screen_.WhereY();
  const int width = screen_.WindowWidth();
  const int height = screen_.WindowHeight();
  switch (command) {
    case 'H':
    case 'f': {
      // Row first, then column: "5;10H" goes to row 5, column 10, and a bare "H" goes to 1,1.
      const int row = std::min(NextCount(), height);
      const int column = std::min(NextCount(), width);
      screen_.GotoXY(column, row);
      break;
    }
    case 'A':
      screen_.GotoXY(x, std::max(1, y - NextCount()));
      break;
    case 'B':
      screen_.GotoXY(x, std::min(height, y + NextCount()));
      break;
    case 'C':
      screen_.GotoXY(std::min(width, x + NextCount()), y);
      break;
    case 'D':
      screen_.GotoXY(std::max(1, x - NextCount()), y);
      break;
    case 'J':
      screen_.ClearWindow();
      break;
    case 'K':
      screen_.ClearToEndOfLine();
      break;
    case 's':
      savedX_ = x;
      savedY_ = y;
      break;
    case 'u':
      // When the saved position lies outside the current window, GotoXY leaves the cursor where it
      // is.
      screen_.GotoXY(savedX_, savedY_);
      break;
    case 'm':
      SetAttributes();
      break;
  }
}

void EscapeWriter::SetAttributes() {
  // A bare ESC "[m" resets the attribute.
  if (parameters_.empty()) parameters_ = "0";
  TextAttribute& attribute = screen_.attribute;
  // Numbers are applied in order and unknown ones are skipped: "1;31" sets bright, then foreground
  // 4.
  while (!parameters_.empty()) {
    const int number = NextNumber();
    if (number == 0) {
      attribute = TextAttribute{};
    } else if (number == 1) {
      attribute.bright = true;
    } else if (number == 5) {
      attribute.blink = true;
    } else if (number == 7) {
      attribute.bright = false;
      // Reverse drops bright and swaps the two colours.
      std::swap(attribute.foreground, attribute.background);
    } else if (number >= 30 && number <= 37) {
      attribute.foreground = kPcColour[number - 30];
    } else if (number >= 40 && number <= 47) {
      attribute.background = kPcColour[number - 40];
    }
  }
}

}  // namespace kald
