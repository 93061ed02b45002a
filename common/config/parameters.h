#pragma once

// The command-line parameter reader of the uninstaller and the turn reset: "key:value" pairs
// from the arguments or, for an argument holding "@", from the lines of the file named after it.
// Nothing consults the pairs; an unreadable parameter file ends the program (exit code 0).

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kald {

struct ParameterPair {
  std::string key;    // upper case, without a leading "-" or "/"
  std::string value;  // upper case
};

struct Parameters {
  static constexpr std::size_t kMaxPairs = 20;
  std::vector<ParameterPair> pairs;
  // False when a parameter file could not be opened; its name as given after "@".
  bool fileOpened = true;
  std::string unreadableFile;
  bool ok() const { return fileOpened; }
};

// One "key:value" text split at its first ":".
ParameterPair SplitParameter(std::string_view text);

// Reads the arguments after the program name. A parameter file is only ever opened for reading,
// and only when it is a regular file.
Parameters ReadParameters(std::span<const std::string_view> arguments);
Parameters ReadParameters(int argc, const char* const* argv);

// "Error opening parameter file: {name}."
std::string ParameterFileError(const Parameters& parameters);

}  // namespace kald
