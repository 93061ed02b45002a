// kaldunin: removes THE KALDRIS from the host universe and gives the universe its former state.

#include "config/program.h"
#include "kaldunin/uninstaller.h"

int main(int argc, char** argv) {
  kald::ProgramOptions options;
  options.installationBanner = true;
  options.readParameters = true;
  return kald::RunProgram(options, argc, argv,
                          [](kald::Program& program) { kald::RunUninstaller(program); });
}
