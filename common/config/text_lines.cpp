/*
 * Reads a whole file and splits it into lines; on failure the read error is handed back through
 * errno.
 */
#include "config/text_lines.h"

#include <cerrno>

#include "runtime/module_file.h"

namespace kald {

bool ReadTextLines(const std::string& fileName, std::vector<std::string>& lines,
                   std::size_t maxLength, std::size_t maxLines) {
  lines.clear();
  const ModuleFileRead file = ReadModuleFile(fileName);
  if (!file.ok()) {
    errno = file.error;
    return false;
  }
  lines = SplitModuleLines(file.contents, maxLength, maxLines);
  return true;
}

}  // namespace kald
