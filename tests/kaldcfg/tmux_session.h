#pragma once

// The real kaldcfg in a detached tmux pane of 80x25 on a private server: keys sent with
// send-keys, the screen read back with capture-pane.

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kald::test {

class TmuxSession {
 public:
  // Starts kaldcfg in `directory` (its working directory, where KALDRIS.INI lies) in a pane of
  // the given size; its standard error goes to the file "stderr" there.
  explicit TmuxSession(const std::filesystem::path& directory, int columns = 80, int rows = 25);
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // tmux key names or literal text, e.g. "Down", "Enter", "F2", "Escape", "Space", "123".
  void SendKeys(const std::vector<std::string>& keys);

  // The screen: 25 rows of 80 cells, each cell its character in UTF-8.
  std::vector<std::vector<std::string>> Capture() const;
  // `length` cells from a screen column and row (1-based), joined.
  static std::string TextAt(const std::vector<std::vector<std::string>>& screen, int column,
                            int row, int length);

  // Polls the screen until `text` stands at the column and row; false after the timeout.
  bool WaitForText(int column, int row, std::string_view text,
                   std::chrono::milliseconds timeout = std::chrono::seconds(20));
  // Polls until the program has ended; its exit code, or -1 after the timeout.
  int WaitForExit(std::chrono::milliseconds timeout = std::chrono::seconds(20));

  // A tmux format of the pane, e.g. "#{alternate_on}".
  std::string PaneFormat(const std::string& format) const;
  // The process id of kaldcfg (the child of the pane's shell); 0 when there is none.
  int ProgramPid() const;

  // The screen as text, for failure messages.
  std::string Dump() const;

 private:
  std::string Tmux(const std::string& arguments) const;
  std::string socket_;
  std::filesystem::path directory_;
};

}  // namespace kald::test
