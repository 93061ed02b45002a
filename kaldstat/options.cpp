/*
 * Turns kaldstat's arguments into StatOptions in one left-to-right pass, stopping at the first
 * wrong argument with a message for the operator. Each argument must be --json, a file switch or a
 * number switch. A switch's value comes after an '=' or as the next argument.
 */
#include "kaldstat/options.h"

#include <charconv>

namespace kald::stat {

namespace {

// from_chars accepts no '+' sign and no leading whitespace, and the end check rejects trailing
// text, so "10s" and " 10" both fail. For example, "0" is accepted for --wait (0..600) but not for
// --days (1..366).
std::optional<int> WholeNumber(std::string_view text, int low, int high) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size() || value < low || value > high)
    return std::nullopt;
  return value;
}

}  // namespace

ParsedOptions ParseStatOptions(std::span<const std::string_view> arguments) {
  StatOptions options;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    std::string_view name = arguments[i];
    std::optional<std::string_view> inlineValue;
    // Only an argument that starts with "--" is split, at its first '='. So "--days=3" gives the
    // name "--days" and the value "3", while "-x=1" stays whole and is reported as unknown.
    if (const std::size_t equals = name.find('='); name.starts_with("--") && equals != name.npos) {
      inlineValue = name.substr(equals + 1);
      name = name.substr(0, equals);
    }
    // --json takes no value, so "--json=yes" falls through and is reported as an unknown argument.
    if (name == "--json" && !inlineValue) {
      options.json = true;
      continue;
    }
    std::string* file = name == "--bulletin"         ? &options.bulletin
                        : name == "--bulletin-ascii" ? &options.bulletinAscii
                        : name == "--map"            ? &options.map
                        : name == "--html"           ? &options.html
                                                     : nullptr;
    const bool number = name == "--days" || name == "--wait";
    if (file == nullptr && !number)
      return {std::nullopt, "unknown argument '" + std::string(arguments[i]) + "'"};
    std::string_view value;
    if (inlineValue) {
      value = *inlineValue;
    } else if (i + 1 < arguments.size()) {
      // The next argument is taken as the value even when it starts with "--". So "--map --json"
      // names a map file called "--json".
      value = arguments[++i];
    } else {
      return {std::nullopt, std::string(name) + " needs a value"};
    }
    if (file != nullptr) {
      // An empty file name is refused, whether it comes from "--map=" or from an empty next
      // argument.
      if (value.empty()) return {std::nullopt, std::string(name) + " needs a file name"};
      *file = value;
    } else if (name == "--days") {
      const auto days = WholeNumber(value, 1, kMaxDays);
      if (!days) return {std::nullopt, "--days takes a number of days from 1 to 366"};
      options.days = *days;
    } else {
      const auto wait = WholeNumber(value, 0, kMaxWaitSeconds);
      if (!wait) return {std::nullopt, "--wait takes a number of seconds from 0 to 600"};
      options.waitSeconds = *wait;
    }
  }
  return {options, ""};
}

}  // namespace kald::stat
