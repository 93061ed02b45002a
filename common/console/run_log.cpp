#include "console/run_log.h"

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
  std::FILE* file = fresh ? nullptr : std::fopen(fileName.c_str(), "ab");
  if (file == nullptr) file = std::fopen(fileName.c_str(), "wb");
  if (file == nullptr) return false;
  file_ = file;
  ansiInLog_ = ansiInLog;
  WriteLine(LightBlue() + Separator());
  WriteLine(Yellow() + std::string(dateText) + Green() + " - " + Yellow() + std::string(timeText));
  WriteLine(LightBlue() + Separator());
  return true;
}

void RunLog::WriteLine(std::string_view text, bool newLine) {
  if (file_ == nullptr) return;
  const std::string line = ansiInLog_ ? std::string(text) : StripAnsi(text);
  // Write errors are ignored: the log never stops a run. Each line is flushed so that a run
  // that dies still leaves its log up to the last line.
  std::fwrite(line.data(), 1, line.size(), file_);
  if (newLine) std::fwrite("\r\n", 1, 2, file_);
  std::fflush(file_);
}

void RunLog::Close() {
  if (file_ == nullptr) return;
  WriteLine(LightBlue() + Separator() + LightGrey());
  std::fclose(file_);
  file_ = nullptr;
}

}  // namespace kald
