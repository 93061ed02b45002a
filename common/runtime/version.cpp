// The only file that sees the version the build sets, so that a new version rebuilds this file
// alone.

#include "runtime/program_info.h"

#ifndef KALD_VERSION
#error "KALD_VERSION must be set by the build (the project's VERSION)"
#endif

namespace kald {

std::string_view ProjectVersion() {
  return KALD_VERSION;
}

}  // namespace kald
