// kaldinst: places THE KALDRIS into the host universe once.

#include <iostream>

#include "kaldinst/help_text.h"
#include "kaldinst/installer.h"
#include "process/program.h"

int main(int argc, char** argv) {
  // Help and version first: nothing may be read or written for them.
  if (auto code = kald::HandleInfoSwitches(argc, argv, kald::kKaldinstInfo, std::cout))
    return *code;
  kald::ProgramOptions options;
  options.installationBanner = true;
  // The installer starts the log afresh itself, once it is sure to install.
  options.freshLog = false;
  return kald::RunProgram(options, argc, argv,
                          [](kald::Program& program) { kald::RunInstaller(program, std::cin); });
}
