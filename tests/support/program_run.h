#pragma once

// Running the built programs as an operator would: in a module directory, with arguments and a
// standard input, the output captured through a pipe or a file (so plain lines). The variants
// below also capture standard error apart, add environment variables and enforce a time limit.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kald::test {

class TempDir;

struct ProgramRun {
  int code = -1;  // exit code; -1 when the program did not end normally
  std::string output;
  std::string errors;     // standard error (RunBuiltProgramWith only)
  int signal = 0;         // the signal that ended the program
  bool timedOut = false;  // killed for running past its time
};

// Runs the program (a path, such as KALD_BIN_DIR "/kaldinst") with `dir` as its current
// directory; `input` is its standard input.
ProgramRun RunBuiltProgram(const std::string& program, const std::filesystem::path& dir,
                           const std::vector<std::string>& arguments = {},
                           std::string_view input = "");

struct ProgramRunOptions {
  std::vector<std::string> arguments;
  std::string input;
  // "NAME=value" entries added to (or replacing those of) the test's own environment.
  std::vector<std::string> environment;
  // The program is killed (SIGKILL) when it runs longer; zero waits as long as it takes.
  std::chrono::milliseconds timeout{0};
};

// A program started and not yet waited for, so that two can run at once. Its standard output
// and error go to files, so it never blocks on a reader. One never finished is killed when
// this goes away (a failed assertion does not leave it running).
class StartedProgram {
 public:
  StartedProgram() = default;
  ~StartedProgram();
  StartedProgram(StartedProgram&& other) noexcept;
  StartedProgram& operator=(StartedProgram&& other) noexcept;

  pid_t pid() const { return pid_; }

 private:
  friend StartedProgram StartBuiltProgram(const std::string&, const std::filesystem::path&,
                                          const ProgramRunOptions&);
  friend ProgramRun FinishBuiltProgram(StartedProgram& started);

  pid_t pid_ = -1;
  std::unique_ptr<TempDir> files_;
  std::chrono::steady_clock::time_point deadline_;
  bool hasDeadline_ = false;
};

StartedProgram StartBuiltProgram(const std::string& program, const std::filesystem::path& dir,
                                 const ProgramRunOptions& options);
// Waits for the end (or the deadline) and collects the exit code, output and errors.
ProgramRun FinishBuiltProgram(StartedProgram& started);
// Both at once: standard output and standard error captured separately.
ProgramRun RunBuiltProgramWith(const std::string& program, const std::filesystem::path& dir,
                               const ProgramRunOptions& options);

}  // namespace kald::test
