#pragma once

// kaldris as the operator runs it, in-process: the common program start-up, the daily run, and
// the exit code. Tests write KALDRIS.INI with support/settings_file.h first.

#include <filesystem>
#include <string>
#include <vector>

namespace kald::test {

struct ProgramResult {
  int exitCode = 0;
  std::string transcript;  // everything shown, as plain UTF-8 text
};

// Runs kaldris with the module files in moduleDir and the given command-line arguments.
ProgramResult RunKaldrisProgram(const std::filesystem::path& moduleDir,
                                const std::vector<std::string>& arguments = {});

}  // namespace kald::test
