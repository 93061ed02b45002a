/*
 * Loads the host's files into a HostSnapshot in one pass. Each file is opened through a read-only,
 * non-blocking descriptor that accepts only regular files. ReadHostSnapshot reads the
 * configuration first, because its counts bound how many user, ship, planet and sector records are
 * read. ReadRecords then fills each record vector, and ReadJournalTail takes the newest journal
 * entries. A data file that cannot be opened or read stops the load with a ReadFailure; a file
 * shorter than the configuration expects, or a journal that fails to read, only adds a note.
 */
#include "kaldstat/host_snapshot.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "hoststore/host_store.h"

namespace kald::stat {

namespace {

// A host file opened for reading only. Non-blocking, so a FIFO in its place fails instead of
// hanging the program; only regular files are read.
class ReadOnlyFile {
 public:
  // Open can fail after the descriptor was opened, when fstat fails or the file is not regular, so
  // the destructor closes fd_ in every case.
  ~ReadOnlyFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  // 0 or the I/O error code.
  int Open(const std::string& path) {
    // O_NOCTTY keeps a terminal device in the file's place from becoming the controlling terminal,
    // and O_CLOEXEC keeps the descriptor out of any child process.
    fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd_ < 0) return IoErrorCode(errno);
    struct stat status {};
    if (::fstat(fd_, &status) != 0) return IoErrorCode(errno);
    // A directory reports EISDIR; any other non-regular file, such as a FIFO, device or socket,
    // reports EINVAL.
    if (!S_ISREG(status.st_mode)) return IoErrorCode(S_ISDIR(status.st_mode) ? EISDIR : EINVAL);
    size_ = static_cast<std::uint64_t>(status.st_size);
    return 0;
  }
  std::uint64_t Size() const { return size_; }
  // Exactly `size` bytes at `at`, or the I/O error code (a short read is a disk read error).
  int Read(std::uint8_t* out, std::size_t size, std::uint64_t at) const {
    // pread leaves the file offset alone, so records can be read at any position. The loop retries
    // on EINTR and continues after a partial read. Reaching end of file before `size` bytes have
    // been read counts as kDiskReadError.
    std::size_t done = 0;
    while (done < size) {
      const ssize_t got = ::pread(fd_, out + done, size - done, static_cast<off_t>(at + done));
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) return IoErrorCode(errno);
      if (got == 0) return kDiskReadError;
      done += static_cast<std::size_t>(got);
    }
    return 0;
  }

 private:
  int fd_ = -1;
  std::uint64_t size_ = 0;
};

int CountFromConfig(std::int16_t value) {
  // A negative count in the configuration is taken as zero, so later loops over 1..count run no
  // times.
  return std::max<int>(0, value);
}

// Records 0..max of the file, as many as it holds whole; a shorter file is noted.
template <typename R>
std::optional<ReadFailure> ReadRecords(const std::string& directory, int max, std::string_view what,
                                       std::vector<R>& records, std::vector<std::string>& notes) {
  const HostFileInfo& info = InfoOf(FileOfRecord<R>::file);
  const std::string path = directory + std::string(info.name);
  ReadOnlyFile file;
  if (const int code = file.Open(path); code != 0) return ReadFailure{code, "OPENING " + path};
  // Only whole records count, so a trailing partial record is ignored. Record 0 is read too, which
  // makes each vector index equal its record number. For example, max 100 wants 101 records, and a
  // 5050-byte file of 50-byte records holds exactly 101.
  const std::uint64_t held = file.Size() / R::kSize;
  const std::uint64_t wanted = static_cast<std::uint64_t>(max) + 1;
  records.resize(static_cast<std::size_t>(std::min(held, wanted)));
  for (std::size_t n = 0; n < records.size(); ++n) {
    if (const int code = file.Read(records[n].data(), R::kSize, n * R::kSize); code != 0)
      return ReadFailure{code, "READING Record #" + std::to_string(n) + ", " + path};
  }
  // The note reports held - 1 because record 0 is not one of the numbered records. With max 0 no
  // note is written, even for an empty file.
  if (held < wanted && max > 0) {
    notes.push_back(std::string(info.name) + " holds " + std::to_string(held == 0 ? 0 : held - 1) +
                    " of " + std::to_string(max) + " " + std::string(what) +
                    " records; the others count as empty.");
  }
  return std::nullopt;
}

