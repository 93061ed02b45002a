// kaldcfg: the full-screen editor of KALDRIS.INI; kaldcfg --defaults writes the file with the
// editor's starting values without a screen.
//
// Exit codes: 0 after Save, Abort or Escape (and after help, version and a written --defaults);
// 1 when the editor cannot run here (standard input or output not a terminal, TERM unset or
// unknown, a terminal smaller than 80x25) and when --defaults finds the name taken or cannot
// write the file. Every refusal is one line on standard error, with nothing on standard output.

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "config/settings_loader.h"
#include "editor.h"
#include "help_text.h"
#include "runtime/text.h"
#include "settings_file.h"
#include "toolkit/terminal.h"

namespace {

bool HasDefaultsSwitch(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (kald::UpperCase(argv[i]) == "--DEFAULTS") return true;
  }
  return false;
}

int WriteDefaults() {
  const std::string file(kald::kSettingsFileName);
  const kald::StartingFileOutcome outcome = kald::WriteStartingSettings(file);
  switch (outcome.kind) {
    case kald::StartingFileOutcome::Kind::Written:
      std::printf(
          "%s written with every key at its starting value; set PathToTW to the host game's "
          "data directory.\n",
          file.c_str());
      return 0;
    case kald::StartingFileOutcome::Kind::NameTaken:
      std::fprintf(stderr,
                   "kaldcfg: %s already exists here; --defaults never replaces it (move it "
                   "away first, or edit it with kaldcfg).\n",
                   file.c_str());
      return 1;
    case kald::StartingFileOutcome::Kind::WriteFailed:
      break;
  }
  if (outcome.error != 0) {
    std::fprintf(stderr, "kaldcfg: %s could not be written here: %s.\n", file.c_str(),
                 std::strerror(outcome.error));
  } else {
    std::fprintf(stderr, "kaldcfg: %s could not be written here.\n", file.c_str());
  }
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  // Before the terminal is taken over: help must work in a pipe and leave the screen alone.
  if (auto code = kald::HandleInfoSwitches(argc, argv, kald::kKaldcfgInfo, std::cout)) return *code;
  if (HasDefaultsSwitch(argc, argv)) return WriteDefaults();
  int columns = 0;
  int rows = 0;
  {
    kald::toolkit::Terminal terminal;
    if (!terminal.Started()) {
      std::fprintf(stderr, "%s\n", terminal.Refusal().c_str());
      return 1;
    }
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
