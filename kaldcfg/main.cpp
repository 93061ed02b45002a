// kaldcfg: the full-screen editor of KALDRIS.INI.
//
// Exit codes: 0 after Save, Abort or Escape; 1 when the terminal is smaller than 80x25.

#include <cstdio>

#include "config/settings_loader.h"
#include "editor.h"
#include "toolkit/terminal.h"

int main() {
  int columns = 0;
  int rows = 0;
  {
    kald::toolkit::Terminal terminal;
    if (terminal.Fits()) {
      kald::RunEditor(terminal, std::string(kald::kSettingsFileName));
      return 0;
    }
    columns = terminal.Columns();
    rows = terminal.Rows();
  }
  std::fprintf(stderr, "%s\n", kald::toolkit::TerminalTooSmallMessage(columns, rows).c_str());
  return 1;
}
