#pragma once

// The end of a run on a module file that could not be written or read whole: a report naming
// the file and the error, on the screen, in the log and on standard error, then exit code 3.

#include <string>
#include <string_view>
#include <vector>

namespace kald {

class Console;

// "» Error {action} {file}: {error text}.", the consequence lines, "Unable to continue...".
[[noreturn]] void StopOnModuleFile(Console& console, std::string_view action,
                                   std::string_view fileName, int error,
                                   const std::vector<std::string>& consequences);

}  // namespace kald
