#pragma once

// Fitting out the race's ship records. Neither operation touches a file: the caller writes the
// buffer with WriteShip afterwards.

#include "hoststore/records.h"

namespace kald {

class HostStore;
class Random;
struct ModuleSettings;

// Makes the buffer a brand-new race ship of the class, registered now, with the race password,
// then refits it. Name, Sector and Owner are left to the caller.
void NewRaceShip(int shipClass, ShipRecord& ship, const HostStore& store,
                 const ModuleSettings& settings, Random& random);

// Gives the ship the full equipment of its class again; draws one random number (the cloak).
// A class outside the table keeps the ship's class-dependent equipment as it was.
void RefitShip(int shipClass, ShipRecord& ship, Random& random);

}  // namespace kald
