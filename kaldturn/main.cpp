// kaldturn: fresh turns and a last-on day of yesterday for the race's players.

#include <iostream>

#include "kaldturn/help_text.h"
#include "kaldturn/turn_reset.h"
#include "process/program.h"

int main(int argc, char** argv) {
  // Help and version first: nothing may be read or written for them.
  if (auto code = kald::HandleInfoSwitches(argc, argv, kald::kKaldturnInfo, std::cout))
    return *code;
  kald::ProgramOptions options;
  options.readParameters = true;
  return kald::RunProgram(options, argc, argv, [](kald::Program& program) {
    program.host().OpenHostFiles();
    kald::ResetRaceTurns(program.console(), program.host(), program.settings());
  });
}
