#pragma once

// The screen writer: a state machine over the characters of a text that draws ordinary
// characters on the screen model and carries out the ANSI sequences in it (cursor movement,
// clearing, saved position, colour attributes). Unknown or malformed sequences are dropped.

#include <string>
#include <string_view>

namespace kald {

class Screen;

// What the writer showed, in order: the console turns it into plain text lines.
class WriterListener {
 public:
  virtual ~WriterListener() = default;
  virtual void Shown(unsigned char ch) = 0;       // an ordinary character
  virtual void LineFeed() = 0;                    // a line feed
  virtual void TabbedTo(int fromX, int toX) = 0;  // a tab moved the cursor
  virtual void Bell() {}
};

class EscapeWriter {
 public:
  explicit EscapeWriter(Screen& screen, WriterListener* listener = nullptr)
      : screen_(screen), listener_(listener) {}

  void Write(std::string_view text);
  void Feed(unsigned char ch);

 private:
  enum class State { Normal, Escape, Sequence };
  void Normal(unsigned char ch);
  void Sequence(unsigned char ch);
  void Execute(char command);
  void SetAttributes();
  int NextNumber();
  int NextCount();

  Screen& screen_;
  WriterListener* listener_;
  State state_ = State::Normal;
  std::string parameters_;
  int savedX_ = 1, savedY_ = 1;
};

}  // namespace kald
