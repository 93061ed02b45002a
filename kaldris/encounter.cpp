#include "kaldris/encounter.h"

namespace kald {

void Encounter(RunState&, int, int) {}

}  // namespace kald