// The last entries of the daily journal, which the host and the module only ever append to.
void ReadJournalTail(const std::string& directory, HostSnapshot& snapshot) {
  const std::string path = directory + std::string(InfoOf(HostFile::Journal).name);
  ReadOnlyFile file;
  int code = file.Open(path);
  if (code == 2) return;  // no journal yet: nothing has happened
  // Any open failure other than the one returned above leaves held at 0 and falls through to the
  // note below.
  const std::uint64_t held = code == 0 ? file.Size() / JournalRecord::kSize : 0;
  // Only the newest kJournalScanLimit entries are read. For example, 25000 held entries give first
  // = 5000, so records 5000..24999 are read, oldest first.
  const std::uint64_t first = held > kJournalScanLimit ? held - kJournalScanLimit : 0;
  snapshot.journal.resize(static_cast<std::size_t>(held - first));
  // The loop stops at the first failed read. That failure then discards every entry already read,
  // so a partial tail is never shown.
  for (std::size_t i = 0; code == 0 && i < snapshot.journal.size(); ++i)
    code = file.Read(snapshot.journal[i].data(), JournalRecord::kSize,
                     (first + i) * JournalRecord::kSize);
  if (code != 0) {
    snapshot.journal.clear();
    snapshot.notes.push_back(path + " could not be read (" + std::string(IoErrorMessage(code)) +
                             "); no events are shown.");
  }
}

}  // namespace

bool HostSnapshot::IsFedSpace(int sector) const {
  return (sector >= 1 && sector <= 10) || sector == config.get(GameConfig::SpecialSector1) ||
         sector == config.get(GameConfig::SpecialSector2) ||
         sector == config.get(GameConfig::SpecialSector3);
}

std::vector<int> HostSnapshot::Warps(int sector) const {
  // Duplicate slots are dropped. So are warps to numbers that are not sectors of the snapshot, 0
  // among them.
  std::vector<int> warps;
  const SectorRecord* record = Sector(sector);
  if (record == nullptr) return warps;
  for (int k = 1; k <= SectorRecord::kWarpSlots; ++k) {
    const int w = record->Warp(k);
    if (IsSector(w) && std::find(warps.begin(), warps.end(), w) == warps.end()) warps.push_back(w);
  }
  return warps;
}

std::optional<ReadFailure> ReadHostSnapshot(const std::string& directory, HostSnapshot& snapshot) {
  // The snapshot is reset first, so a failure part way through leaves only what this call read
  // before it, never data from an earlier call.
  snapshot = HostSnapshot{};
  snapshot.directory = directory;
  const std::string configPath = directory + std::string(InfoOf(HostFile::Config).name);
  {
    ReadOnlyFile file;
    // Unlike the record files, the configuration must hold the full GameConfig::kSize bytes. A
    // shorter file is a failure, because Read reports a short read as kDiskReadError.
    if (const int code = file.Open(configPath); code != 0)
      return ReadFailure{code, "Opening " + configPath};
    if (const int code = file.Read(snapshot.config.data(), GameConfig::kSize, 0); code != 0)
      return ReadFailure{code, "Reading " + configPath};
  }
  const GameConfig& config = snapshot.config;
  // maxSectors is clamped to HostStore::kSectorLimit, so the sector vector and every loop over
  // sectors stay within that limit.
  snapshot.maxSectors =
      std::min(CountFromConfig(config.get(GameConfig::MaxSectors)), HostStore::kSectorLimit);
  snapshot.maxUsers = CountFromConfig(config.get(GameConfig::MaxUsers));
  snapshot.maxShips = CountFromConfig(config.get(GameConfig::MaxShips));
  snapshot.maxPlanets = CountFromConfig(config.get(GameConfig::MaxPlanets));
  snapshot.today = config.get(GameConfig::Today);
  // The programs take the start day for a host that has not counted a day yet.
  if (snapshot.today == 0) snapshot.today = config.get(GameConfig::StartDay);
  if (config.get(GameConfig::MaxSectors) > HostStore::kSectorLimit) {
    snapshot.notes.push_back(
        "TWCFIG.DAT names " + std::to_string(config.get(GameConfig::MaxSectors)) +
        " sectors; only the first " + std::to_string(HostStore::kSectorLimit) + " are looked at.");
  }

  auto& notes = snapshot.notes;
  // The files are read in this order, and the first failure returns at once, leaving the later
  // vectors empty.
  if (auto failure = ReadRecords(directory, snapshot.maxUsers, "user", snapshot.users, notes))
    return failure;
  if (auto failure = ReadRecords(directory, snapshot.maxShips, "ship", snapshot.ships, notes))
    return failure;
  if (auto failure = ReadRecords(directory, snapshot.maxPlanets, "planet", snapshot.planets, notes))
    return failure;
  if (auto failure = ReadRecords(directory, snapshot.maxSectors, "sector", snapshot.sectors, notes))
    return failure;
  if (auto failure = ReadRecords(directory, kCorpRecords, "corporation", snapshot.corps, notes))
    return failure;
  // The journal comes last and can only add a note, never fail the snapshot.
  ReadJournalTail(directory, snapshot);
  return std::nullopt;
}

}  // namespace kald::stat
