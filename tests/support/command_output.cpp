/*
 * Reads a shell command's standard output through popen in 4096-byte chunks until end of file; a
 * command that cannot start yields an empty string.
 */
#include "support/command_output.h"

#include <array>
#include <cstdio>

namespace kald::test {

std::string CommandOutput(const std::string& command) {
  std::string output;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    std::array<char, 4096> buffer;
    std::size_t read = 0;
    while ((read = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
      output.append(buffer.data(), read);
    pclose(pipe);
  }
  return output;
}

}  // namespace kald::test
