#pragma once

// kaldstat's command line: what to show and which files to write.

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kald::stat {

inline constexpr int kDefaultDays = 1;
inline constexpr int kMaxDays = 366;
inline constexpr int kDefaultWaitSeconds = 10;
inline constexpr int kMaxWaitSeconds = 600;

struct StatOptions {
  bool json = false;
  int days = kDefaultDays;                // journal days shown, today included
  int waitSeconds = kDefaultWaitSeconds;  // how long a writing program's lock is waited for
  std::string bulletin;                   // --bulletin FILE (code page 437 with colours)
  std::string bulletinAscii;              // --bulletin-ascii FILE (7-bit text)
  std::string map;                        // --map FILE.svg
  std::string html;                       // --html DIR
  // The status table goes to standard output unless another output was asked for.
  bool StatusTable() const {
    return !json && bulletin.empty() && bulletinAscii.empty() && map.empty() && html.empty();
  }
};

struct ParsedOptions {
  std::optional<StatOptions> options;  // nullopt: the command line is wrong
  std::string error;                   // why, for the operator
};

// "--switch VALUE" and "--switch=VALUE" both work; a switch given twice keeps the last value.
ParsedOptions ParseStatOptions(std::span<const std::string_view> arguments);

}  // namespace kald::stat
