// The batch programs on a terminal larger than their 80x25 screen: the clear at start-up takes
// the whole terminal, so nothing of what stood there before remains beside or below the screen.
// Run in a detached tmux pane of 120x40 filled with old text beforehand.

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "support/command_output.h"
#include "support/host_fixture.h"
#include "support/temp_dir.h"

namespace kald {
namespace {

namespace fs = std::filesystem;

std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text)
    quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// A shell command in a detached tmux pane on a private server, ended with the test.
class Pane {
 public:
  Pane(int columns, int rows, const fs::path& directory, const std::string& command) {
    static std::atomic<int> counter{0};
    socket_ = "kald-clear-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
    Tmux("new-session -d -x " + std::to_string(columns) + " -y " + std::to_string(rows) + " -c " +
         Quoted(directory.string()) + " " + Quoted(command));
  }
  ~Pane() { Tmux("kill-server"); }
  Pane(const Pane&) = delete;
  Pane& operator=(const Pane&) = delete;

  std::string Capture() const { return Tmux("capture-pane -p"); }

 private:
  std::string Tmux(const std::string& arguments) const {
    return test::CommandOutput("tmux -u -f /dev/null -L " + socket_ + " " + arguments +
                               " 2>/dev/null");
  }

  std::string socket_;
};

// The exit code the pane's command wrote, or -1 after the timeout.
int WaitForExitCode(const fs::path& file) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < deadline) {
    std::ifstream in(file);
    int code = -1;
    if (in >> code) return code;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return -1;
}

TEST(BatchProgramsOnALargeTerminal, TheStartUpClearLeavesNothingOfTheOldText) {
  constexpr int kColumns = 120;
  constexpr int kRows = 40;
  struct Case {
    std::string command;
    bool clears;
  };
  const Case cases[] = {
      {Quoted(std::string(KALD_BIN_DIR) + "/kaldturn"), true},
      // Only the start-up and a look for a journal to roll back.
      {Quoted(std::string(KALD_BIN_DIR) + "/kaldris") + " /ROLLBACK", true},
      {"true", false},  // the old text is there to be cleared
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    test::HostFixture host;
    test::TempDir module;
    test::WriteFileBytes(module / "KALDRIS.INI", "\r\n[GLOBAL]\r\nPathToTW=" + host.Dir() + "\r\n");
    const std::string oldText(kColumns * kRows, '@');
    Pane pane(kColumns, kRows, module.path(),
              "printf %s " + Quoted(oldText) + "; " + c.command +
                  " 2>/dev/null; echo $? > exit-code; sleep 60");
    ASSERT_EQ(WaitForExitCode(module / "exit-code"), 0);
    const std::string screen = pane.Capture();
    EXPECT_EQ(screen.find('@') == std::string::npos, c.clears) << screen;
    if (c.clears) {
      EXPECT_NE(screen.find("THE KALDRIS  v2.0."), std::string::npos) << screen;
    }
  }
}

}  // namespace
}  // namespace kald
