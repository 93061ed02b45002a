#pragma once

// The one way into the host game's files: the configuration record, record transfer by record
// number, message and journal posting, and the record helpers the programs share. A failed file
// operation prints the two-line report and ends the program with the file's exit code
// (throws FatalExit).

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "hoststore/host_files.h"
#include "hoststore/record_index.h"
#include "hoststore/records.h"
#include "runtime/calendar.h"  // LocalTime

namespace kald {

class ChangeJournal;
class Console;

// Exit codes of the host files.
namespace exitcode {
inline constexpr int kGeneral = 1;  // negative record number, journal write, configuration
inline constexpr int kCorp = 2;
inline constexpr int kModuleFile = 3;  // a module file could not be written or read whole
inline constexpr int kMessage = 4;
inline constexpr int kPlanet = 5;
inline constexpr int kPort = 6;
inline constexpr int kSector = 7;
inline constexpr int kShip = 8;
inline constexpr int kUser = 9;
inline constexpr int kJournal = 11;
inline constexpr int kLockHeld = 75;  // another module program holds the universe
inline constexpr int kRollback = 76;  // a journal left behind could not be rolled back cleanly
inline constexpr int kNavigation = 99;
}  // namespace exitcode

// The message text of an I/O error code ("Unknown." for codes not in the table).
std::string_view IoErrorMessage(int code);

// The DOS-style code of a failed system call's errno (0 stays 0); errors without a code of
// their own give 100 for reads and 101 for writes. For other files' IoCheck calls.
enum class IoDirection { Read, Write };
int IoErrorCode(int errnoValue, IoDirection direction = IoDirection::Read);

// Code of a read that found fewer bytes than a whole record, and of a short write.
inline constexpr int kDiskReadError = 100;
inline constexpr int kDiskWriteError = 101;

// The fields the store can find records by without reading the whole file.
enum class RecordKey {
  PlanetSector,      // TWPLAN.DAT by Sector
  PlanetOwner,       // TWPLAN.DAT by Owner
  ShipSector,        // TWSHIP.DAT by Sector
  ShipLimpetOwner,   // TWSHIP.DAT by LimpetOwner
  UserShip,          // TWUSER.DAT by Ship
  UserCorp,          // TWUSER.DAT by Corp
  MessageRecipient,  // TWSMF.DAT by ToUser (0: an empty slot)
};

bool ShipInUse(const ShipRecord& ship);
bool PlanetInUse(const PlanetRecord& planet);
bool UserInUse(const UserRecord& user);
bool CorpInUse(const CorpRecord& corp);
bool PortOpen(const PortRecord& port);
int WarpCount(const SectorRecord& sector);

class HostStore {
 public:
  static constexpr int kCorpCount = 50;
  // Sectors the module handles at most: the explored bitmap and the warp table hold 5000.
  static constexpr int kSectorLimit = 5000;

  explicit HostStore(Console& console);
  ~HostStore();
  HostStore(const HostStore&) = delete;
  HostStore& operator=(const HostStore&) = delete;

  // PathToTW; "/" is appended unless it already ends in "/".
  void SetHostDirectory(std::string_view pathToTW);
  const std::string& Directory() const { return dir_; }
  // Replaces the wall clock (tests, reproducible runs).
  void SetClock(std::function<LocalTime()> clock);
  // Every record write, file creation and module file change is journaled first from now on;
  // nullptr stops it. A journal that cannot be written ends the run (module-file exit code).
  void AttachJournal(ChangeJournal* journal) { journal_ = journal; }
  // Call before a module file is replaced, appended to, created or deleted.
  void BeforeModuleChange(const std::string& path);

