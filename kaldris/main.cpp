// kaldris: the race's daily run.

#include <iostream>

#include "config/program.h"
#include "kaldris/daily_driver.h"

int main(int argc, char** argv) {
  kald::ProgramOptions options;
  options.seedFromClock = true;
  options.runOnFridays = true;
  options.extendFileHandles = true;
  return kald::RunProgram(options, argc, argv,
                          [](kald::Program& program) { kald::RunKaldris(program, std::cin); });
}
