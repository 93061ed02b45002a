#pragma once

// KALDRIS.LOG: CP437 text, CR LF line ends, each run framed by a header and a footer. Log errors
// never stop a program. The destructor closes an open log with its footer, so every way out of
// a program (fatal ones included) ends the log properly.

#include <string>
#include <string_view>

#include "runtime/module_file.h"

namespace kald {

class RunLog {
 public:
  RunLog() = default;
  ~RunLog();
  RunLog(const RunLog&) = delete;
  RunLog& operator=(const RunLog&) = delete;

  // Opens for appending (created when missing) or, when fresh, empties it, and writes the three
  // header lines; a log still open is closed first. Returns false when the file could not be
  // opened or created (the file then stays as it was): the run logs nothing.
  bool Open(const std::string& fileName, bool fresh, bool ansiInLog, std::string_view dateText,
            std::string_view timeText);
  // Writes the text (stripped of sequences unless ANSI is kept), with CR LF when newLine is set.
  void WriteLine(std::string_view text, bool newLine = true);
  // Footer and close; at most once.
  void Close();
  bool IsOpen() const { return file_.IsOpen(); }

 private:
  ModuleFileWriter file_;
  bool ansiInLog_ = true;
};

}  // namespace kald
