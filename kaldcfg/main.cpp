// kaldcfg: the full-screen editor of KALDRIS.INI.
//
// Exit codes: 0 after Save, Abort or Escape (and after help or version); 1 when the terminal is
// smaller than 80x25.

#include <cstdio>
#include <iostream>

#include "config/settings_loader.h"
#include "editor.h"
#include "help_text.h"
#include "toolkit/terminal.h"

int main(int argc, char** argv) {
  // Before the terminal is taken over: help must work in a pipe and leave the screen alone.
  if (auto code = kald::HandleInfoSwitches(argc, argv, kald::kKaldcfgInfo, std::cout)) return *code;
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
