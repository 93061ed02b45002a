// kaldturn: fresh turns and a last-on day of yesterday for the race's players.

#include "config/program.h"
#include "kaldturn/turn_reset.h"

int main(int argc, char** argv) {
  kald::ProgramOptions options;
  options.readParameters = true;
  return kald::RunProgram(options, argc, argv, [](kald::Program& program) {
    program.host.OpenHostFiles();
    kald::ResetRaceTurns(program.console, program.host, program.settings);
  });
}
