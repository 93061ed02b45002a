/*
 * Starts the built programs as forked children and collects their exit status and output.
 * RunBuiltProgram feeds standard input from a temporary file, reads standard output from a pipe
 * until it closes, then waits for the child. StartBuiltProgram instead sends output and errors to
 * files in a TempDir owned by the returned StartedProgram, and builds the environment from the
 * test's own plus the given changes. FinishBuiltProgram waits for the child, kills it at the
 * deadline, and reads those files. A StartedProgram that is never finished kills and reaps its
 * child when it is destroyed or assigned over.
 */
#include "support/program_run.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <thread>
#include <utility>
#include "support/temp_dir.h"

extern char** environ;

namespace kald::test {

namespace {

// Runs only in the forked child. Exit code 127 reports a failed chdir or execv, since nothing
// after a successful execv runs. The child keeps the parent's environment.
[[noreturn]] void ExecInChild(const std::string& program, const std::filesystem::path& dir,
                              const std::vector<std::string>& arguments, int inputFd,
                              int outputFd) {
  dup2(inputFd, STDIN_FILENO);
  dup2(outputFd, STDOUT_FILENO);
  if (chdir(dir.c_str()) != 0) _exit(127);
  std::vector<char*> argv = {const_cast<char*>(program.c_str())};
  for (const std::string& a : arguments)
    argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  execv(program.c_str(), argv.data());
  _exit(127);
}

// The test's environment with the given entries added or replaced; of two changes to one
// variable the later wins.
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& changes) {
  // An entry without '=' takes its whole text as its name.
  auto nameOf = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
  // Asks whether any change from index `from` onward sets the same name. With A=1 in environ and
  // changes {A=2, A=3}, A=1 and A=2 are dropped and only A=3 is kept.
  auto changedAfter = [&](std::size_t from, const std::string& entry) {
    return std::any_of(changes.begin() + static_cast<std::ptrdiff_t>(from), changes.end(),
                       [&](const std::string& c) { return nameOf(c) == nameOf(entry); });
  };
  std::vector<std::string> entries;
  for (char** e = environ; *e != nullptr; ++e)
    if (!changedAfter(0, *e)) entries.push_back(*e);
  for (std::size_t i = 0; i < changes.size(); ++i)
    if (!changedAfter(i + 1, changes[i])) entries.push_back(changes[i]);
  return entries;
}

// The guard skips -1 (never started or moved from) and 0, which would signal the whole process
// group. The waitpid after SIGKILL reaps the child.
void KillAndReap(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
}

}  // namespace