  // --- configuration
  bool OpenConfig();
  // Ends the program (exit code 1) when the record cannot be written.
  void WriteConfig();
  GameConfig& Config() { return config_; }
  const GameConfig& Config() const { return config_; }
  // Counts copied from the configuration when it was read (defaults before); never negative,
  // and MaxSectors never above kSectorLimit.
  int MaxSectors() const { return maxSectors_; }
  int MaxUsers() const { return maxUsers_; }
  int MaxShips() const { return maxShips_; }
  int MaxPorts() const { return maxPorts_; }
  int MaxPlanets() const { return maxPlanets_; }
  std::int16_t Today() const { return config_.get(GameConfig::Today); }

  // --- the eight data files
  void OpenHostFiles();
  void CloseHostFiles();

  void ReadUser(std::int32_t n, UserRecord& record);
  void WriteUser(std::int32_t n, const UserRecord& record);
  void ReadShip(std::int32_t n, ShipRecord& record);
  void WriteShip(std::int32_t n, const ShipRecord& record);
  void ReadPlanet(std::int32_t n, PlanetRecord& record);
  void WritePlanet(std::int32_t n, const PlanetRecord& record);
  void ReadSector(std::int32_t n, SectorRecord& record);
  void WriteSector(std::int32_t n, const SectorRecord& record);
  void ReadPort(std::int32_t n, PortRecord& record);
  void WritePort(std::int32_t n, const PortRecord& record);
  void ReadCorp(std::int32_t n, CorpRecord& record);
  void WriteCorp(std::int32_t n, const CorpRecord& record);
  void ReadMessage(std::int32_t n, MessageRecord& record);
  void WriteAlien(std::int32_t n, const MessageRecord& record);

  // --- passes over a file
  // fn(n, record) for records first..last in turn, read in large blocks; a record this store
  // writes during the pass is seen as written. fn returns false to stop the pass (the call then
  // returns false). A record past the end of the file ends the program as its Read would.
  // Records to change are read fresh with their Read first.
  template <typename R, typename Fn>
  bool ForEachRecord(std::int32_t first, std::int32_t last, Fn fn) {
    R record;
    return ScanBlocks(FileOfRecord<R>::file, first, last,
                      [&](std::int32_t n, const std::uint8_t* bytes) {
                        std::copy_n(bytes, R::kSize, record.data());
                        return fn(n, static_cast<const R&>(record));
                      });
  }
  // The loop "for each record that matches: change it": records first..last that pass the test
  // (tried on the block's copy) are read fresh, then act(n, record) runs on that fresh copy.
  template <typename R, typename Test, typename Act>
  void ForEachRecordWhere(std::int32_t first, std::int32_t last, Test test, Act act) {
    R fresh;
    ForEachRecord<R>(first, last, [&](std::int32_t n, const R& seen) {
      if (!test(seen)) return true;
      ReadRecordOf(n, fresh);
      act(n, fresh);
      return true;
    });
  }
  // The first record after `after`, not after `last`, whose field holds the value, from an
  // index made by one pass over the file and kept true by this store's writes; 0 when none.
  // The record may have changed outside the run since: read it and check it.
  std::int32_t NextRecordWith(RecordKey key, std::int32_t value, std::int32_t after,
                              std::int32_t last);
  // Drops the indexes: for when the host files were changed by other means than this store.
  void ForgetIndexes();

  // --- messages and journal
  std::int32_t FindEmptyMessage();
  void PostMessage(const MessageRecord& message);
  std::int32_t MessageFileSize();
  void WriteJournal(std::string_view text);
  std::string TimeText() const;  // e.g. "09:05:07 PM"
  std::string DateText() const;  // e.g. "03/14/96", from Today - 365

  // --- record helpers (candidates are read into the store's own buffers)
  std::int32_t FirstFreeShip();
  std::int32_t FirstFreePlanet();
  std::int32_t FirstFreeUser();
  std::int32_t FirstFreeCorp();
  std::int32_t CountFreeShips();
  std::int32_t CountFreePlanets();
  std::int32_t CountFreeUsers();
  std::int32_t CountFreeCorps();

