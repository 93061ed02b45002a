#pragma once

// The host files as kaldstat sees them: read once, read-only, while the universe's lock is
// held, and then looked at at leisure. Nothing here opens a file for writing or creates one,
// and a wild or short file gives empty records and a note instead of a failure.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "hoststore/host_files.h"
#include "hoststore/records.h"

namespace kald::stat {

// The most journal entries read from the end of TWOPENG.DAT.
inline constexpr int kJournalScanLimit = 20000;
// Corporation records 1..50, as the host store counts them.
inline constexpr int kCorpRecords = 50;

// A host file that could not be read: the I/O error code and what was being done.
struct ReadFailure {
  int code = 0;
  std::string context;  // e.g. "OPENING /srv/tw/TWUSER.DAT"
};

struct HostSnapshot {
  std::string directory;  // with its trailing "/"
  GameConfig config;
  // From the configuration: never negative, sectors never above the module's 5000.
  int maxSectors = 0, maxUsers = 0, maxShips = 0, maxPlanets = 0;
  std::int16_t today = 0;  // the host's day (its start day while the host has not set one)

  // Index = record number; records the file does not hold are missing (vectors end early).
  std::vector<UserRecord> users;
  std::vector<ShipRecord> ships;
  std::vector<PlanetRecord> planets;
  std::vector<SectorRecord> sectors;
  std::vector<CorpRecord> corps;
  // The last journal entries (at most kJournalScanLimit), oldest first.
  std::vector<JournalRecord> journal;
  // What was short or odd, for the operator.
  std::vector<std::string> notes;

  const UserRecord* User(int n) const { return At(users, n, maxUsers); }
  const ShipRecord* Ship(int n) const { return At(ships, n, maxShips); }
  const PlanetRecord* Planet(int n) const { return At(planets, n, maxPlanets); }
  const SectorRecord* Sector(int n) const { return At(sectors, n, maxSectors); }
  const CorpRecord* Corp(int n) const { return At(corps, n, kCorpRecords); }
  bool IsSector(int n) const { return Sector(n) != nullptr; }
  // Sectors 1..10 and the host's three special sectors.
  bool IsFedSpace(int sector) const;
  // The warps of a sector that lead to sectors of this universe, each once, in slot order.
  std::vector<int> Warps(int sector) const;

 private:
  template <typename R>
  static const R* At(const std::vector<R>& records, int n, int max) {
    if (n < 1 || n > max || static_cast<std::size_t>(n) >= records.size()) return nullptr;
    return &records[static_cast<std::size_t>(n)];
  }
};

// Reads TWCFIG.DAT and the user, ship, planet, sector, corporation and journal files of the
// host directory (ending in "/"). A configuration or data file that cannot be opened or read
// is a failure; a missing or unreadable journal is a note.
std::optional<ReadFailure> ReadHostSnapshot(const std::string& directory, HostSnapshot& snapshot);

}  // namespace kald::stat
