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

inline constexpr int kMinUniverseSectors = 20;
inline constexpr int kMaxUniverseSectors = 5000;

// The same options always give the same universe.
Universe GenerateUniverse(const UniverseOptions& options);

// Writes the nine host files into the directory (created when missing); throws
// std::runtime_error when a file cannot be written.
void WriteUniverse(const Universe& universe, const std::filesystem::path& dir);

}  // namespace kald::tools
