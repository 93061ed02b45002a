/*
 * Runs kaldris in-process through the common program start-up, with plain console output captured
 * into a string and an empty answer stream. It returns the exit code and the transcript.
 */
#include "program_run.h"

#include <sstream>
#include <string_view>

#include "kaldris/daily_driver.h"
#include "process/program.h"

namespace kald::test {

ProgramResult RunKaldrisProgram(const std::filesystem::path& moduleDir,
                                const std::vector<std::string>& arguments) {
  ProgramOptions options;
  options.seedFromClock = true;
  options.runOnFridays = true;
  options.output = Console::Output::Plain;
  std::ostringstream out;
  options.out = &out;
  options.moduleDir = moduleDir.string();
  // The views point into `arguments`, which outlives the RunProgram call.
  std::vector<std::string_view> views(arguments.begin(), arguments.end());
  std::istringstream answers;
  ProgramResult result;
  result.exitCode =
      RunProgram(options, views, [&](Program& program) { RunKaldris(program, answers); });
  result.transcript = out.str();
  return result;
}

}  // namespace kald::test
