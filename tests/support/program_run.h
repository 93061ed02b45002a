#pragma once

// Running the built programs as an operator would: in a module directory, with arguments and a
// standard input, the output captured through a pipe (so plain lines).

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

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

}  // namespace kald::test
