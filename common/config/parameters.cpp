/*
 * Turns arguments into upper-cased key and value pairs: a plain argument is split at once, while
 * an argument holding "@" names a file whose lines are each split the same way. Both paths add
 * through AddPair, which keeps at most kMaxPairs pairs. The first unreadable file stops the
 * reading and records its name for ParameterFileError.
 */
#include "config/parameters.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "config/text_lines.h"
#include "runtime/text.h"

namespace kald {

namespace {

constexpr std::size_t kParameterFileNameLength = 79;
constexpr std::size_t kParameterLineLength = 255;

void AddPair(Parameters& parameters, std::string_view text) {
  // Pairs past the twentieth are dropped without notice, whether they come from arguments or from
  // file lines.
  if (parameters.pairs.size() < Parameters::kMaxPairs)
    parameters.pairs.push_back(SplitParameter(text));
}

// Only a regular file is read: a device or a pipe named on the command line must not hang the
// run or be read without end.
bool ReadParameterFile(const std::string& name, Parameters& parameters) {
  std::error_code error;
  if (name.empty() || !std::filesystem::is_regular_file(name, error)) return false;
  std::vector<std::string> lines;
  if (!ReadTextLines(name, lines, kParameterLineLength, Parameters::kMaxPairs)) return false;
  for (const std::string& line : lines)
    AddPair(parameters, line);
  return true;
}

}  // namespace

ParameterPair SplitParameter(std::string_view text) {
  const auto colon = text.find(':');
  std::string_view key = text.substr(0, colon);
  const std::string_view value =
      colon == std::string_view::npos ? std::string_view{} : text.substr(colon + 1);
  // Only one leading sign is removed: "--x:1" gives the key "-X" and the value "1".
  if (!key.empty() && (key.front() == '-' || key.front() == '/')) key.remove_prefix(1);
  return {UpperCase(key), UpperCase(value)};
}

Parameters ReadParameters(std::span<const std::string_view> arguments) {
  Parameters parameters;
  for (std::string_view argument : arguments) {
    const auto at = argument.find('@');
    if (at == std::string_view::npos) {
      AddPair(parameters, argument);
      continue;
    }
    const std::string name(argument.substr(at + 1, kParameterFileNameLength));
    if (!ReadParameterFile(name, parameters)) {
      parameters.fileOpened = false;
      parameters.unreadableFile = name;
      break;
    }
  }
  return parameters;
}

Parameters ReadParameters(int argc, const char* const* argv) {
  // Skips the program name; an argc of zero or below gives no arguments.
  std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + std::max(argc, 0));
  return ReadParameters(arguments);
}

std::string ParameterFileError(const Parameters& parameters) {
  return "Error opening parameter file: " + parameters.unreadableFile + ".";
}

}  // namespace kald