  void DeleteShip(std::int32_t n, ShipRecord& record);
  void DeleteUser(std::int32_t n, UserRecord& record);
  void DeletePlanet(std::int32_t n, PlanetRecord& record);
  void DeleteCorp(std::int32_t n, CorpRecord& record);

  bool SectorExplored(const UserRecord& user, int sector) const;
  void MarkSectorExplored(UserRecord& user, int sector) const;
  bool IsFedSpace(int sector) const;

  // Prints the two-line error report when the code is not 0; true when it did. A fatal report
  // is also copied to the console's failure stream.
  bool IoCheck(int code, std::string_view context, bool fatal = false);

 private:
  struct Files;
  const std::string& PathOf(HostFile file) const;
  std::int32_t RecordCount(HostFile file) const;
  void OpenDataFile(HostFile file);
  void OpenOrCreate(HostFile file);
  void CloseDataFile(HostFile file);
  void ReopenMessages();
  void CheckOrExit(int code, std::string_view context, int exitCode);
  template <typename Context>
  void CheckOrExitWith(int code, const Context& context, int exitCode);
  [[noreturn]] void ExitNegativeRecord(std::string_view operation, std::int32_t n);
  void ReadRecord(HostFile file, std::string_view operation, std::int32_t n, std::uint8_t* out);
  void WriteRecord(HostFile file, std::string_view operation, std::int32_t n,
                   const std::uint8_t* in);
  // The contexts are functions giving the report's text, called only on a failure.
  template <typename SeekContext, typename WriteContext>
  void WriteAt(HostFile file, std::int32_t n, const std::uint8_t* in,
               const SeekContext& seekContext, const WriteContext& writeContext, int exitCode);
  void CheckJournal(int error);
  template <typename R>
  void ReadRecordOf(std::int32_t n, R& record) {
    constexpr HostFile file = FileOfRecord<R>::file;
    ReadRecord(file, kReadOperationNames[static_cast<std::size_t>(file)], n, record.data());
  }
  static constexpr std::string_view kReadOperationNames[] = {
      "ReadConfig", "ReadUser", "ReadShip",    "ReadPlanet", "ReadSector",
      "ReadPort",   "ReadCorp", "ReadMessage", "ReadJournal"};
  using RecordVisitor = std::function<bool(std::int32_t, const std::uint8_t*)>;
  bool ScanBlocks(HostFile file, std::int32_t first, std::int32_t last, const RecordVisitor& visit);
  void BuildIndexes(HostFile file);
  static std::int32_t RecordsPerBlock(HostFile file);
  // Whole records n, n + 1, ... into `out`, at most `wanted`: how many were read (fewer at the
  // end of the file). A failed read ends the program with that record's report.
  std::int32_t ReadBlock(HostFile file, std::int32_t n, std::int32_t wanted, std::uint8_t* out);
  // After a failed block read (errno set): the report of that record's read, and the end.
  [[noreturn]] void ExitReadError(HostFile file, std::int32_t n);
  void AfterWrite(HostFile file, std::int32_t n, const std::uint8_t* in);
  struct ScanWindow;
  class BlockLease;

  Console& console_;
  std::string dir_ = "/";
  std::array<std::string, std::size(kHostFiles)> paths_;
  std::function<LocalTime()> clock_;
  GameConfig config_{};
  int maxSectors_ = 1000, maxUsers_ = 150, maxShips_ = 800, maxPorts_ = 400, maxPlanets_ = 200;
  std::unique_ptr<Files> files_;
  ChangeJournal* journal_ = nullptr;
  std::vector<ScanWindow*> scans_;                       // the blocks of the passes under way
  std::vector<RecordIndex> indexes_;                     // by RecordKey
  std::vector<std::unique_ptr<std::uint8_t[]>> blocks_;  // kept for the passes, see BlockLease
  std::size_t blocksInUse_ = 0;
};

}  // namespace kald
