#pragma once

// The real kaldcfg in a detached tmux pane (80x25 unless told otherwise) on a private server:
// keys sent with send-keys, the screen read back with capture-pane.

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kald::test {

struct TmuxOptions {
  int columns = 80;
  int rows = 25;
  // env(1) arguments before kaldcfg: "NAME=value", or "-u" and "NAME" to unset one. The
  // tester's own ESCDELAY never reaches it.
  std::vector<std::string> environment = {"-u", "ESCDELAY", "LANG=C.UTF-8", "LC_ALL=C.UTF-8"};
};

class TmuxSession {
 public:
  // Starts kaldcfg in `directory` (its working directory, where KALDRIS.INI lies) in a pane of
  // the given size; its standard error goes to the file "stderr" there.
  explicit TmuxSession(const std::filesystem::path& directory, int columns = 80, int rows = 25);
  TmuxSession(const std::filesystem::path& directory, const TmuxOptions& options);
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // tmux key names or literal text, e.g. "Down", "Enter", "F2", "Escape", "Space", "123".
  void SendKeys(const std::vector<std::string>& keys);
  // Characters as they are, never taken for key names.
  void SendText(const std::string& text);

  // The screen: a row of cells for each row of the pane, each cell its character in UTF-8;
  // line-drawing characters of the terminal's alternate set as their UTF-8 forms.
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
  int columns_;
  int rows_;
};

}  // namespace kald::test
