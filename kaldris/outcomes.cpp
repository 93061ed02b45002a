#include "kaldris/outcomes.h"

namespace kald {

void DamageExceeded(RunState&, int, int, int, std::int16_t) {}
void DestroyPlanet(RunState&, int, int) {}
void ClaimPlanet(RunState&, int, int) {}
void DestroyStarport(RunState&, int, int) {}
void DropFightersAndMines(RunState&, int, int) {}

}  // namespace kald
