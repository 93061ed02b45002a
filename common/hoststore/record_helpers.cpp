/*
 * Answers occupancy questions about host records and turns a record into its deleted form. Each
 * InUse predicate decides, for one record type, whether a slot is taken. FirstFree and CountFree
 * walk records 1..count through the store's ForEachRecord with one of those predicates. The Delete
 * methods blank the fields those predicates read and then write the record back. SectorExplored
 * and MarkSectorExplored read and set one bit per sector in a user's Explored bitmap, and
 * IsFedSpace joins a fixed sector range with three configured ones.
 */
#include <cstdint>

#include "hoststore/host_store.h"

namespace kald {

namespace {

// The width of UserRecord::Explored: 625 bytes hold 5000 sector bits, which the static_assert in
// MarkSectorExplored compares with kSectorLimit.
constexpr std::size_t kExploredBytes = 625;

// Lowest record 1..count not in use (0 when all are), and the number of such records; one
// pass over the file in blocks.
template <typename R, typename InUseFn>
std::int32_t FirstFree(HostStore& store, std::int32_t count, InUseFn inUse) {
  // Stays 0 unless a record not in use is met; the callback stores that record's number and
  // returns false there, and returns true for each record in use.
  std::int32_t first = 0;
  store.ForEachRecord<R>(1, count, [&](std::int32_t n, const R& candidate) {
    if (inUse(candidate)) return true;
    first = n;
    return false;
  });
  return first;
}

template <typename R, typename InUseFn>
std::int32_t CountFree(HostStore& store, std::int32_t count, InUseFn inUse) {
  std::int32_t free = 0;
  // Returns true for every record and counts each one the predicate rejects.
  store.ForEachRecord<R>(1, count, [&](std::int32_t, const R& candidate) {
    if (!inUse(candidate)) ++free;
    return true;
  });
  return free;
}

}  // namespace

bool ShipInUse(const ShipRecord& ship) {
  // A ship needs both Status 1 and a nonzero Sector; DeleteShip zeroes both by clearing Fields88.
  return ship.get(ShipRecord::Status) == 1 && ship.get(ShipRecord::Sector) != 0;
}

bool PlanetInUse(const PlanetRecord& planet) {
  return planet.get(PlanetRecord::InUse) == 1 && planet.get(PlanetRecord::Sector) != 0;
}

bool UserInUse(const UserRecord& user) {
  // Active is byte 1405, inside Tail1401, so DeleteUser frees the slot twice over: it clears that
  // span and empties both names.
  return user.get(UserRecord::Active) == 1 && !user.get(UserRecord::Name).empty() &&
         !user.get(UserRecord::LoginName).empty();
}

bool CorpInUse(const CorpRecord& corp) {
  // No status byte is checked: a corporation is in use exactly while both names are non-empty,
  // which DeleteCorp undoes.
  return !corp.get(CorpRecord::Name).empty() && !corp.get(CorpRecord::CeoName).empty();
}

bool PortOpen(const PortRecord& port) {
  return port.get(PortRecord::Status) == 1;
}

int WarpCount(const SectorRecord& sector) {
  int count = 0;
  for (int slot = 1; slot <= SectorRecord::kWarpSlots; ++slot) {
    // Empty slots count for nothing wherever they fall; warps {5, 12, 0, 0, 9, 0} give 3.
    if (sector.Warp(slot) != 0) ++count;
  }
  return count;
}

std::int32_t HostStore::FirstFreeShip() {
  return FirstFree<ShipRecord>(*this, maxShips_, ShipInUse);
}
std::int32_t HostStore::FirstFreePlanet() {
  return FirstFree<PlanetRecord>(*this, maxPlanets_, PlanetInUse);
}
std::int32_t HostStore::FirstFreeUser() {
  return FirstFree<UserRecord>(*this, maxUsers_, UserInUse);
}
std::int32_t HostStore::FirstFreeCorp() {
  // The corporation file's length is the constant kCorpCount, not a configured maximum.
  return FirstFree<CorpRecord>(*this, kCorpCount, CorpInUse);
}
std::int32_t HostStore::CountFreeShips() {
  return CountFree<ShipRecord>(*this, maxShips_, ShipInUse);
}
std::int32_t HostStore::CountFreePlanets() {
  return CountFree<PlanetRecord>(*this, maxPlanets_, PlanetInUse);
}
std::int32_t HostStore::CountFreeUsers() {
  return CountFree<UserRecord>(*this, maxUsers_, UserInUse);
}
std::int32_t HostStore::CountFreeCorps() {
  return CountFree<CorpRecord>(*this, kCorpCount, CorpInUse);
}

void HostStore::DeleteShip(std::int32_t n, ShipRecord& record) {
  record.set(ShipRecord::Name, "");
  record.set(ShipRecord::Registered, "");
  record.set(ShipRecord::Password, "");
  // Fields88 spans bytes 88..155, every field from Status to the end, so the record left behind
  // fails ShipInUse.
  record.clear(ShipRecord::Fields88);
  WriteShip(n, record);
}

void HostStore::DeleteUser(std::int32_t n, UserRecord& record) {
  record.set(UserRecord::Name, "");
  record.set(UserRecord::LoginName, "");
  // PlayDay goes back to the configured start day, not 0; the caller's record is changed in place
  // before it is written as record n.
  record.set(UserRecord::PlayDay, config_.get(GameConfig::StartDay));
  record.set(UserRecord::DeadFlag, 0);
  record.set(UserRecord::Turns, 0);
  record.clear(UserRecord::Bytes90);
  record.clear(UserRecord::Explored);
  record.clear(UserRecord::Bitmap718);
  record.set(UserRecord::Double1343, 0.0);
  record.set(UserRecord::Int1351, 0);
  record.set(UserRecord::Double1353, 0.0);
  record.set(UserRecord::Int1361, 0);
  record.set(UserRecord::Double1363, 0.0);
  record.clear(UserRecord::Bytes1371);
  // Tail1401 clears Sector, Deaths, Corp, Active and every later field to the record's end.
  record.clear(UserRecord::Tail1401);
  WriteUser(n, record);
}

void HostStore::DeletePlanet(std::int32_t n, PlanetRecord& record) {
  record.set(PlanetRecord::Name, "");
  record.set(PlanetRecord::CorpName, "");
  // Fields84 covers Sector at 121 and InUse at 123, so the planet fails PlanetInUse afterwards.
  record.clear(PlanetRecord::Fields84);
  WritePlanet(n, record);
}

void HostStore::DeleteCorp(std::int32_t n, CorpRecord& record) {
  record.set(CorpRecord::Name, "");
  record.set(CorpRecord::CeoName, "");
  record.set(CorpRecord::Password, "");
  // Created is filled with eight spaces, the field's full width, instead of being emptied.
  record.set(CorpRecord::Created, "        ");
  record.set(CorpRecord::Int102, 0);
  record.set(CorpRecord::Int106, 0);
  WriteCorp(n, record);
}

// Sector s is bit 0x80 >> ((s - 1) mod 8) of Explored byte (s - 1) div 8; sectors outside
// 1..MaxSectors (never above the bitmap's 5000) have no bit.
bool HostStore::SectorExplored(const UserRecord& user, int sector) const {
  if (sector < 1 || sector > maxSectors_) return false;
  auto index = static_cast<std::size_t>(sector - 1);
  // Sector 1 is mask 0x80 of byte 0; sector 10 gives index 9, which is byte 1 with mask 0x80 >> 1
  // = 0x40.
  return (user.bytes[UserRecord::Explored.offset + index / 8] & (0x80u >> (index % 8))) != 0;
}

void HostStore::MarkSectorExplored(UserRecord& user, int sector) const {
  if (sector < 1 || sector > maxSectors_) return;
  auto index = static_cast<std::size_t>(sector - 1);
  // Checks at build time that every sector up to kSectorLimit has a bit in the 625 bytes, so with
  // maxSectors_ at most kSectorLimit, index / 8 stays below 625.
  static_assert(HostStore::kSectorLimit <= 8 * kExploredBytes);
  user.bytes[UserRecord::Explored.offset + index / 8] |=
      static_cast<std::uint8_t>(0x80u >> (index % 8));
}

bool HostStore::IsFedSpace(int sector) const {
  // Sectors 1 through 10 always count, and each configured special sector adds one more; when one
  // is configured as 0, sector 0 matches too.
  return (sector >= 1 && sector <= 10) || sector == config_.get(GameConfig::SpecialSector1) ||
         sector == config_.get(GameConfig::SpecialSector2) ||
         sector == config_.get(GameConfig::SpecialSector3);
}

}  // namespace kald
