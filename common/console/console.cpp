/*
 * Every text goes through the EscapeWriter, which updates the Screen model and reports each shown
 * character, line feed, tab and bell back to Impl, its listener. Impl appends what is shown to the
 * transcript and, for Plain output, writes it out at once as CP437 glyphs. For Terminal output,
 * the TerminalMirror is instead synced from the screen after each writing, window or cursor call.
 * ShowLine adds the run log copy and ShowFailure the standard-error copy.
 */
#include "console/console.h"

#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <optional>
#include <string_view>

#include "console/colours.h"
#include "console/cp437.h"
#include "console/escape_writer.h"
#include "console/run_log.h"
#include "console/screen.h"
#include "console/terminal_mirror.h"

namespace kald {

// The writer calls back into this object, so the listener and the state it feeds live together.
struct Console::Impl final : WriterListener {
  Impl(Output mode, std::ostream* stream) : output(mode), out(stream) {
    // Only Terminal output gets a mirror. For Plain and None the mirror stays empty, so Bell and
    // Sync do nothing.
    if (output == Output::Terminal) mirror.emplace(*out);
  }

  // What the writer shows becomes the transcript and, for plain output, the lines written.
  void Shown(unsigned char ch) override {
    transcript += static_cast<char>(ch);
    if (output == Output::Plain) {
      *out << Cp437Glyph(ch);
      plainLineOpen = true;
    }
  }
  void LineFeed() override {
    transcript += '\n';
    if (output == Output::Plain) {
      *out << '\n' << std::flush;
      plainLineOpen = false;
    }
  }
  void TabbedTo(int fromX, int toX) override {
    // The gap becomes spaces: a tab from column 3 to column 8 gives five.
    const std::string spaces(static_cast<std::size_t>(toX - fromX), ' ');
    transcript += spaces;
    if (output == Output::Plain) {
      *out << spaces;
      plainLineOpen = true;
    }
  }
  void Bell() override {
    if (mirror) mirror->Bell();
  }

  void Sync() {
    if (mirror) mirror->Sync(screen);
  }

  // Declared before screen, whose initialiser reads it; members are built in declaration order.
  Output output;
  std::ostream* out;
  // Plain output keeps the cursor but no cells: nothing draws them.
  Screen screen{output != Output::Plain};
  // Built after screen because the writer binds to it at construction.
  EscapeWriter writer{screen, this};
  std::optional<TerminalMirror> mirror;
  std::string transcript;
  RunLog* log = nullptr;
  bool plainLineOpen = false;
  std::ostream* failures = nullptr;
};

Console::Console(Output output, std::ostream* out)
    : impl_(std::make_unique<Impl>(output,
                                   out != nullptr || output == Output::None ? out : &std::cout)) {
  // Standard error gets failure copies only when Plain output went to the default standard output.
  if (output == Output::Plain && out == nullptr) impl_->failures = &std::cerr;
}

Console::~Console() {
  if (impl_->mirror) impl_->mirror->Finish();
  // A pipe gets its last line ended.
  if (impl_->output == Output::Plain && impl_->plainLineOpen) *impl_->out << '\n' << std::flush;
}

Console::Output Console::DetectOutput() {
  const char* term = std::getenv("TERM");
  const bool dumb = term == nullptr || std::string_view(term) == "dumb";
  // A terminal whose TERM is unset or "dumb" still gets plain output.
  return isatty(STDOUT_FILENO) && !dumb ? Output::Terminal : Output::Plain;
}

void Console::Write(std::string_view text) {
  impl_->writer.Write(text);
  impl_->Sync();
}

void Console::WriteLine(std::string_view text) {
  impl_->writer.Write(text);
  // CR puts the cursor at column 1 without telling the listener. LF moves down and becomes the
  // transcript's "\n".
  impl_->writer.Write("\r\n");
  impl_->Sync();
}

void Console::ShowLine(std::string_view text, bool newLine, bool toLog) {
  if (newLine)
    WriteLine(text);
  else
    Write(text);
  // The log gets the text with its sequences; RunLog strips them unless told to keep ANSI.
  if (toLog && impl_->log != nullptr && impl_->log->IsOpen()) impl_->log->WriteLine(text, newLine);
}

void Console::ShowFailure(std::string_view text, bool toLog) {
  ShowLine(text, true, toLog);
  // The screen line is written first, then the copy.
  CopyFailure(text);
}

void Console::CopyFailure(std::string_view text) {
  if (impl_->failures == nullptr) return;
  // Standard output goes first, so a terminal that shows both keeps their order.
  if (impl_->out != nullptr) impl_->out->flush();
  *impl_->failures << Cp437ToUtf8(StripAnsi(text)) << '\n' << std::flush;
}

void Console::SetFailureStream(std::ostream* err) {
  impl_->failures = err;
}

void Console::ClearScreen() {
  impl_->screen.ClearWindow();
  // A terminal larger than the model would keep old text beyond its 80x25 cells.
  if (impl_->mirror && impl_->screen.IsFullScreen()) impl_->mirror->ClearTerminal();
  impl_->Sync();
}

void Console::SetWindow(int left, int top, int right, int bottom) {
  impl_->screen.SetWindow(left, top, right, bottom);
  impl_->Sync();
}

void Console::RestoreFullScreen() {
  Screen& screen = impl_->screen;
  screen.SetWindow(1, 1, Screen::kColumns, Screen::kRows);
  screen.attribute.SetColour(7);
  // SetWindow has just put the cursor at 1,1; it then moves to row 24.
  screen.GotoXY(1, 24);
  impl_->Sync();
}

int Console::WhereX() const {
  return impl_->screen.WhereX();
}
int Console::WhereY() const {
  return impl_->screen.WhereY();
}

void Console::GotoXY(int column, int row) {
  impl_->screen.GotoXY(column, row);
  impl_->Sync();
}

void Console::SetTextColour(int colour) {
  // No Sync: the attribute changes no cell, only characters written later.
  impl_->screen.attribute.SetColour(colour);
}

void Console::AttachLog(RunLog* log) {
  impl_->log = log;
}
RunLog* Console::log() const {
  return impl_->log;
}

const Screen& Console::screen() const {
  return impl_->screen;
}
const std::string& Console::Transcript() const {
  return impl_->transcript;
}

}  // namespace kald