ProgramRun RunBuiltProgram(const std::string& program, const std::filesystem::path& dir,
                           const std::vector<std::string>& arguments, std::string_view input) {
  // The input goes through a file, so a program that reads less than all of it never blocks.
  TempDir inputDir;
  WriteFileBytes(inputDir / "input", std::string(input));
  const int inputFd = open((inputDir / "input").c_str(), O_RDONLY);
  int pipeEnds[2];
  // A failed open or pipe returns a default run: code -1 and no output.
  if (inputFd < 0 || pipe(pipeEnds) != 0) return {};
  const pid_t child = fork();
  if (child == 0) ExecInChild(program, dir, arguments, inputFd, pipeEnds[1]);
  close(inputFd);
  // The parent must close its write end, or read would never see end of file after the child
  // exits.
  close(pipeEnds[1]);
  ProgramRun run;
  char buffer[4096];
  for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
    run.output.append(buffer, static_cast<std::size_t>(n));
  close(pipeEnds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  // A program ended by a signal gets code -1.
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

StartedProgram::~StartedProgram() {
  KillAndReap(pid_);
}

// The moved-from object is left with pid -1, so its destructor kills nothing.
StartedProgram::StartedProgram(StartedProgram&& other) noexcept
    : pid_(std::exchange(other.pid_, -1)),
      files_(std::move(other.files_)),
      deadline_(other.deadline_),
      hasDeadline_(other.hasDeadline_) {}

StartedProgram& StartedProgram::operator=(StartedProgram&& other) noexcept {
  if (this != &other) {
    // A program this object still holds is killed before it takes the other's.
    KillAndReap(pid_);
    pid_ = std::exchange(other.pid_, -1);
    files_ = std::move(other.files_);
    deadline_ = other.deadline_;
    hasDeadline_ = other.hasDeadline_;
  }
  return *this;
}

StartedProgram StartBuiltProgram(const std::string& program, const std::filesystem::path& dir,
                                 const ProgramRunOptions& options) {
  StartedProgram started;
  // The TempDir sits behind a unique_ptr so it moves with the StartedProgram and outlives the run,
  // keeping the output files readable for FinishBuiltProgram.
  started.files_ = std::make_unique<TempDir>();
  const TempDir& files = *started.files_;
  WriteFileBytes(files / "input", options.input);
  // Close-on-exec, so that a second program started meanwhile does not hold them too.
  const int inputFd = open((files / "input").c_str(), O_RDONLY | O_CLOEXEC);
  const int outputFd = open((files / "output").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  const int errorFd = open((files / "errors").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);

  std::vector<std::string> argvText = {program};
  argvText.insert(argvText.end(), options.arguments.begin(), options.arguments.end());
  const std::vector<std::string> envText = ChildEnvironment(options.environment);
  std::vector<char*> argv;
  for (const std::string& a : argvText)
    argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (const std::string& e : envText)
    envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);

  // If any file failed to open, no child is started and pid stays -1. FinishBuiltProgram then
  // returns a default run.
  if (inputFd >= 0 && outputFd >= 0 && errorFd >= 0) {
    started.pid_ = fork();
    if (started.pid_ == 0) {
      dup2(inputFd, STDIN_FILENO);
      dup2(outputFd, STDOUT_FILENO);
      dup2(errorFd, STDERR_FILENO);
      if (chdir(dir.c_str()) != 0) _exit(127);
      execve(program.c_str(), argv.data(), envp.data());
      _exit(127);
    }
  }
  // The parent closes its copies. The child's descriptors duplicated by dup2 do not carry
  // close-on-exec, so they survive execve.
  for (int fd : {inputFd, outputFd, errorFd})
    if (fd >= 0) close(fd);
  // A zero or negative timeout sets no deadline, so FinishBuiltProgram waits without limit.
  if (options.timeout.count() > 0) {
    started.deadline_ = std::chrono::steady_clock::now() + options.timeout;
    started.hasDeadline_ = true;
  }
  return started;
}

ProgramRun FinishBuiltProgram(StartedProgram& started) {
  ProgramRun run;
  if (started.pid_ <= 0) return run;
  int status = 0;
  if (!started.hasDeadline_) {
    waitpid(started.pid_, &status, 0);
  } else {
    // Polled with a growing pause: most runs end within milliseconds.
    auto pause = std::chrono::microseconds(100);
    while (waitpid(started.pid_, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() >= started.deadline_) {
        // The blocking waitpid after SIGKILL reaps the child, so status records the kill and
        // signal reports SIGKILL.
        kill(started.pid_, SIGKILL);
        waitpid(started.pid_, &status, 0);
        run.timedOut = true;
        break;
      }
      std::this_thread::sleep_for(pause);
      // The pause doubles from 100 microseconds: 100, 200, 400 and on to 3200, then stays at 5000.
      pause = std::min(pause * 2, std::chrono::microseconds(5000));
    }
  }
  // Clearing pid keeps the destructor from signalling a reaped process id that the system may
  // since have reused.
  started.pid_ = -1;
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  run.output = ReadFileBytes(*started.files_ / "output");
  run.errors = ReadFileBytes(*started.files_ / "errors");
  return run;
}

ProgramRun RunBuiltProgramWith(const std::string& program, const std::filesystem::path& dir,
                               const ProgramRunOptions& options) {
  StartedProgram started = StartBuiltProgram(program, dir, options);
  return FinishBuiltProgram(started);
}

}  // namespace kald::test
