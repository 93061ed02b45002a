#pragma once

// KALDRIS.LOG: CP437 text, CR LF line ends, each run framed by a header and a footer. Log errors
// never stop a program. The destructor closes an open log with its footer, so every way out of
// a program (fatal ones included) ends the log properly.

#include <cstdio>
#include <string>
#include <string_view>

namespace kald {

class RunLog {
 public:
  RunLog() = default;
  ~RunLog();
  RunLog(const RunLog&) = delete;
  RunLog& operator=(const RunLog&) = delete;

  // Opens for appending (or creates it fresh) and writes the three header lines; a log still
  // open is closed first. Returns false when the file could not be opened or created: the run
  // then logs nothing.
  bool Open(const std::string& fileName, bool fresh, bool ansiInLog, std::string_view dateText,
            std::string_view timeText);
  // Writes the text (stripped of sequences unless ANSI is kept), with CR LF when newLine is set.
  void WriteLine(std::string_view text, bool newLine = true);
  // Footer and close; at most once.
  void Close();
  bool IsOpen() const { return file_ != nullptr; }

 private:
  std::FILE* file_ = nullptr;
  bool ansiInLog_ = true;
};

}  // namespace kald
