/*
 * Reports a module file that could not be read or written through the console's failure output,
 * then ends the run by throwing FatalExit.
 */
#include "config/module_file_failure.h"

#include <cstring>

#include "console/colours.h"
#include "console/console.h"
#include "hoststore/host_store.h"
#include "runtime/fatal_exit.h"
#include "runtime/text.h"

namespace kald {

void StopOnModuleFile(Console& console, std::string_view action, std::string_view fileName,
                      int error, const std::vector<std::string>& consequences) {
  console.ShowFailure(Red() + Mark() + " Error " + std::string(action) + " " + LightRed() +
                      std::string(fileName) + Red() + ": " + std::strerror(error) + ".");
  // Each consequence gets its own marked line, in the order given; an empty list leaves only the
  // error and the closing line.
  for (const std::string& line : consequences)
    console.ShowFailure(Red() + Mark() + " " + line);
  console.ShowFailure(Red() + "Unable to continue...");
  throw FatalExit{exitcode::kModuleFile};
}

}  // namespace kald
