#pragma once

// A complete, valid host directory in a temporary folder, built for one test: every data file
// with its records, a configuration, and helpers to put players, ships, planets, corporations,
// sector contents and messages into it and to read records back.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "hoststore/host_files.h"
#include "hoststore/records.h"
#include "support/temp_dir.h"

namespace kald::test {

// The whole records of a file's bytes, as the host store would read them.
template <typename R>
std::vector<R> RecordsOf(const std::string& bytes) {
  std::vector<R> records(bytes.size() / R::kSize);
  for (std::size_t n = 0; n < records.size(); ++n)
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(n * R::kSize), R::kSize,
                records[n].bytes.begin());
  return records;
}

struct HostSetup {
  int sectors = 30;
  int users = 10;
  int ships = 10;
  int planets = 10;
  int ports = 10;
  std::int16_t today = 400;
  std::int16_t startDay = 380;
  std::int16_t specialSector1 = 0;  // 0: none beyond sectors 1 to 10
  std::int16_t specialSector2 = 0;
  std::int16_t specialSector3 = 0;
  std::int16_t deathDelay = 2;
  std::uint8_t maxPlanetsPerSector = 5;
  std::uint8_t maxCorpMembers = 5;
  std::int16_t hostTurnsPerDay = 250;
  // Two-way warps s <-> s + 1 and MaxSectors <-> 1, so every sector is reachable; SetWarps
  // replaces a sector's warps.
  bool ringWarps = true;
  // TWSMF.DAT with its record 0 and an empty TWOPENG.DAT, as the host game leaves them.
  bool messageFiles = true;
};

// Record buffers filled the way a host game would fill them (Active, Status, InUse set).
UserRecord MakeUser(std::string_view name, std::string_view login, int sector, int ship = 0,
                    int corp = 0);
ShipRecord MakeShip(std::string_view name, std::int16_t owner, int sector, int shipClass = 1);
PlanetRecord MakePlanet(std::string_view name, std::int16_t owner, int sector, int type = 0,
                        int citadel = 0);
CorpRecord MakeCorp(std::string_view name, std::string_view ceo);
MessageRecord MakeMessage(int toUser, std::string_view text, int fromCode = 0);

class HostFixture {
 public:
  explicit HostFixture(HostSetup setup = {});

  const HostSetup& setup() const { return setup_; }
  const std::filesystem::path& path() const { return dir_.path(); }
  // The directory as a PathToTW setting, with its trailing "/".
  std::string Dir() const { return dir_.str() + "/"; }
  std::filesystem::path File(HostFile file) const;

  // Record n of the record kind's file; an all-zero record when the file is shorter.
  template <typename R>
  R Read(int n) const {
    R record;
    ReadRaw(FileOfRecord<R>::file, n, record.data(), R::kSize);
    return record;
  }
  // Writes record n of the record kind's file, growing the file when needed.
  template <typename R>
  void Write(int n, const R& record) {
    WriteRaw(FileOfRecord<R>::file, n, record.data(), R::kSize);
  }
  // Number of whole records in the file.
  int RecordCount(HostFile file) const;
  // Cuts or grows the file to the given number of bytes.
  void Resize(HostFile file, std::uintmax_t bytes);

  GameConfig Config() const { return Read<GameConfig>(0); }
  void WriteConfig(const GameConfig& config) { Write(0, config); }

  // Users, ships, planets and corporations at record n.
  void PutUser(int n, std::string_view name, std::string_view login, int sector, int ship = 0,
               int corp = 0);
  void PutShip(int n, std::string_view name, std::int16_t owner, int sector, int shipClass = 1);
  void PutPlanet(int n, std::string_view name, std::int16_t owner, int sector, int type = 0,
                 int citadel = 0);
  void PutCorp(int n, std::string_view name, std::string_view ceo);

  // Sector contents.
  void SetWarps(int sector, std::initializer_list<int> warps);
  void Link(int a, int b);  // adds a two-way warp in the first free slots
  void SetNebula(int sector, std::string_view nebula);
  void SetFighters(int sector, std::int32_t fighters, std::int16_t owner, int mode = 0);
  void SetMines(int sector, int armids, int limpets, std::int16_t owner);
  void PutPort(int sector, int port, std::string_view name);

  // Appends a message record to TWSMF.DAT; returns its record number.
  int AppendMessage(const MessageRecord& message);
  std::vector<MessageRecord> Messages() const;        // every record, record 0 first
  std::vector<JournalRecord> JournalEntries() const;  // every record

 private:
  void ReadRaw(HostFile file, int n, std::uint8_t* out, std::size_t size) const;
  void WriteRaw(HostFile file, int n, const std::uint8_t* in, std::size_t size);
  template <typename R>
  std::vector<R> ReadAll() const;
  void CreateFiles();

  HostSetup setup_;
  TempDir dir_;
};

}  // namespace kald::test
