// kaldstat: the race at a glance, read-only: a status table, JSON, BBS bulletins, a map of race
// space and a web page.

#include <unistd.h>

#include <iostream>
#include <string_view>
#include <vector>

#include "kaldstat/help_text.h"
#include "kaldstat/stat_run.h"

int main(int argc, char** argv) {
  // Help and version first: nothing may be read or written for them.
  if (auto code = kald::HandleInfoSwitches(argc, argv, kald::kKaldstatInfo, std::cout))
    return *code;
  const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  const kald::stat::StatContext context{std::cout, std::cerr, ::isatty(STDOUT_FILENO) == 1, ""};
  return kald::stat::RunKaldstat(arguments, context);
}
