#pragma once

// Running the built programs as an operator would: in a module directory, with arguments and a
// standard input, the output captured through a pipe (so plain lines). And a complete
// KALDRIS.INI written from a settings record.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "config/module_settings.h"

namespace kald::test {

struct ProgramRun {
  int code = -1;  // exit code; -1 when the program did not end normally
  std::string output;
};

// Runs the program (a path, such as KALD_BIN_DIR "/kaldinst") with `dir` as its current
// directory; `input` is its standard input.
ProgramRun RunBuiltProgram(const std::string& program, const std::filesystem::path& dir,
                           const std::vector<std::string>& arguments = {},
                           std::string_view input = "");

// Every key of the settings table with the record's values, sections in file order, CR LF.
void WriteSettingsFile(const std::filesystem::path& file, const ModuleSettings& settings);

}  // namespace kald::test
