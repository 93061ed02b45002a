#pragma once

// A fatal end of a program: thrown where a file failure must stop the run with its exit code,
// caught in each program's main so that destructors run and the log still gets its footer.

namespace kald {

struct FatalExit {
  int code;
};

}  // namespace kald
