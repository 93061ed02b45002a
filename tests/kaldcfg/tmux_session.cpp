/*
 * Runs kaldcfg inside a detached tmux session on a socket named by process id and a per-process
 * counter, so tests running together never share a server. The constructor starts one shell
 * command that runs the program with its standard error and exit code sent to files in the working
 * directory, then sleeps so the pane stays. Keys go in through send-keys. The screen comes back
 * through capture-pane -e, with colour sequences stripped, SO/SI alternate-set runs turned into
 * line-drawing characters, each line split into one UTF-8 string per cell, and the result padded
 * or cut to the pane's size. WaitForText and WaitForExit poll every 50 ms until a deadline, and
 * the destructor kills the private server.
 */
#include "tmux_session.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <thread>

#include "support/command_output.h"

namespace kald::test {
namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(50);

// Wraps the text in single quotes for the shell; an embedded quote becomes '\'' (close, escaped
// quote, reopen), so it's becomes 'it'\''s'.
std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

// The characters of a UTF-8 line, one string per character.
std::vector<std::string> SplitCharacters(const std::string& line) {
  std::vector<std::string> cells;
  for (std::size_t i = 0; i < line.size();) {
    unsigned char lead = static_cast<unsigned char>(line[i]);
    std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    cells.push_back(line.substr(i, length));
    i += length;
  }
  return cells;
}

// The VT100 line-drawing set as tmux keeps it: the ASCII letter in the alternate character set.
std::string LineDrawing(char c) {
  switch (c) {
    case 'a':
      return "\u2592";  // the checker board
    case 'q':
      return "\u2500";
    case 'x':
      return "\u2502";
    case 'l':
      return "\u250C";
    case 'k':
      return "\u2510";
    case 'm':
      return "\u2514";
    case 'j':
      return "\u2518";
    case '`':
      return "\u25C6";  // the diamond
    default:
      return std::string(1, c);
  }
}

// A line of capture-pane -e without its colours, with SO ... SI runs of the alternate set as
// their line-drawing characters. A run may go on into the next lines.
std::string PlainLine(const std::string& line, bool& alternate) {
  std::string plain;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    // For ESC [ the loop skips the parameter and intermediate bytes up to the final byte in
    // 0x40..0x7E, and the for loop's ++i steps past that final byte, so ESC[31m leaves nothing.
    if (c == '\x1b' && i + 1 < line.size() && line[i + 1] == '[') {
      i += 2;
      while (i < line.size() && (line[i] < 0x40 || line[i] > 0x7E))
        ++i;
    } else if (c == '\x0e' || c == '\x0f') {
      // SO (0x0E) switches the alternate set on and SI (0x0F) off; alternate is a reference, so a
      // run still open at the end of one line applies to the next.
      alternate = c == '\x0e';
    } else {
      plain += alternate ? LineDrawing(c) : std::string(1, c);
    }
  }
  return plain;
}

TmuxOptions Sized(int columns, int rows) {
  TmuxOptions options;
  options.columns = columns;
  options.rows = rows;
  return options;
}

}  // namespace

TmuxSession::TmuxSession(const std::filesystem::path& directory, int columns, int rows)
    : TmuxSession(directory, Sized(columns, rows)) {}

TmuxSession::TmuxSession(const std::filesystem::path& directory, const TmuxOptions& options)
    : directory_(directory), columns_(options.columns), rows_(options.rows) {
  // The atomic counter gives each session in this process its own socket name, even when sessions
  // are made from several threads.
  static std::atomic<int> counter{0};
  socket_ = "kaldcfg-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
  std::string command = "env";
  for (const std::string& argument : options.environment)
    command += " " + Quoted(argument);
  // The exit code is written only after kaldcfg returns, so WaitForExit can treat the file's
  // appearance as the program's end; sleep 60 keeps the pane open for Capture afterwards.
  command += " " + Quoted(std::string(KALD_BIN_DIR) + "/kaldcfg") + " 2> " +
             Quoted((directory / "stderr").string()) + "; echo $? > " +
             Quoted((directory / "exit-code").string()) +
             "; sleep 60";  // the pane stays to be looked at
  // -c makes the directory the pane's working directory, which is where kaldcfg looks for
  // KALDRIS.INI.
  Tmux("new-session -d -x " + std::to_string(columns_) + " -y " + std::to_string(rows_) + " -c " +
       Quoted(directory.string()) + " " + Quoted(command));
}

