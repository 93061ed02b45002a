// TerminalRefusal on its own: <term.h> defines capability names such as "columns" and "lines" as
// macros, which must not reach the rest of the toolkit.

#include "toolkit/terminal.h"
// After the toolkit's declarations, which use some of those names.
#include <term.h>
#include <unistd.h>

#include <cstdlib>

namespace kald::toolkit {

std::optional<std::string> TerminalRefusal() {
  const std::string notATerminal =
      " is not a terminal; kaldcfg is a full-screen editor and needs one (kaldcfg --defaults "
      "writes KALDRIS.INI without one).";
  if (!isatty(STDIN_FILENO)) return "kaldcfg: standard input" + notATerminal;
  if (!isatty(STDOUT_FILENO)) return "kaldcfg: standard output" + notATerminal;

  const char* type = std::getenv("TERM");
  if (type == nullptr || *type == '\0') {
    return std::string(
        "kaldcfg: TERM is not set, so the terminal's type is unknown; set TERM to it and start "
        "kaldcfg again.");
  }
  const std::string named = "kaldcfg: the terminal type \"" + std::string(type) + "\" (TERM) ";
  const std::string retry = "; set TERM to the terminal's type and start kaldcfg again.";
  // Looked up apart from ncurses' screen, which would write to the terminal at once.
  int error = 0;
  if (setupterm(type, STDOUT_FILENO, &error) != OK) {
    if (error == -1) return "kaldcfg: no terminal database was found to look up TERM" + retry;
    if (error == 1) return named + "is a hard-copy terminal" + retry;
    return named + "is unknown here" + retry;
  }
  const char* cursorAddress = tigetstr("cup");
  const bool placesCursor =
      cursorAddress != nullptr && cursorAddress != reinterpret_cast<char*>(-1);
  del_curterm(cur_term);
  if (!placesCursor) return named + "cannot place the cursor" + retry;
  return std::nullopt;
}

}  // namespace kald::toolkit
