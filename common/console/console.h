#pragma once

// The console: an 80x25 screen model driven by the escape-sequence writer, mirrored to the real
// terminal (UTF-8) or, when standard output is not a terminal, written as plain UTF-8 lines.
// ShowLine is the call behind every progress line: screen, and the run log when it is open.

#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

namespace kald {

class RunLog;
class Screen;

class Console {
 public:
  enum class Output {
    Terminal,  // ANSI sequences, CP437 translated to UTF-8
    Plain,     // text without sequences, "\n" line ends (pipes, cron)
    None,      // screen model only (tests)
  };

  explicit Console(Output output, std::ostream* out = nullptr);
  ~Console();
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // Terminal when standard output is a terminal, else Plain.
  static Output DetectOutput();

  void Write(std::string_view text);      // ConsoleWrite
  void WriteLine(std::string_view text);  // ConsoleWriteLine: the text, then CR LF
  void ShowLine(std::string_view text, bool newLine = true, bool toLog = true);
  // A line of a fatal report: shown like ShowLine and, when standard output is not a terminal,
  // also written to standard error as plain text (cron mails it even with stdout discarded).
  void ShowFailure(std::string_view text, bool toLog = true);
  // Copies a line of a fatal report shown by other means (plain text, CP437 to UTF-8, no
  // sequences) to the failure stream only.
  void CopyFailure(std::string_view text);
  // Where failure lines are copied: standard error by default when standard output is not a
  // terminal, none otherwise; nullptr turns the copy off.
  void SetFailureStream(std::ostream* err);

  void ClearScreen();
  // Text window in screen columns/rows (1-based, inclusive).
  void SetWindow(int left, int top, int right, int bottom);
  // Whole 80x25 window, text colour 7, cursor at column 1, row 24: how every batch program ends.
  void RestoreFullScreen();
  int WhereX() const;  // cursor column within the window
  int WhereY() const;  // cursor row within the window
  void GotoXY(int column, int row);
  void SetTextColour(int colour);

  // ShowLine copies to this log while it is open; nullptr detaches.
  void AttachLog(RunLog* log);
  RunLog* log() const;

  const Screen& screen() const;
  // Everything written so far as plain text without sequences, "\n" line ends (for tests).
  const std::string& Transcript() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace kald
