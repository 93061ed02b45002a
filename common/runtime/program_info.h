#pragma once

// The switches every program and tool answers before it does anything else: help and version.
// They are looked for among all the arguments, wherever they stand, so that "kaldunin --help"
// can never uninstall and "kaldris /NOIDLE --help" can never play a day.

#include <optional>
#include <ostream>
#include <span>
#include <string_view>

namespace kald {

struct ProgramInfo {
  std::string_view name;           // as the operator types it, e.g. "kaldris"
  std::string_view help;           // the usage text, ending in "\n"
  std::string_view helpTail = {};  // shown after it: a part several programs share
};

// The project's version as set in the build ("2.1.0"); one number for every program.
std::string_view ProjectVersion();

enum class InfoSwitch { None, Help, Version };

// The first of "--help", "-h", "-?", "/?" (Help) and "--version" (Version) among the arguments,
// letters in any case like the programs' other switches.
InfoSwitch FindInfoSwitch(std::span<const std::string_view> arguments);

// Writes the help text or "NAME VERSION" when a switch is present and returns the exit code (0,
// or 1 when the text could not be written); nullopt when the program should run as usual.
std::optional<int> HandleInfoSwitches(std::span<const std::string_view> arguments,
                                      const ProgramInfo& info, std::ostream& out);
// The same for main's arguments (the program name in argv[0] is skipped).
std::optional<int> HandleInfoSwitches(int argc, const char* const* argv, const ProgramInfo& info,
                                      std::ostream& out);

}  // namespace kald
