#pragma once

// The end of every writing program's help: the exit codes they share and the pointer to the
// README.

#include <string_view>

namespace kald {

inline constexpr std::string_view kBatchHelpTail =
    R"(  2 TWCORP.DAT, 4 TWSMF.DAT, 5 TWPLAN.DAT, 6 TWPORT.DAT, 7 TWSECT.DAT,
  8 TWSHIP.DAT, 9 TWUSER.DAT, 11 TWOPENG.DAT: that host file failed
  3   a module file (KALDRIS.UI, KALDRIS.DAT, KALDRIS.JNL) failed
  75  another module program holds this universe; nothing was changed
  76  a run that died was rolled back, but records changed since were left
      as they are (listed), or the rollback failed (KALDRIS.JNL stays)
A failing run first puts back everything it changed.

See the README for the full guide.
)";

}  // namespace kald
