// kaldris: the race's daily run.

#include <iostream>

#include "kaldris/daily_driver.h"
#include "kaldris/help_text.h"
#include "process/program.h"

int main(int argc, char** argv) {
  // Help and version first: nothing may be read or written for them.
  if (auto code = kald::HandleInfoSwitches(argc, argv, kald::kKaldrisInfo, std::cout)) return *code;
  kald::ProgramOptions options;
  options.seedFromClock = true;
  options.runOnFridays = true;
  options.extendFileHandles = true;
  return kald::RunProgram(options, argc, argv,
                          [](kald::Program& program) { kald::RunKaldris(program, std::cin); });
}
