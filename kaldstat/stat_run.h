#pragma once

// kaldstat's whole run: settings, the shared lock for as long as the files are read, then the
// outputs asked for. Exit codes: 0 done, 1 the universe could not be read, 3 an output file
// could not be written (or the map not drawn), 64 a wrong command line, 75 a writing program
// held the universe for longer than the wait.

#include <iosfwd>
#include <span>
#include <string>
#include <string_view>

namespace kald::stat {

namespace statexit {
inline constexpr int kDone = 0;
inline constexpr int kUnreadable = 1;
inline constexpr int kOutputFailed = 3;
inline constexpr int kUsage = 64;
inline constexpr int kRunInProgress = 75;
}  // namespace statexit

struct StatContext {
  std::ostream& out;
  std::ostream& err;
  bool terminal = false;  // standard output is a terminal: colours
  std::string moduleDir;  // empty: the current directory
};

int RunKaldstat(std::span<const std::string_view> arguments, const StatContext& context);

}  // namespace kald::stat
