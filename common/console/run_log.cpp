#include "console/run_log.h"

#include <cerrno>

#include "console/colours.h"

namespace kald {

namespace {

// "-=" repeated: 79 characters, starting and ending with "-".
std::string Separator() {
  std::string separator;
  for (int i = 0; i < 79; ++i)
    separator += i % 2 == 0 ? '-' : '=';
  return separator;
}

}  // namespace

RunLog::~RunLog() {
  Close();
}

bool RunLog::Open(const std::string& fileName, bool fresh, bool ansiInLog,
                  std::string_view dateText, std::string_view timeText) {
  Close();
  // Only the installer's fresh start empties the log. An append that fails for any other
  // reason than a missing file leaves the history alone: the run goes on without a log.
  using Mode = ModuleFileWriter::Mode;
  int error = file_.Open(fileName, fresh ? Mode::Truncate : Mode::Append);
  if (error == ENOENT && !fresh) error = file_.Open(fileName, Mode::CreateNew);
  if (error != 0) return false;
  ansiInLog_ = ansiInLog;
  WriteLine(LightBlue() + Separator());
  WriteLine(Yellow() + std::string(dateText) + Green() + " - " + Yellow() + std::string(timeText));
  WriteLine(LightBlue() + Separator());
  return true;
}

void RunLog::WriteLine(std::string_view text, bool newLine) {
  if (!file_.IsOpen()) return;
  std::string line = ansiInLog_ ? std::string(text) : StripAnsi(text);
  if (newLine) line += "\r\n";
  // Write errors are ignored: the log never stops a run. Each line reaches the kernel at once,
  // so a run that dies still leaves its log up to the last line.
  file_.Write(line);
}

void RunLog::Close() {
  if (!file_.IsOpen()) return;
  WriteLine(LightBlue() + Separator() + LightGrey());
  file_.Close();
}

}  // namespace kald