TmuxSession::~TmuxSession() {
  // Only the server on this session's own socket is killed; sessions on other sockets are
  // untouched.
  Tmux("kill-server");
}

std::string TmuxSession::Tmux(const std::string& arguments) const {
  // -f /dev/null keeps any user tmux configuration out, -u forces UTF-8, and -L selects the
  // private socket; errors are discarded, so a failed command just yields empty output.
  return CommandOutput("tmux -u -f /dev/null -L " + socket_ + " " + arguments + " 2>/dev/null");
}

void TmuxSession::SendKeys(const std::vector<std::string>& keys) {
  std::string arguments = "send-keys";
  for (const std::string& key : keys)
    arguments += " " + Quoted(key);
  Tmux(arguments);
}

void TmuxSession::SendText(const std::string& text) {
  Tmux("send-keys -l " + Quoted(text));
}

std::vector<std::vector<std::string>> TmuxSession::Capture() const {
  const auto columns = static_cast<std::size_t>(columns_);
  const auto rows = static_cast<std::size_t>(rows_);
  // With -e the alternate character set shows as SO and SI around its letters.
  const std::string text = Tmux("capture-pane -p -e");
  std::vector<std::vector<std::string>> screen;
  bool alternate = false;
  std::size_t start = 0;
  // The condition start <= text.size() also reads a last line with no newline; reading stops after
  // rows lines, and rows never captured are added as blanks below.
  while (screen.size() < rows && start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::vector<std::string> cells =
        SplitCharacters(PlainLine(text.substr(start, end - start), alternate));
    // Short rows are padded with spaces and long ones cut, so every row has exactly columns cells.
    cells.resize(columns, " ");
    screen.push_back(std::move(cells));
    start = end + 1;
  }
  screen.resize(rows, std::vector<std::string>(columns, " "));
  return screen;
}

std::string TmuxSession::TextAt(const std::vector<std::vector<std::string>>& screen, int column,
                                int row, int length) {
  std::string text;
  // A row outside 1..rows gives an empty string; the column loop stops at the first column outside
  // the row, so a span past the right edge returns only the cells inside it.
  if (row < 1 || row > static_cast<int>(screen.size())) return text;
  const auto& cells = screen[static_cast<std::size_t>(row - 1)];
  for (int c = column; c < column + length && c >= 1 && c <= static_cast<int>(cells.size()); ++c) {
    text += cells[static_cast<std::size_t>(c - 1)];
  }
  return text;
}

bool TmuxSession::WaitForText(int column, int row, std::string_view text,
                              std::chrono::milliseconds timeout) {
  // The length counts characters, not bytes, so a three-byte line-drawing character compares as
  // one cell.
  const int length = static_cast<int>(SplitCharacters(std::string(text)).size());
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    if (TextAt(Capture(), column, row, length) == text) return true;
    std::this_thread::sleep_for(kPollInterval);
  }
  return false;
}

int TmuxSession::WaitForExit(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  const auto file = directory_ / "exit-code";
  while (std::chrono::steady_clock::now() < deadline) {
    std::ifstream in(file);
    int code = -1;
    // Until the shell has written the number, the read fails and polling continues; -1 means the
    // deadline passed first.
    if (in >> code) return code;
    std::this_thread::sleep_for(kPollInterval);
  }
  return -1;
}

std::string TmuxSession::PaneFormat(const std::string& format) const {
  std::string value = Tmux("display-message -p " + Quoted(format));
  while (!value.empty() && value.back() == '\n')
    value.pop_back();
  return value;
}

int TmuxSession::ProgramPid() const {
  const std::string shell = PaneFormat("#{pane_pid}");
  // pane_pid is the shell running the command; the first pid in its /proc children list is
  // kaldcfg, and pid stays 0 when the list is empty or cannot be read.
  std::ifstream children("/proc/" + shell + "/task/" + shell + "/children");
  int pid = 0;
  children >> pid;
  return pid;
}

std::string TmuxSession::Dump() const {
  std::string dump;
  for (const auto& row : Capture()) {
    for (const std::string& cell : row)
      dump += cell;
    dump += '\n';
  }
  return dump;
}

}  // namespace kald::test
