/*
 * Gives RunState its helpers: every record read and write goes through the store into one working
 * copy per kind, and ReadShip and WriteShip also note the record number in shipHeld. Sector and
 * ship numbers are bounded by the store's sizes, spending turns stops at 0, and progress lines are
 * built as green text with coloured names and numbers.
 */
#include "kaldris/run_state.h"

#include <algorithm>

#include "config/module_settings.h"
#include "console/colours.h"
#include "console/console.h"
#include "console/sound.h"
#include "hoststore/host_store.h"
#include "hoststore/ship_classes.h"
#include "navigation/warp_array.h"
#include "runtime/idle.h"
#include "runtime/text.h"

namespace kald {

std::string RunState::PlayerName() const {
  return TrimRight(user.get(UserRecord::Name));
}

std::string RunState::PlayerNameText() const {
  return LightCyan() + PlayerName() + Green();
}

int RunState::SectorLimit() const {
  // Example: a host with more sectors than the warp table holds is cut to WarpArray::kSectors.
  return std::min(store.MaxSectors(), WarpArray::kSectors);
}

int RunState::ShipTurnsPerWarp() const {
  const ShipClass* shipClass = FindShipClass(ship.get(ShipRecord::Class));
  // A class missing from the table, or one costing 0, counts as 1, so Hunt's division by C never
  // divides by 0.
  if (shipClass == nullptr || shipClass->turnsPerWarp == 0) return 1;
  return shipClass->turnsPerWarp;
}

void RunState::SetPlayer(int u) {
  player = u;
  reports.racePlayer = static_cast<std::int16_t>(u);
}

void RunState::ReadUser(int n) {
  store.ReadUser(n, user);
}
void RunState::WriteUser(int n) {
  store.WriteUser(n, user);
}

void RunState::ReadShip(int n) {
  store.ReadShip(n, ship);
  shipHeld = n;
}

void RunState::WriteShip(int n) {
  store.WriteShip(n, ship);
  shipHeld = n;
}

void RunState::ReadPlanet(int n) {
  store.ReadPlanet(n, planet);
}
void RunState::WritePlanet(int n) {
  store.WritePlanet(n, planet);
}
void RunState::ReadSector(int n) {
  store.ReadSector(n, sector);
}
void RunState::WriteSector(int n) {
  store.WriteSector(n, sector);
}
void RunState::ReadPort(int n) {
  store.ReadPort(n, port);
}
void RunState::WritePort(int n) {
  store.WritePort(n, port);
}
void RunState::ReadCorp(int n) {
  store.ReadCorp(n, corp);
}
void RunState::WriteCorp(int n) {
  store.WriteCorp(n, corp);
}

void RunState::SpendTurns(int c) {
  int left = user.get(UserRecord::Turns) - c;
  // Example: 3 turns left and a cost of 5 leave 0, not -2.
  user.setClamped(UserRecord::Turns, left < 0 ? 0 : left);
}

int RunState::PlayerShipRecord() const {
  int n = PlayerShip();
  // Example: Ship 9000 with MaxShips 500 gives record 0, which LookAtShip treats as a lost ship.
  return n >= 0 && n <= store.MaxShips() ? n : 0;
}

void RunState::WriteRaceShip() {
  int n = PlayerShip();
  // Record 0 and numbers beyond the ship file are not written.
  if (n >= 1 && n <= store.MaxShips()) WriteShip(n);
}

std::string StepText(std::string_view indent, const std::string& text) {
  return Green() + std::string(indent) + std::string(kGuillemet) + " " + text;
}

void RunState::ShowStep(std::string_view indent, const std::string& text) {
  console.ShowLine(StepText(indent, text));
}

std::string NumberText(int n) {
  return NumberText(n, Yellow());
}

std::string NumberText(int n, const std::string& colour) {
  return colour + std::to_string(n) + Green();
}

void RunState::Idle() {
  ReleaseTimeSlice(settings.EnableTimeSlices);
}

void RunState::Sound(int pitch, int repeats) {
  if (!SoundEnabled(settings)) return;
  PlaySoundEffect(tone, kSweepEffect, static_cast<std::int8_t>(pitch),
                  static_cast<std::int16_t>(repeats));
}

}  // namespace kald
