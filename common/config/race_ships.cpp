/*
 * Fills one race ship record in memory and writes nothing to a file. NewRaceShip sets the
 * registration, password, status and class fields and clears three byte ranges, then hands over to
 * RefitShip. RefitShip copies the class table's equipment through FitClassEquipment when
 * FindShipClass knows the class, then resets cargo and fixed counts. Each refit makes exactly one
 * random draw.
 */
#include "config/race_ships.h"

#include <string>

#include "config/module_settings.h"
#include "hoststore/host_store.h"
#include "hoststore/ship_classes.h"
#include "runtime/random.h"

namespace kald {

namespace {

constexpr int kInterdictorClass = 16;

// Copies one class-table row into the ship. EmptyHolds starts equal to Holds, so every hold of a
// refitted ship is empty. Byte117 is written only when column16 is nonzero; otherwise it keeps its
// old value.
void FitClassEquipment(const ShipClass& entry, ShipRecord& ship) {
  ship.set(ShipRecord::Shields, entry.shields);
  ship.set(ShipRecord::Fighters, entry.fighters);
  ship.set(ShipRecord::Holds, entry.holds);
  ship.set(ShipRecord::EmptyHolds, entry.holds);
  if (entry.column16 != 0) ship.set(ShipRecord::Byte117, 2);
  ship.set(ShipRecord::Byte118, entry.column14);
  ship.set(ShipRecord::Mines, entry.armids);
  ship.set(ShipRecord::Byte120, entry.armids);
  ship.set(ShipRecord::Photons, entry.photons);
  ship.set(ShipRecord::Byte140, entry.column18);
  ship.set(ShipRecord::Int129, entry.column12);
}

}  // namespace

void RefitShip(int shipClass, ShipRecord& ship, Random& random) {
  // With no table entry the class equipment stays as it was, but every reset below still runs.
  if (const ShipClass* entry = FindShipClass(shipClass)) FitClassEquipment(*entry, ship);
  ship.set(ShipRecord::FuelOre, 0);
  ship.set(ShipRecord::Organics, 0);
  ship.set(ShipRecord::Equipment, 0);
  ship.set(ShipRecord::Int135, 0);
  ship.set(ShipRecord::LimpetOwner, 0);
  ship.set(ShipRecord::Byte139, 1);
  ship.set(ShipRecord::Byte132, 5);
  ship.set(ShipRecord::MineDisruptors, 5);
  ship.set(ShipRecord::Corbomite, 1000);
  ship.set(ShipRecord::Byte152, shipClass == kInterdictorClass ? 1 : 0);
  ship.set(ShipRecord::Byte115, 5);
  // Cloaked is 1 when random(100) + 1 is at most 50.
  ship.set(ShipRecord::Cloaked, random(100) + 1 <= 50 ? 1 : 0);
}

void NewRaceShip(int shipClass, ShipRecord& ship, const HostStore& store,
                 const ModuleSettings& settings, Random& random) {
  ship.set(ShipRecord::Registered, store.DateText() + " " + store.TimeText());
  ship.set(ShipRecord::Password, settings.RacePassword);
  ship.set(ShipRecord::Status, 1);
  ship.set(ShipRecord::Int104, 0);
  ship.set(ShipRecord::Int108, 0);
  ship.set(ShipRecord::Byte113, 6);
  ship.set(ShipRecord::Class, static_cast<std::uint8_t>(shipClass));
  // Byte114 comes from the table only for a known class; for an unknown class the buffer keeps its
  // old value.
  if (const ShipClass* entry = FindShipClass(shipClass)) {
    ship.set(ShipRecord::Byte114, entry->column17);
  }
  ship.set(ShipRecord::Kills, 0);
  ship.set(ShipRecord::Byte141, 0);
  ship.clear(ShipRecord::Bytes121);
  ship.clear(ShipRecord::Bytes144);
  ship.clear(ShipRecord::Bytes153);
  // Refit comes last, so the class equipment is written after the three ranges are cleared.
  RefitShip(shipClass, ship, random);
}

}  // namespace kald
