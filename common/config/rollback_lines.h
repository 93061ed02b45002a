#pragma once

// The progress lines that tell the operator what a rollback did.

#include <string>
#include <vector>

#include "runtime/rollback_journal.h"

namespace kald {

struct RollbackLine {
  std::string text;
  bool failure = false;  // also a line of the failure report (standard error)
};

// A failed run's own rollback.
std::vector<RollbackLine> FailedRunRollbackLines(const RollbackReport& report);
// The rollback of a journal left by a run that died, at the start of the next program.
std::vector<RollbackLine> DeadRunRollbackLines(const RollbackReport& report);

}  // namespace kald
