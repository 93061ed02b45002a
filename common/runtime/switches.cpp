/*
 * Turns the arguments into CommandLineSwitches. Only arguments that start with "/" or "-" are
 * looked at; the rest of each is upper-cased through UpperCase, and unknown names are skipped.
 */
#include "runtime/switches.h"

#include <charconv>
#include <string>

#include "runtime/text.h"

namespace kald {

CommandLineSwitches ReadCommandLineSwitches(std::span<const std::string_view> arguments) {
  static constexpr std::string_view kSeed = "SEED:";
  CommandLineSwitches switches;
  for (std::string_view argument : arguments) {
    if (argument.empty() || (argument.front() != '/' && argument.front() != '-')) continue;
    const std::string name = UpperCase(argument.substr(1));
    if (name == "SYNC") {
      switches.sync = true;
    } else if (name == "ROLLBACK") {
      switches.rollbackOnly = true;
    } else if (name.starts_with(kSeed)) {
      // The digits come from the upper-cased text, so "/seed:42" and "-SEED:42" both give 42. A
      // signed or overflowing number is rejected, and when SEED appears more than once the last
      // valid one wins.
      const std::string_view digits = std::string_view(name).substr(kSeed.size());
      std::uint64_t seed = 0;
      const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), seed);
      // Only a whole unsigned number is a seed; anything else leaves the run seeded by the clock.
      if (!digits.empty() && error == std::errc() && end == digits.data() + digits.size())
        switches.seed = seed;
    }
  }
  return switches;
}

}  // namespace kald
