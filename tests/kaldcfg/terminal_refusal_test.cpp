// kaldcfg where its screen cannot work: standard input or output not a terminal, TERM unset, or
// a type the terminal database lacks or that cannot place the cursor. Each is refused with one
// line on standard error and exit code 1 before a single byte reaches the terminal. The
// program runs on a pseudo-terminal of its own, so every byte it writes there is seen.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/temp_dir.h"

extern char** environ;

namespace kald {
namespace {

using test::ReadFileBytes;
using test::TempDir;

struct PtyRun {
  int code = -1;         // -1 when it did not end by itself in time
  std::string terminal;  // everything written to the pseudo-terminal
  std::string output;    // standard output when it is a pipe
  std::string errors;
};

struct PtyRunOptions {
  std::optional<std::string> term;  // TERM; none unsets it
  bool inputIsTerminal = true;      // else /dev/null
  bool outputIsTerminal = true;     // else a pipe
  std::string keys;                 // typed once the program has written to the terminal
};

PtyRun RunKaldcfgOnPty(const TempDir& dir, const PtyRunOptions& options) {
  // Everything the child needs is ready before the fork.
  const std::string program = std::string(KALD_BIN_DIR) + "/kaldcfg";
  const std::string errorFile = (dir / "stderr").string();
  std::vector<std::string> variables;
  for (char** variable = environ; *variable != nullptr; ++variable) {
    const std::string_view entry(*variable);
    if (!entry.starts_with("TERM=") && !entry.starts_with("ESCDELAY=") &&
        !entry.starts_with("LANG=") && !entry.starts_with("LC_ALL="))
      variables.emplace_back(entry);
  }
  variables.push_back("LANG=C.UTF-8");
  variables.push_back("LC_ALL=C.UTF-8");
  if (options.term) variables.push_back("TERM=" + *options.term);
  std::vector<char*> environment;
  for (std::string& variable : variables)
    environment.push_back(variable.data());
  environment.push_back(nullptr);
  char* const arguments[] = {const_cast<char*>(program.c_str()), nullptr};

  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  int outputPipe[2] = {-1, -1};
  if (!options.outputIsTerminal && pipe(outputPipe) != 0) return {};
  int master = -1;
  const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  if (pid < 0) return {};
  if (pid == 0) {
    const int errors = open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (errors < 0 || dup2(errors, STDERR_FILENO) < 0 || chdir(dir.str().c_str()) != 0) _exit(126);
    if (!options.inputIsTerminal) {
      const int input = open("/dev/null", O_RDONLY);
      if (input < 0 || dup2(input, STDIN_FILENO) < 0) _exit(126);
    }
    if (!options.outputIsTerminal && dup2(outputPipe[1], STDOUT_FILENO) < 0) _exit(126);
    execve(program.c_str(), arguments, environment.data());
    _exit(127);
  }

  if (!options.outputIsTerminal) close(outputPipe[1]);
  PtyRun run;
  bool typed = options.keys.empty();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  for (;;) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      break;
    }
    pollfd wait{master, POLLIN, 0};
    if (poll(&wait, 1, 100) <= 0) continue;
    char buffer[4096];
    const ssize_t got = read(master, buffer, sizeof buffer);
    if (got <= 0) break;  // EIO: the program and its terminal are gone
    run.terminal.append(buffer, static_cast<std::size_t>(got));
    if (!typed) {
      typed = write(master, options.keys.data(), options.keys.size()) ==
              static_cast<ssize_t>(options.keys.size());
    }
  }
  int status = 0;
  waitpid(pid, &status, 0);
  close(master);
  if (WIFEXITED(status) && std::chrono::steady_clock::now() <= deadline)
    run.code = WEXITSTATUS(status);
  if (!options.outputIsTerminal) {
    char buffer[4096];
    ssize_t got = 0;
    while ((got = read(outputPipe[0], buffer, sizeof buffer)) > 0)
      run.output.append(buffer, static_cast<std::size_t>(got));
    close(outputPipe[0]);
  }
  run.errors = ReadFileBytes(errorFile);
  return run;
}

TEST(KaldcfgTerminal, RefusedWithOneLineAndNothingOnTheTerminal) {
  struct Case {
    const char* name;
    PtyRunOptions options;
    std::string_view message;
  };
  const std::vector<Case> cases = {
      {"output in a pipe", {"xterm", true, false, ""}, "standard output is not a terminal"},
      {"input from /dev/null", {"xterm", false, true, ""}, "standard input is not a terminal"},
      {"TERM unset", {std::nullopt, true, true, ""}, "TERM is not set"},
      {"TERM empty", {"", true, true, ""}, "TERM is not set"},
      {"unknown type",
       {"nonexistent-term", true, true, ""},
       "the terminal type \"nonexistent-term\" (TERM) is unknown here"},
      {"no cursor addressing", {"dumb", true, true, ""}, "\"dumb\" (TERM) cannot place the cursor"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const PtyRun run = RunKaldcfgOnPty(dir, c.options);
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.terminal, "");
    EXPECT_EQ(run.output, "");
    EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
    EXPECT_TRUE(run.errors.starts_with("kaldcfg")) << run.errors;
    EXPECT_EQ(run.errors.find('\n'), run.errors.size() - 1) << run.errors;  // one line
    EXPECT_EQ(ReadFileBytes(dir / "KALDRIS.INI"), "");
  }
}

// The same run on a terminal it can drive: the editor starts, and the keys (one closing the
// notice about the missing file, then Escape) end it. Shows the runs above would have seen a
// screen had there been one.
TEST(KaldcfgTerminal, AKnownTerminalGetsTheEditor) {
  TempDir dir;
  const PtyRun run = RunKaldcfgOnPty(dir, {"xterm", true, true, "x\x1b"});
  EXPECT_EQ(run.code, 0) << run.errors;
  EXPECT_NE(run.terminal.find("THE KALDRIS CONFIGURATION UTILITY"), std::string::npos);
  EXPECT_EQ(run.errors, "");
}

}  // namespace
}  // namespace kald
