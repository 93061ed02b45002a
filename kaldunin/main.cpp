// kaldunin: removes THE KALDRIS from the host universe and gives the universe its former state.

#include <iostream>

#include "kaldunin/help_text.h"
#include "kaldunin/uninstaller.h"
#include "process/program.h"

int main(int argc, char** argv) {
  // Help and version first: nothing may be read or written for them.
  if (auto code = kald::HandleInfoSwitches(argc, argv, kald::kKalduninInfo, std::cout))
    return *code;
  kald::ProgramOptions options;
  options.installationBanner = true;
  options.readParameters = true;
  return kald::RunProgram(options, argc, argv,
                          [](kald::Program& program) { kald::RunUninstaller(program); });
}
