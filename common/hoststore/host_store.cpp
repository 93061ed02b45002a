#include "hoststore/host_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "console/colours.h"
#include "console/console.h"
#include "runtime/calendar.h"
#include "runtime/fatal_exit.h"
#include "runtime/rollback_journal.h"
#include "runtime/text.h"

namespace kald {

namespace {

constexpr int kFileNotFound = 2;
constexpr int kFileNotOpen = 103;
constexpr int kSeekError = 156;
constexpr int kNoError = 0;

constexpr HostFile kOpenOrder[] = {HostFile::User,   HostFile::Ship,   HostFile::Message,
                                   HostFile::Planet, HostFile::Corp,   HostFile::Port,
                                   HostFile::Sector, HostFile::Journal};
constexpr HostFile kCloseOrder[] = {HostFile::User,    HostFile::Ship,   HostFile::Planet,
                                    HostFile::Message, HostFile::Corp,   HostFile::Port,
                                    HostFile::Sector,  HostFile::Journal};

int ErrnoCode(IoDirection direction) {
  return IoErrorCode(errno, direction);
}

// Whole-record transfer at byte offset `at`; a short transfer is the disk error of its kind.
int ReadExactly(int fd, std::uint8_t* out, std::size_t size, off_t at) {
  if (fd < 0) return kFileNotOpen;
  std::size_t done = 0;
  while (done < size) {
    ssize_t got = pread(fd, out + done, size - done, at + static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return ErrnoCode(IoDirection::Read);
    if (got == 0) return kDiskReadError;
    done += static_cast<std::size_t>(got);
  }
  return kNoError;
}

int WriteExactly(int fd, const std::uint8_t* in, std::size_t size, off_t at) {
  if (fd < 0) return kFileNotOpen;
  std::size_t done = 0;
  while (done < size) {
    ssize_t put = pwrite(fd, in + done, size - done, at + static_cast<off_t>(done));
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) return ErrnoCode(IoDirection::Write);
    if (put == 0) return kDiskWriteError;
    done += static_cast<std::size_t>(put);
  }
  return kNoError;
}

int CountFromConfig(std::int16_t value) {
  return std::max<int>(0, value);
}

// As many bytes as the file has from `at`, up to size; the bytes read, or -1 (errno set).
ssize_t ReadUpTo(int fd, std::uint8_t* out, std::size_t size, off_t at) {
  std::size_t done = 0;
  while (done < size) {
    ssize_t got = pread(fd, out + done, size - done, at + static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return -1;
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  return static_cast<ssize_t>(done);
}

// Passes read this much at a time: few calls, little memory at any file size.
constexpr std::size_t kScanBlockBytes = 256 * 1024;

constexpr bool EveryRecordFitsABlock() {
  for (const HostFileInfo& info : kHostFiles) {
    if (info.recordSize > kScanBlockBytes) return false;
  }
  return true;
}
static_assert(EveryRecordFitsABlock());

// Where an indexed field lies in its record; the index holds 16-bit keys.
template <typename R, auto Field>
constexpr RecordIndex::KeyField KeyFieldOf() {
  using T = typename decltype(Field)::value_type;
  static_assert(std::is_same_v<T, std::uint8_t> || std::is_same_v<T, RecordIndex::Key>);
  static_assert(Field.offset + sizeof(T) <= R::kSize);
  return {Field.offset, sizeof(T)};
}

struct IndexedField {
  HostFile file;
  RecordIndex::KeyField key;
};

// By RecordKey.
constexpr IndexedField kIndexedFields[] = {
    {HostFile::Planet, KeyFieldOf<PlanetRecord, PlanetRecord::Sector>()},
    {HostFile::Planet, KeyFieldOf<PlanetRecord, PlanetRecord::Owner>()},
    {HostFile::Ship, KeyFieldOf<ShipRecord, ShipRecord::Sector>()},
    {HostFile::Ship, KeyFieldOf<ShipRecord, ShipRecord::LimpetOwner>()},
    {HostFile::User, KeyFieldOf<UserRecord, UserRecord::Ship>()},
    {HostFile::User, KeyFieldOf<UserRecord, UserRecord::Corp>()},
    {HostFile::Message, KeyFieldOf<MessageRecord, MessageRecord::ToUser>()},
};

}  // namespace

// The block of a pass under way; the store's writes into it keep it true.
struct HostStore::ScanWindow {
  HostFile file;
  std::int32_t first = 0;
  std::int32_t count = 0;
  std::uint8_t* bytes = nullptr;
};

// The memory of a block read, kept for the run so that passes do not fault fresh pages in
// every time; one block for each pass under way at once.
class HostStore::BlockLease {
 public:
  explicit BlockLease(HostStore& store) : store_(store) {
    std::vector<std::unique_ptr<std::uint8_t[]>>& blocks = store_.blocks_;
    if (store_.blocksInUse_ == blocks.size())
      blocks.emplace_back(
          new std::uint8_t[kScanBlockBytes]);  // not zeroed: every byte used is read first
    bytes_ = blocks[store_.blocksInUse_++].get();
  }
  ~BlockLease() { --store_.blocksInUse_; }
  BlockLease(const BlockLease&) = delete;
  BlockLease& operator=(const BlockLease&) = delete;
  std::uint8_t* get() const { return bytes_; }

 private:
  HostStore& store_;
  std::uint8_t* bytes_ = nullptr;
};

struct HostStore::Files {
  std::array<int, std::size(kHostFiles)> fd;
  bool open = false;

  Files() { fd.fill(-1); }
  int& operator[](HostFile file) { return fd[static_cast<std::size_t>(file)]; }
};

HostStore::HostStore(Console& console) : console_(console), files_(std::make_unique<Files>()) {
  SetHostDirectory(dir_);
  for (const IndexedField& field : kIndexedFields)
    indexes_.emplace_back(field.key);
}

HostStore::~HostStore() {
  // A program ended by a failed check leaves the files to the operating system.
  for (int fd : files_->fd) {
    if (fd >= 0) close(fd);
  }
}

void HostStore::SetHostDirectory(std::string_view pathToTW) {
  dir_ = pathToTW;
  if (dir_.empty() || dir_.back() != '/') dir_ += '/';
  for (std::size_t i = 0; i < std::size(kHostFiles); ++i)
    paths_[i] = dir_ + std::string(kHostFiles[i].name);
}

void HostStore::SetClock(std::function<LocalTime()> clock) {
  clock_ = std::move(clock);
}

const std::string& HostStore::PathOf(HostFile file) const {
  return paths_[static_cast<std::size_t>(file)];
}

std::int32_t HostStore::RecordCount(HostFile file) const {
  struct stat status {};
  int fd = files_->fd[static_cast<std::size_t>(file)];
  if (fd < 0 || fstat(fd, &status) != 0) return 0;
  auto records = static_cast<std::uint64_t>(status.st_size) / InfoOf(file).recordSize;
  return static_cast<std::int32_t>(std::min<std::uint64_t>(records, INT32_MAX));
}

// --- the error report

bool HostStore::IoCheck(int code, std::string_view context, bool fatal) {
  if (code == kNoError) return false;
  if (fatal) {
    console_.CopyFailure("**ERROR** [" + std::to_string(code) + "] - " +
                         std::string(IoErrorMessage(code)));
    console_.CopyFailure("This error occurred: " + std::string(context));
  }
  console_.SetTextColour(colour::LightGreen);
  console_.Write("**ERROR** ");
  console_.SetTextColour(colour::Green);
  console_.Write("[");
  console_.SetTextColour(colour::LightGreen);
  console_.Write(std::to_string(code));
  console_.SetTextColour(colour::Green);
  console_.Write("] - ");
  console_.SetTextColour(colour::LightGreen);
  console_.WriteLine(IoErrorMessage(code));
  console_.SetTextColour(colour::Green);
  console_.Write("This error occurred: ");
  console_.WriteLine(context);
  return true;
}

// A change that could not be journaled is not made: the run stops and rolls back.
void HostStore::CheckJournal(int error) {
  if (error == 0) return;
  IoCheck(IoErrorCode(error, IoDirection::Write), "WRITING " + std::string(kJournalFileName), true);
  throw FatalExit{exitcode::kModuleFile};
}

void HostStore::BeforeModuleChange(const std::string& path) {
  if (journal_ != nullptr) CheckJournal(journal_->BeforeModuleChange(path));
}

// The context text is built only when the check fails: record transfers are the run's hot path.
template <typename Context>
void HostStore::CheckOrExitWith(int code, const Context& context, int exitCode) {
  if (code != kNoError) CheckOrExit(code, context(), exitCode);
}

void HostStore::CheckOrExit(int code, std::string_view context, int exitCode) {
  if (IoCheck(code, context, true)) throw FatalExit{exitCode};
}

void HostStore::ExitNegativeRecord(std::string_view operation, std::int32_t n) {
  console_.SetTextColour(colour::LightGreen);
  console_.WriteLine("**ERROR** ");
  console_.SetTextColour(colour::Green);
  console_.Write("Negative Record Number passed to " + std::string(operation) + "() - Record #");
  console_.SetTextColour(colour::LightGreen);
  console_.WriteLine(std::to_string(n));
  console_.CopyFailure("**ERROR** Negative Record Number passed to " + std::string(operation) +
                       "() - Record #" + std::to_string(n));
  throw FatalExit{exitcode::kGeneral};
}

// --- configuration

bool HostStore::OpenConfig() {
  std::string path = PathOf(HostFile::Config);
  // Non-blocking: a FIFO in its place fails the read instead of hanging the program.
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (IoCheck(fd < 0 ? ErrnoCode(IoDirection::Read) : kNoError, "Opening " + path, true))
    return false;
  GameConfig read;
  int code = ReadExactly(fd, read.data(), GameConfig::kSize, 0);
  close(fd);
  if (IoCheck(code, "Reading " + path, true)) return false;

  config_ = read;
  maxPlanets_ = CountFromConfig(config_.get(GameConfig::MaxPlanets));
  maxPorts_ = CountFromConfig(config_.get(GameConfig::MaxPorts));
  maxShips_ = CountFromConfig(config_.get(GameConfig::MaxShips));
  maxUsers_ = CountFromConfig(config_.get(GameConfig::MaxUsers));
  maxSectors_ = std::min(CountFromConfig(config_.get(GameConfig::MaxSectors)), kSectorLimit);
  if (config_.get(GameConfig::Today) == 0) {
    config_.set(GameConfig::Today, config_.get(GameConfig::StartDay));
    WriteConfig();
  }
  return true;
}

void HostStore::WriteConfig() {
  // Written over the old record rather than after truncating, so that a failed write cannot
  // leave the host without its configuration; the file is then cut to its one record. A write
  // that fails ends the run: going on would report success for a change that never happened.
  const std::string& path = PathOf(HostFile::Config);
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  CheckOrExitWith(
      fd < 0 ? ErrnoCode(IoDirection::Write) : kNoError, [&] { return "Creating " + path; },
      exitcode::kGeneral);
  if (journal_ != nullptr) {
    const int error = journal_->BeforeWrite(path, fd, 0, {config_.data(), GameConfig::kSize});
    if (error != 0) close(fd);
    CheckJournal(error);
  }
  int code = WriteExactly(fd, config_.data(), GameConfig::kSize, 0);
  if (code == kNoError && ftruncate(fd, GameConfig::kSize) != 0) {
    code = ErrnoCode(IoDirection::Write);
  }
  if (close(fd) != 0 && code == kNoError) code = ErrnoCode(IoDirection::Write);
  CheckOrExitWith(
      code, [&] { return "Writing " + path; }, exitcode::kGeneral);
}

// --- the data files

void HostStore::OpenDataFile(HostFile file) {
  std::string path = PathOf(file);
  int fd = open(path.c_str(), O_RDWR);
  (*files_)[file] = fd;
  CheckOrExit(fd < 0 ? ErrnoCode(IoDirection::Read) : kNoError, "OPENING " + path,
              InfoOf(file).exitCode);
}

// The message and journal files are created when missing; any other failure to open them shows
// at their first use.
void HostStore::OpenOrCreate(HostFile file) {
  std::string path = PathOf(file);
  int fd = open(path.c_str(), O_RDWR);
  bool missing = fd < 0 && ErrnoCode(IoDirection::Read) == kFileNotFound;
  if (missing && journal_ != nullptr) CheckJournal(journal_->BeforeCreate(path));
  if (missing) fd = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0666);
  (*files_)[file] = fd;
  if (missing && fd >= 0 && file == HostFile::Message) {
    MessageRecord first;
    first.set(MessageRecord::ToUser, 1);
    first.set(MessageRecord::FromCode, 0);
    first.set(MessageRecord::Time, TimeText());
    first.set(MessageRecord::Date, DateText());
    PostMessage(first);
  }
}

void HostStore::OpenHostFiles() {
  files_->open = true;
  ForgetIndexes();
  for (HostFile file : kOpenOrder) {
    if (file == HostFile::Message || file == HostFile::Journal) {
      OpenOrCreate(file);
    } else {
      OpenDataFile(file);
    }
  }
}

void HostStore::CloseDataFile(HostFile file) {
  int& fd = (*files_)[file];
  int code = fd < 0 ? kFileNotOpen : kNoError;
  if (fd >= 0 && close(fd) != 0) code = ErrnoCode(IoDirection::Write);
  fd = -1;
  CheckOrExit(code, "CLOSING " + PathOf(file), InfoOf(file).exitCode);
}

void HostStore::CloseHostFiles() {
  // Closing twice (a failure path and the normal end) is harmless.
  if (!files_->open) return;
  files_->open = false;
  ForgetIndexes();
  for (HostFile file : kCloseOrder)
    CloseDataFile(file);
}

// --- record transfer

void HostStore::ReadRecord(HostFile file, std::string_view operation, std::int32_t n,
                           std::uint8_t* out) {
  if (n < 0) ExitNegativeRecord(operation, n);
  const HostFileInfo& info = InfoOf(file);
  auto where = [&] { return std::to_string(n) + ", " + PathOf(file); };
  int fd = (*files_)[file];
  CheckOrExitWith(
      fd < 0 ? kFileNotOpen : kNoError, [&] { return "SEEKING During READ, Record #" + where(); },
      info.exitCode);
  // A record beyond the end of the file reads short: "Disk read error.", never outside bytes.
  CheckOrExitWith(
      ReadExactly(fd, out, info.recordSize, static_cast<off_t>(n) * info.recordSize),
      [&] { return "READING Record #" + where(); }, info.exitCode);
}

template <typename SeekContext, typename WriteContext>
void HostStore::WriteAt(HostFile file, std::int32_t n, const std::uint8_t* in,
                        const SeekContext& seekContext, const WriteContext& writeContext,
                        int exitCode) {
  int fd = (*files_)[file];
  // Writing past the end would leave a gap of records the host never wrote: refused.
  int seekCode = fd < 0 ? kFileNotOpen : (n > RecordCount(file) ? kSeekError : kNoError);
  CheckOrExitWith(seekCode, seekContext, exitCode);
  const HostFileInfo& info = InfoOf(file);
  const auto offset = static_cast<off_t>(n) * static_cast<off_t>(info.recordSize);
  if (journal_ != nullptr)
    CheckJournal(journal_->BeforeWrite(PathOf(file), fd, static_cast<std::uint64_t>(offset),
                                       {in, info.recordSize}));
  CheckOrExitWith(WriteExactly(fd, in, info.recordSize, offset), writeContext, exitCode);
  AfterWrite(file, n, in);
}

void HostStore::AfterWrite(HostFile file, std::int32_t n, const std::uint8_t* in) {
  const std::size_t size = InfoOf(file).recordSize;
  for (ScanWindow* window : scans_) {
    if (window->file == file && n >= window->first && n < window->first + window->count) {
      std::copy_n(in, size, window->bytes + static_cast<std::size_t>(n - window->first) * size);
    }
  }
  for (std::size_t k = 0; k < indexes_.size(); ++k) {
    if (kIndexedFields[k].file == file) indexes_[k].Update(n, in);
  }
}

// --- passes over a file

bool HostStore::ScanBlocks(HostFile file, std::int32_t first, std::int32_t last,
                           const RecordVisitor& visit) {
  const std::string_view operation = kReadOperationNames[static_cast<std::size_t>(file)];
  if (first < 0) ExitNegativeRecord(operation, first);
  const std::size_t size = InfoOf(file).recordSize;
  const BlockLease block(*this);
  ScanWindow window{file, 0, 0, block.get()};
  const std::int32_t blockRecords = std::max(1, std::min(RecordsPerBlock(file), last - first + 1));
  scans_.push_back(&window);
  struct Leave {
    std::vector<ScanWindow*>& scans;
    ~Leave() { scans.pop_back(); }
  } leave{scans_};

  for (std::int32_t n = first; n <= last;) {
    const std::int32_t wanted = std::min(blockRecords, last - n + 1);
    // A file not open: the record's own read reports it.
    if ((*files_)[file] < 0) ReadRecord(file, operation, n, window.bytes);
    window.first = n;
    window.count = ReadBlock(file, n, wanted, window.bytes);
    for (std::int32_t i = 0; i < window.count; ++i) {
      if (!visit(n + i, window.bytes + static_cast<std::size_t>(i) * size)) return false;
    }
    n += window.count;
    if (window.count < wanted) {
      // The end of the file: the record's own read reports it as a pass record by record
      // would, and ends the program; should the file have grown meanwhile, the pass goes on.
      window.count = 0;
      std::vector<std::uint8_t> record(size);
      ReadRecord(file, operation, n, record.data());
      if (!visit(n, record.data())) return false;
      ++n;
    }
  }
  return true;
}

std::int32_t HostStore::RecordsPerBlock(HostFile file) {
  return static_cast<std::int32_t>(
      std::max<std::size_t>(1, kScanBlockBytes / InfoOf(file).recordSize));
}

std::int32_t HostStore::ReadBlock(HostFile file, std::int32_t n, std::int32_t wanted,
                                  std::uint8_t* out) {
  const std::size_t size = InfoOf(file).recordSize;
  const ssize_t got = ReadUpTo((*files_)[file], out, static_cast<std::size_t>(wanted) * size,
                               static_cast<off_t>(n) * static_cast<off_t>(size));
  if (got < 0) ExitReadError(file, n);
  return static_cast<std::int32_t>(static_cast<std::size_t>(got) / size);
}

void HostStore::ExitReadError(HostFile file, std::int32_t n) {
  int code = ErrnoCode(IoDirection::Read);
  if (code == kNoError) code = kDiskReadError;
  CheckOrExit(code, "READING Record #" + std::to_string(n) + ", " + PathOf(file),
              InfoOf(file).exitCode);
  throw FatalExit{InfoOf(file).exitCode};
}

void HostStore::ForgetIndexes() {
  for (RecordIndex& index : indexes_)
    index.Forget();
}

void HostStore::BuildIndexes(HostFile file) {
  std::vector<RecordIndex*> building;
  for (std::size_t k = 0; k < indexes_.size(); ++k) {
    if (kIndexedFields[k].file != file) continue;
    indexes_[k].Forget();
    building.push_back(&indexes_[k]);
  }
  const std::size_t size = InfoOf(file).recordSize;
  const auto expected = static_cast<std::size_t>(RecordCount(file));
  for (RecordIndex* index : building)
    index->Reserve(expected);
  const std::int32_t perBlock = RecordsPerBlock(file);
  const BlockLease block(*this);
  // Records past the end stay unknown: the index names them, and their own read reports.
  for (std::int32_t n = 0; (*files_)[file] >= 0;) {
    const std::int32_t whole = ReadBlock(file, n, perBlock, block.get());
    for (RecordIndex* index : building)
      index->Append(block.get(), static_cast<std::size_t>(whole), size);
    n += whole;
    if (whole < perBlock) break;
  }
  for (RecordIndex* index : building)
    index->FinishBuilding();
}

std::int32_t HostStore::NextRecordWith(RecordKey key, std::int32_t value, std::int32_t after,
                                       std::int32_t last) {
  const auto k = static_cast<std::size_t>(key);
  if (!indexes_[k].Built()) BuildIndexes(kIndexedFields[k].file);
  return indexes_[k].Next(value, after, last);
}

void HostStore::WriteRecord(HostFile file, std::string_view operation, std::int32_t n,
                            const std::uint8_t* in) {
  if (n < 0) ExitNegativeRecord(operation, n);
  auto where = [&] { return std::to_string(n) + ", " + PathOf(file); };
  WriteAt(
      file, n, in, [&] { return "SEEKING During WRITE, Record #" + where(); },
      [&] { return "WRITING Record #" + where(); }, InfoOf(file).exitCode);
}

void HostStore::ReadUser(std::int32_t n, UserRecord& record) {
  ReadRecord(HostFile::User, "ReadUser", n, record.data());
}
void HostStore::WriteUser(std::int32_t n, const UserRecord& record) {
  WriteRecord(HostFile::User, "WriteUser", n, record.data());
}
void HostStore::ReadShip(std::int32_t n, ShipRecord& record) {
  ReadRecord(HostFile::Ship, "ReadShip", n, record.data());
}
void HostStore::WriteShip(std::int32_t n, const ShipRecord& record) {
  WriteRecord(HostFile::Ship, "WriteShip", n, record.data());
}
void HostStore::ReadPlanet(std::int32_t n, PlanetRecord& record) {
  ReadRecord(HostFile::Planet, "ReadPlanet", n, record.data());
}
void HostStore::WritePlanet(std::int32_t n, const PlanetRecord& record) {
  WriteRecord(HostFile::Planet, "WritePlanet", n, record.data());
}
void HostStore::ReadSector(std::int32_t n, SectorRecord& record) {
  ReadRecord(HostFile::Sector, "ReadSector", n, record.data());
}
void HostStore::WriteSector(std::int32_t n, const SectorRecord& record) {
  WriteRecord(HostFile::Sector, "WriteSector", n, record.data());
}
void HostStore::ReadPort(std::int32_t n, PortRecord& record) {
  ReadRecord(HostFile::Port, "ReadPort", n, record.data());
}
void HostStore::WritePort(std::int32_t n, const PortRecord& record) {
  WriteRecord(HostFile::Port, "WritePort", n, record.data());
}
void HostStore::ReadCorp(std::int32_t n, CorpRecord& record) {
  ReadRecord(HostFile::Corp, "ReadCorp", n, record.data());
}
void HostStore::WriteCorp(std::int32_t n, const CorpRecord& record) {
  WriteRecord(HostFile::Corp, "WriteCorp", n, record.data());
}
void HostStore::ReadMessage(std::int32_t n, MessageRecord& record) {
  ReadRecord(HostFile::Message, "ReadMessage", n, record.data());
}

void HostStore::WriteAlien(std::int32_t n, const MessageRecord& record) {
  if (n < 0) ExitNegativeRecord("WriteAlien", n);
  const std::string& path = PathOf(HostFile::Message);
  WriteAt(
      HostFile::Message, n, record.data(),
      [&] { return "SEEKING During WRITE, Record # " + std::to_string(n) + ", " + path; },
      [&] { return "WRITING " + path; }, exitcode::kMessage);
}

// --- messages and journal

void HostStore::ReopenMessages() {
  int& fd = (*files_)[HostFile::Message];
  if (fd >= 0) close(fd);
  const std::string& path = PathOf(HostFile::Message);
  fd = open(path.c_str(), O_RDWR);
  CheckOrExitWith(
      fd < 0 ? ErrnoCode(IoDirection::Read) : kNoError,
      [&] { return "RESETTING " + path + " in FindEmptyMessage()"; }, exitcode::kMessage);
}

// The first empty slot from record 1 on. The recipient index names the empty slots (it follows
// every slot the store fills or empties), so no message is read but the one found. The slot is
// read fresh; one filled meanwhile by the host game is passed over.
std::int32_t HostStore::FindEmptyMessage() {
  ReopenMessages();
  MessageRecord candidate;
  const std::int32_t last = RecordCount(HostFile::Message) - 1;
  const auto recipient = RecordKey::MessageRecipient;
  for (std::int32_t n = NextRecordWith(recipient, 0, 0, last); n != 0;
       n = NextRecordWith(recipient, 0, n, last)) {
    ReadMessage(n, candidate);
    if (candidate.get(MessageRecord::ToUser) == 0) return n;
    indexes_[static_cast<std::size_t>(recipient)].Update(n, candidate.data());
  }
  return 0;
}

void HostStore::PostMessage(const MessageRecord& message) {
  std::int32_t n = FindEmptyMessage();
  if (n != 0) {
    WriteAlien(n, message);
    return;
  }
  const std::string& path = PathOf(HostFile::Message);
  WriteAt(
      HostFile::Message, RecordCount(HostFile::Message), message.data(),
      [&] { return "SEEKING During WRITE, End Of File, " + path; },
      [&] { return "WRITING " + path; }, exitcode::kMessage);
}

std::int32_t HostStore::MessageFileSize() {
  return RecordCount(HostFile::Message);
}

void HostStore::WriteJournal(std::string_view text) {
  std::int32_t m = RecordCount(HostFile::Journal);
  JournalRecord entry;
  entry.set(JournalRecord::Text, text);
  entry.set(JournalRecord::Time, TimeText());
  entry.set(JournalRecord::Date, DateText());
  const std::string& path = PathOf(HostFile::Journal);
  WriteAt(
      HostFile::Journal, m, entry.data(),
      [&] { return "SEEKING During WRITE, Record #" + std::to_string(m) + ", " + path; },
      [&] { return "WRITING Record #" + std::to_string(m + 1) + ", " + path; }, exitcode::kGeneral);
}

std::string HostStore::TimeText() const {
  std::string text = FormatTime(0x37, NowText(clock_ ? clock_() : CurrentLocalTime()));
  for (std::size_t i = 0; i < std::min<std::size_t>(8, text.size()); ++i) {
    if (text[i] == ' ') {
      text[i] = '0';
    } else if (text[i] < '0' || text[i] > '9') {
      text[i] = ':';
    }
  }
  return UpperCase(text);
}

std::string HostStore::DateText() const {
  // Day numbers of the 1990s pass 32767: the host's day count is read as an unsigned word here,
  // so those dates come out right instead of as a negative day.
  auto today = static_cast<std::int32_t>(static_cast<std::uint16_t>(Today()));
  Date date = DayNumberToDate(today - 365);
  auto twoDigits = [](int value) {
    std::string digits = std::to_string(value % 100);
    return digits.size() < 2 ? "0" + digits : digits;
  };
  return twoDigits(date.month) + "/" + twoDigits(date.day) + "/" + twoDigits(date.year);
}

}  // namespace kald
