/*
 * Answers the help and version switches before a program does anything else. The arguments are
 * scanned in order for the first recognized switch, and the matching text is written to the given
 * stream. The argc/argv form drops argv[0] and any null entries, then forwards to the span form. A
 * nullopt result tells the caller to run as usual.
 */
#include "runtime/program_info.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

namespace kald {

namespace {

// Texts of different lengths compare unequal. Letters go through toupper as unsigned char, so
// bytes above 127 never reach it as negative values.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) {
    return std::toupper(static_cast<unsigned char>(x)) ==
           std::toupper(static_cast<unsigned char>(y));
  });
}

InfoSwitch InfoSwitchOf(std::string_view argument) {
  static constexpr std::array<std::string_view, 4> kHelp = {"--help", "-h", "-?", "/?"};
  if (std::ranges::any_of(kHelp, [&](std::string_view s) { return SameIgnoringCase(argument, s); }))
    return InfoSwitch::Help;
  if (SameIgnoringCase(argument, "--version")) return InfoSwitch::Version;
  return InfoSwitch::None;
}

}  // namespace

InfoSwitch FindInfoSwitch(std::span<const std::string_view> arguments) {
  for (std::string_view argument : arguments)
    if (const InfoSwitch found = InfoSwitchOf(argument); found != InfoSwitch::None) return found;
  return InfoSwitch::None;
}

std::optional<int> HandleInfoSwitches(std::span<const std::string_view> arguments,
                                      const ProgramInfo& info, std::ostream& out) {
  switch (FindInfoSwitch(arguments)) {
    case InfoSwitch::None:
      return std::nullopt;
    case InfoSwitch::Help:
      out << info.help << info.helpTail;
      break;
    case InfoSwitch::Version:
      out << info.name << ' ' << ProjectVersion() << '\n';
      break;
  }
  out.flush();
  // A help that never reached the operator (a full disk, a closed pipe) is not a success.
  return out ? 0 : 1;
}

std::optional<int> HandleInfoSwitches(int argc, const char* const* argv, const ProgramInfo& info,
                                      std::ostream& out) {
  std::vector<std::string_view> arguments;
  for (int i = 1; i < argc; ++i)
    if (argv[i] != nullptr) arguments.emplace_back(argv[i]);
  return HandleInfoSwitches(arguments, info, out);
}

}  // namespace kald
