#pragma once

// The host game's data files: their names, record sizes and the exit code a failure on each one
// ends the program with. Shared by the store, the operator tools and the test fixture.

#include <cstddef>
#include <string_view>

#include "hoststore/records.h"

namespace kald {

enum class HostFile { Config, User, Ship, Planet, Sector, Port, Corp, Message, Journal };

struct HostFileInfo {
  std::string_view name;  // upper-case DOS name inside the host directory
  std::size_t recordSize;
  int exitCode;
};

inline constexpr HostFileInfo kHostFiles[] = {
    {"TWCFIG.DAT", GameConfig::kSize, 1},      {"TWUSER.DAT", UserRecord::kSize, 9},
    {"TWSHIP.DAT", ShipRecord::kSize, 8},      {"TWPLAN.DAT", PlanetRecord::kSize, 5},
    {"TWSECT.DAT", SectorRecord::kSize, 7},    {"TWPORT.DAT", PortRecord::kSize, 6},
    {"TWCORP.DAT", CorpRecord::kSize, 2},      {"TWSMF.DAT", MessageRecord::kSize, 4},
    {"TWOPENG.DAT", JournalRecord::kSize, 11},
};

constexpr const HostFileInfo& InfoOf(HostFile file) {
  return kHostFiles[static_cast<std::size_t>(file)];
}

// The file each record kind lives in.
template <typename R>
struct FileOfRecord;
template <>
struct FileOfRecord<GameConfig> {
  static constexpr HostFile file = HostFile::Config;
};
template <>
struct FileOfRecord<UserRecord> {
  static constexpr HostFile file = HostFile::User;
};
template <>
struct FileOfRecord<ShipRecord> {
  static constexpr HostFile file = HostFile::Ship;
};
template <>
struct FileOfRecord<PlanetRecord> {
  static constexpr HostFile file = HostFile::Planet;
};
template <>
struct FileOfRecord<SectorRecord> {
  static constexpr HostFile file = HostFile::Sector;
};
template <>
struct FileOfRecord<PortRecord> {
  static constexpr HostFile file = HostFile::Port;
};
template <>
struct FileOfRecord<CorpRecord> {
  static constexpr HostFile file = HostFile::Corp;
};
template <>
struct FileOfRecord<MessageRecord> {
  static constexpr HostFile file = HostFile::Message;
};
template <>
struct FileOfRecord<JournalRecord> {
  static constexpr HostFile file = HostFile::Journal;
};

}  // namespace kald
