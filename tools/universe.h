#pragma once

// A whole host universe in memory, as the host data files hold it, and a generator that makes a
// complete, valid one from a number of sectors and a seed.

#include <cstdint>
#include <filesystem>
#include <vector>

#include "hoststore/records.h"

namespace kald::tools {

struct Universe {
  GameConfig config;
  // Index = record number; element 0 is record 0 of the file.
  std::vector<UserRecord> users;
  std::vector<ShipRecord> ships;
  std::vector<PlanetRecord> planets;
  std::vector<SectorRecord> sectors;
  std::vector<PortRecord> ports;
  std::vector<CorpRecord> corps;
  std::vector<MessageRecord> messages;
  std::vector<JournalRecord> journal;
};

struct UniverseOptions {
  int sectors = 1000;  // 20 to 5000
  std::uint64_t seed = 1;
};

// Larger host files than the generator's own, for timing and for runs at scale: the files are
// grown to these record counts (0 or less than the generated count leaves a file as it is).
// One added ship and planet record in `inUseOneIn` is in use, in an ordinary sector (0: none);
// added user records are empty; nine added messages in ten wait for the generated players.
struct GrowthOptions {
  int users = 0;     // records 1..users (at most 32767)
  int ships = 0;     // records 1..ships (at most 32767)
  int planets = 0;   // records 1..planets (at most 32767)
  int messages = 0;  // records 0..messages-1
  int inUseOneIn = 2;
};

inline constexpr int kMaxGrownRecords = 32767;

inline constexpr int kMinUniverseSectors = 20;
inline constexpr int kMaxUniverseSectors = 5000;

// The same options always give the same universe.
Universe GenerateUniverse(const UniverseOptions& options);

// Grows the universe's files; the same universe, options and seed always give the same records.
void GrowUniverse(Universe& universe, const GrowthOptions& growth, std::uint64_t seed);

// Writes the nine host files into the directory (created when missing); throws
// std::runtime_error when a file cannot be written.
void WriteUniverse(const Universe& universe, const std::filesystem::path& dir);

}  // namespace kald::tools
