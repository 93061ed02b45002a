#pragma once

// kaldris as the operator runs it, in-process: KALDRIS.INI written from settings, the common
// program start-up, the daily run, and the exit code.

#include <filesystem>
#include <string>
#include <vector>

#include "config/module_settings.h"

namespace kald::test {

// A complete KALDRIS.INI for the settings (every key, in file order).
void WriteSettingsFile(const std::filesystem::path& file, const ModuleSettings& settings);

struct ProgramResult {
  int exitCode = 0;
  std::string transcript;  // everything shown, as plain UTF-8 text
};

// Runs kaldris with the module files in moduleDir and the given command-line arguments.
ProgramResult RunKaldrisProgram(const std::filesystem::path& moduleDir,
                                const std::vector<std::string>& arguments = {});

}  // namespace kald::test
