#pragma once

// What a shell command prints on standard output (tmux and other tools the tests drive).

#include <string>

namespace kald::test {

// Runs the command through the shell; its standard output, empty when it could not start.
std::string CommandOutput(const std::string& command);

}  // namespace kald::test
