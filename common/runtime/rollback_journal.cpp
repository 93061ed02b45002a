/*
 * Records, before each change a run makes to host files and module files, enough to undo that
 * change, and undoes the changes from this record after a failed or interrupted run.
 * ChangeJournal's Before* methods encode an entry and pass it to Append, which frames it with a
 * length and a check and writes it; the first entry also creates the file and writes its header.
 * Commit optionally syncs the touched files and then deletes the journal. RollBackJournal reads
 * the whole entries with ReadEntries, which stops at the first damaged one, and hands them to
 * Rollback, which walks them newest first and overwrites only regions that still hold bytes this
 * run wrote. The saved_, sized_ and modules_ sets make only the first call per region or file save
 * former state.
 */
#include "runtime/rollback_journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string_view>

namespace kald {

namespace {

// Every journal starts with this text. ReadEntries treats a file without it as holding no entries,
// and marks it torn when it is not empty.
constexpr std::string_view kMagic = "KALDJNL1";
// A journal entry larger than this is damage, not an entry (module files are small).
constexpr std::uint32_t kMaxPayload = 64u << 20;

// The kind byte is the first byte of each checked body. Decode rejects any other value, which ends
// the journal at that entry.
enum Kind : char {
  kBefore = 'B',   // file, offset, region size, former bytes
  kWritten = 'W',  // file, offset, region size, hash of the bytes written
  kLength = 'L',   // file, former length (-1: did not exist)
  kModule = 'M',   // module file, existed, former contents
};

// This is the per-entry check over the kind byte and the payload. Each byte is xored into a 32-bit
// hash, which is then multiplied. Append stores the check after the body, and ReadEntries
// recomputes it.
std::uint32_t Check(std::string_view bytes) {
  std::uint32_t hash = 2166136261u;
  for (unsigned char c : bytes) {
    hash ^= c;
    hash *= 16777619u;
  }
  return hash;
}

// --- encoding

void PutU32(std::string& out, std::uint32_t value) {
  // Values are stored little-endian, low byte first, as Cursor::U32 reads them back; 0x01020304 is
  // stored as 04 03 02 01.
  for (int i = 0; i < 4; ++i)
    out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}
void PutU64(std::string& out, std::uint64_t value) {
  for (int i = 0; i < 8; ++i)
    out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}
// Writes a u32 size followed by the bytes, the form Cursor::Bytes reads back.
void PutBytes(std::string& out, std::string_view bytes) {
  PutU32(out, static_cast<std::uint32_t>(bytes.size()));
  out.append(bytes);
}

// Reads payload fields in order from a view that shrinks as it goes. Each reader returns false
// when too few bytes remain, so Decode can chain them with && and reject a short payload.
class Cursor {
 public:
  explicit Cursor(std::string_view bytes) : bytes_(bytes) {}
  bool U32(std::uint32_t& value) {
    if (bytes_.size() < 4) return false;
    value = 0;
    for (int i = 0; i < 4; ++i)
      value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes_[i])) << (8 * i);
    bytes_.remove_prefix(4);
    return true;
  }
  bool U64(std::uint64_t& value) {
    if (bytes_.size() < 8) return false;
    value = 0;
    for (int i = 0; i < 8; ++i)
      value |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes_[i])) << (8 * i);
    bytes_.remove_prefix(8);
    return true;
  }
  bool Bytes(std::string& value) {
    std::uint32_t size = 0;
    // The declared size is checked against what is left before anything is copied, so a damaged
    // size fails instead of reading past the payload.
    if (!U32(size) || bytes_.size() < size) return false;
    value.assign(bytes_.substr(0, size));
    bytes_.remove_prefix(size);
    return true;
  }
  bool Char(char& value) {
    if (bytes_.empty()) return false;
    value = bytes_.front();
    bytes_.remove_prefix(1);
    return true;
  }
  // Decode requires this at the end of every kind, so a payload with trailing bytes is rejected as
  // damage.
  bool AtEnd() const { return bytes_.empty(); }

 private:
  std::string_view bytes_;
};

// One decoded entry of any kind. The field meanings depend on the kind; bytes holds the former
// contents for kBefore and kModule.
struct Entry {
  char kind = 0;
  std::string file;
  std::uint64_t offset = 0;  // kLength: the former length + 1 (0: did not exist)
  std::uint64_t size = 0;    // region size; kModule: 1 when the file existed
  std::uint64_t hash = 0;
  std::string bytes;
};

// Each branch must consume the payload exactly. The trailing comma expressions store the u32
// region size, or the existed flag, only after every read has succeeded. An unknown kind returns
// false.
bool Decode(char kind, std::string_view payload, Entry& entry) {
  Cursor in(payload);
  entry.kind = kind;
  std::uint32_t size = 0;
  switch (kind) {
    case kBefore:
      return in.Bytes(entry.file) && in.U64(entry.offset) && in.U32(size) &&
             in.Bytes(entry.bytes) && in.AtEnd() && (entry.size = size, true);
    case kWritten:
      return in.Bytes(entry.file) && in.U64(entry.offset) && in.U32(size) && in.U64(entry.hash) &&
             in.AtEnd() && (entry.size = size, true);
    case kLength:
      return in.Bytes(entry.file) && in.U64(entry.offset) && in.AtEnd();
    case kModule: {
      char existed = 0;
      return in.Bytes(entry.file) && in.Char(existed) && in.Bytes(entry.bytes) && in.AtEnd() &&
             (entry.size = existed != 0 ? 1 : 0, true);
    }
    default:
      return false;
  }
}

// Every whole entry; `torn` when the file ends in a partial or damaged one.
bool ReadEntries(const std::string& path, std::vector<Entry>& entries, bool& torn, int& error) {
  const ModuleFileRead file = ReadModuleFile(path);
  if (!file.ok()) {
    error = file.error;
    return false;
  }
  std::string_view rest = file.contents;
  if (!rest.starts_with(kMagic)) {
    // A journal cut before its header was complete protected nothing yet.
    torn = !rest.empty();
    return true;
  }
  rest.remove_prefix(kMagic.size());
  // A frame is [length][kind][payload][check]. For length 10 the frame takes 4 + 1 + 10 + 4 = 19
  // bytes, and rest must hold all of them.
  while (!rest.empty()) {
    Cursor head(rest);
    std::uint32_t length = 0;
    // A length over kMaxPayload, or a frame that runs past the end of the file, stops reading
    // there. The earlier entries still count.
    if (!head.U32(length) || length > kMaxPayload || rest.size() < 4 + 1 + length + 4) break;
    const std::string_view body = rest.substr(4, 1 + length);
    Cursor tail(rest.substr(4 + 1 + length, 4));
    std::uint32_t check = 0;
    Entry entry;
    // The check covers the kind byte and the payload together, matching what Append hashed.
    if (!tail.U32(check) || check != Check(body) || !Decode(body[0], body.substr(1), entry)) break;
    entries.push_back(std::move(entry));
    rest.remove_prefix(4 + 1 + length + 4);
  }
  // Entries after a bad frame are never read, even when they are whole; their leftover bytes only
  // mark the journal torn.
  torn = !rest.empty();
  return true;
}

// Reports name files by their last path component only.
std::string FileNameOf(const std::string& path) {
  return std::filesystem::path(path).filename().string();
}

// Best effort: a path that cannot be opened is skipped, and the result of fsync is not used.
void SyncPath(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Syncs the folder that holds the path, so a created or removed name persists. A bare file name
// uses the working folder.
void SyncFolderOf(const std::string& path) {
  const auto parent = std::filesystem::path(path).parent_path();
  SyncPath(parent.empty() ? std::string(".") : parent.string());
}

// Up to `size` bytes at `offset`, fewer where the file ends; none (errno set) on a read error.
std::optional<std::string> ReadRegion(int fd, std::uint64_t offset, std::uint64_t size) {
  std::string bytes(size, '\0');
  std::uint64_t done = 0;
  while (done < size) {
    const ssize_t got =
        ::pread(fd, bytes.data() + done, size - done, static_cast<off_t>(offset + done));
    // An interrupted read is retried. A zero read means end of file, which leaves the result
    // shorter than size.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::nullopt;
    if (got == 0) break;
    done += static_cast<std::uint64_t>(got);
  }
  bytes.resize(done);
  return bytes;
}

// --- rollback

class Rollback {
 public:
  // Indexes every hash written at each (file, offset). A region may be written several times in a
  // run, and any of those contents counts as the run's own.
  Rollback(std::vector<Entry> entries, RollbackReport& report)
      : entries_(std::move(entries)), report_(report) {
    for (const Entry& e : entries_)
      if (e.kind == kWritten) written_[{e.file, e.offset}].insert(e.hash);
  }
  // Closes every descriptor that Open cached, including after a failed Run.
  ~Rollback() {
    for (auto& [file, fd] : fds_)
      if (fd >= 0) ::close(fd);
  }

  // Entries are undone newest first, so a region saved once but written many times ends at its
  // oldest saved state. The first failure stops the walk, with report_ already filled by Fail.
  // kWritten entries do nothing here, and the descriptors are synced only after every entry has
  // been handled.
  bool Run() {
    for (auto e = entries_.rbegin(); e != entries_.rend(); ++e) {
      bool done = true;
      switch (e->kind) {
        case kBefore:
          done = PutBack(*e);
          break;
        case kLength:
          done = CutBack(*e);
          break;
        case kModule:
          done = RestoreModuleFile(*e);
          break;
        default:
          break;
      }
      if (!done) return false;
    }
    for (auto& [file, fd] : fds_)
      if (fd >= 0 && ::fsync(fd) != 0) return Fail(file, errno);
    return true;
  }

 private:
  // Records the failing file and its errno in the report, and returns false so callers can return
  // it directly.
  bool Fail(const std::string& file, int error) {
    report_.error = error;
    report_.errorFile = file;
    return false;
  }

  // The host file opened for the rollback; -1 when it is not there (nothing to put back).
  int Open(const std::string& file, int& error) {
    // Each file is opened once and its descriptor, or -1, is cached. On a cache hit error is not
    // touched, so the caller's 0 stands.
    auto found = fds_.find(file);
    if (found != fds_.end()) return found->second;
    int fd = ::open(file.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    // A missing file is not an error: the result is -1 with error 0. Any other open failure keeps
    // its errno.
    error = fd < 0 && errno != ENOENT ? errno : 0;
    struct stat status {};
    // Only a regular file is rolled back. Anything else becomes -1 with EINVAL.
    if (fd >= 0 && (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))) {
      ::close(fd);
      fd = -1;
      error = EINVAL;
    }
    fds_[file] = fd;
    return fd;
  }

  // Returns true when the region now holds exactly size bytes whose HashBytes matches one of the
  // run's writes at that offset. A region with no kWritten entry never counts as the run's own.
  bool IsOwn(const std::string& file, std::uint64_t offset, const std::string& current,
             std::uint64_t size) const {
    auto hashes = written_.find({file, offset});
    if (hashes == written_.end() || current.size() != size) return false;
    const auto* data = reinterpret_cast<const std::uint8_t*>(current.data());
    return hashes->second.contains(HashBytes({data, current.size()}));
  }

  bool PutBack(const Entry& e) {
    int error = 0;
    const int fd = Open(e.file, error);
    if (fd < 0) return error == 0 ? true : Fail(e.file, error);
    const auto current = ReadRegion(fd, e.offset, e.size);
    if (!current) return Fail(e.file, errno);
    // The region counts as unchanged when it still begins with the former bytes. Former bytes
    // shorter than the region, from a write that ran past the end, are matched on that prefix.
    if (current->compare(0, e.bytes.size(), e.bytes) == 0 && current->size() >= e.bytes.size())
      return true;  // never changed: the run died before this write
    // Bytes that are neither the former ones nor the run's own belong to someone else and are left
    // alone. They are reported with the record index offset / size; offset 300 with size 100 is
    // record 3.
    if (!IsOwn(e.file, e.offset, *current, e.size)) {
      report_.conflicts.push_back(
          {FileNameOf(e.file), static_cast<std::int64_t>(e.size == 0 ? 0 : e.offset / e.size)});
      return true;
    }
    // Only the former bytes are written back. Any part of the region past the former end is left
    // to that file's kLength entry to cut.
    std::uint64_t done = 0;
    while (done < e.bytes.size()) {
      const ssize_t put = ::pwrite(fd, e.bytes.data() + done, e.bytes.size() - done,
                                   static_cast<off_t>(e.offset + done));
      if (put < 0 && errno == EINTR) continue;
      // A zero-byte write is reported as EIO, so the loop cannot spin forever.
      if (put <= 0) return Fail(e.file, put < 0 ? errno : EIO);
      done += static_cast<std::uint64_t>(put);
    }
    ++report_.restored[FileNameOf(e.file)];
    return true;
  }

  // Everything after the former end must be the run's own records to be cut away.
  bool TailIsOwn(const std::string& file, int fd, std::uint64_t former, std::uint64_t length) {
    // Collects the run's distinct write regions at or past the former end, sorted by offset. They
    // must tile the tail from former with no gap, and each must still hold the run's bytes.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> regions;  // offset, size
    for (const Entry& e : entries_)
      if (e.kind == kWritten && e.file == file && e.offset >= former)
        regions.emplace_back(e.offset, e.size);
    std::sort(regions.begin(), regions.end());
    regions.erase(std::unique(regions.begin(), regions.end()), regions.end());
    // Example: with former 200 and length 400, writes of 100 at 200 and at 300 cover the tail.
    // Without the write at 300 the next offset is not 300, so the result is false.
    std::uint64_t covered = former;
    for (const auto& [offset, size] : regions) {
      if (offset != covered) return false;
      const auto current = ReadRegion(fd, offset, size);
      if (!current || !IsOwn(file, offset, *current, size)) return false;
      covered = offset + size;
      // covered must land exactly on the length, so a region that overshoots a shortened file
      // fails.
      if (covered >= length) break;
    }
    return covered == length;
  }

  bool CutBack(const Entry& e) {
    int error = 0;
    const int fd = Open(e.file, error);
    if (fd < 0) return error == 0 ? true : Fail(e.file, error);
    struct stat status {};
    if (fstat(fd, &status) != 0) return Fail(e.file, errno);
    // kLength stores the former length plus one, so that 0 can mean the file did not exist; a
    // stored 1 is a former empty file.
    const bool existed = e.offset != 0;
    const std::uint64_t former = existed ? e.offset - 1 : 0;
    const auto length = static_cast<std::uint64_t>(status.st_size);
    // A file already at or below its former length needs no cut.
    if (length <= former && existed) return true;
    // A record index of -1 marks appended records that are not the run's own.
    if (length > former && !TailIsOwn(e.file, fd, former, length)) {
      report_.conflicts.push_back({FileNameOf(e.file), -1});
      return true;
    }
    // A created file is removed. Its descriptor is closed first and cached as -1, so later entries
    // and the destructor skip it.
    if (!existed) {
      ::close(fd);
      fds_[e.file] = -1;
      if (::unlink(e.file.c_str()) != 0 && errno != ENOENT) return Fail(e.file, errno);
    } else if (::ftruncate(fd, static_cast<off_t>(former)) != 0) {
      return Fail(e.file, errno);
    }
    report_.truncated.push_back(FileNameOf(e.file));
    return true;
  }

  // Puts a module file back whole from its saved contents, or deletes it if it did not exist. A
  // file that is already gone counts as deleted.
  bool RestoreModuleFile(const Entry& e) {
    const int error = e.size != 0 ? ReplaceModuleFile(e.file, e.bytes) : DeleteModuleFile(e.file);
    if (error != 0 && !(e.size == 0 && error == ENOENT)) return Fail(e.file, error);
    report_.moduleFiles.push_back(FileNameOf(e.file));
    return true;
  }

  std::vector<Entry> entries_;
  RollbackReport& report_;
  // Maps (file, offset) to every hash written there during the run.
  std::map<std::pair<std::string, std::uint64_t>, std::set<std::uint64_t>> written_;
  // Descriptors by path; -1 for files that are missing or refused.
  std::map<std::string, int> fds_;
};

}  // namespace

// BeforeWrite applies it to the bytes about to be written, and IsOwn to the bytes read back, over
// the same region size.
std::uint64_t HashBytes(std::span<const std::uint8_t> bytes) {
  std::uint64_t hash = 14695981039346656037ull;
  for (std::uint8_t c : bytes) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  return hash;
}

int RollbackReport::recordCount() const {
  int count = 0;
  for (const auto& [file, records] : restored)
    count += records;
  return count;
}

// --- writing the journal

void ChangeJournal::Start(const std::string& path, bool sync) {
  // Only stores the path and the sync flag. No file exists until the first entry, so a run that
  // changes nothing leaves no journal.
  path_ = path;
  sync_ = sync;
}

// Does nothing when no journal was started. The first entry opens the file as new and writes the
// header in the same write. With sync, the folder is synced so the new name survives, and each
// entry is synced before Append returns.
int ChangeJournal::Append(char kind, const std::string& payload) {
  if (path_.empty()) return 0;
  std::string entry;
  if (!writer_.IsOpen()) {
    if (const int error = writer_.Open(path_, ModuleFileWriter::Mode::CreateNew); error != 0)
      return error;
    entry.append(kMagic);
    if (sync_) SyncFolderOf(path_);
  }
  // The length field counts only the payload, while the check also covers the kind byte.
  const std::string body = std::string(1, kind) + payload;
  PutU32(entry, static_cast<std::uint32_t>(payload.size()));
  entry += body;
  PutU32(entry, Check(body));
  if (const int error = writer_.Write(entry); error != 0) return error;
  return sync_ ? writer_.Sync() : 0;
}

int ChangeJournal::BeforeWrite(const std::string& file, int fd, std::uint64_t offset,
                               std::span<const std::uint8_t> bytes) {
  // Former state is saved only at the first write to each (file, offset). Later writes there only
  // add their hash, because the first saved bytes are what rollback must restore.
  if (path_.empty()) return 0;
  if (!saved_.contains({file, offset})) {
    struct stat status {};
    if (fstat(fd, &status) != 0) return errno;
    const auto length = static_cast<std::uint64_t>(status.st_size);
    // A write that reaches past the current end saves the length once per file, before the file
    // grows. For example, a length of 250 and a write of 100 at offset 200 saves 251.
    if (offset + bytes.size() > length && !sized_.contains(file)) {
      std::string payload;
      PutBytes(payload, file);
      PutU64(payload, length + 1);
      if (const int error = Append(kLength, payload); error != 0) return error;
      sized_.insert(file);
    }
    // Only the part inside the current file has former bytes. For the same write, the 50 bytes at
    // 200 are saved, with a region size of 100.
    if (offset < length) {
      const std::uint64_t size = std::min<std::uint64_t>(bytes.size(), length - offset);
      const auto former = ReadRegion(fd, offset, size);
      if (!former) return errno;
      // A short read refuses the write with EIO.
      if (former->size() != size) return EIO;
      std::string payload;
      PutBytes(payload, file);
      PutU64(payload, offset);
      PutU32(payload, static_cast<std::uint32_t>(bytes.size()));
      PutBytes(payload, *former);
      if (const int error = Append(kBefore, payload); error != 0) return error;
    }
    saved_.insert({file, offset});
  }
  std::string payload;
  PutBytes(payload, file);
  PutU64(payload, offset);
  PutU32(payload, static_cast<std::uint32_t>(bytes.size()));
  // Every write, first or not, records the hash of its bytes, so rollback can tell them apart from
  // someone else's.
  PutU64(payload, HashBytes(bytes));
  return Append(kWritten, payload);
}

int ChangeJournal::BeforeCreate(const std::string& file) {
  // A stored length of 0 marks a file that did not exist, so rollback deletes it. The call is
  // skipped when the file's length is already saved.
  if (path_.empty() || sized_.contains(file)) return 0;
  std::string payload;
  PutBytes(payload, file);
  PutU64(payload, 0);
  if (const int error = Append(kLength, payload); error != 0) return error;
  sized_.insert(file);
  return 0;
}

int ChangeJournal::BeforeModuleChange(const std::string& file) {
  if (path_.empty() || modules_.contains(file)) return 0;
  // A link or a name that is no regular file is never changed (the change itself refuses it),
  // so there is nothing to put back.
  if (ReplaceableName(file) != 0) return 0;
  // A missing file is saved as not existing, with empty contents. Any other read failure refuses
  // the change.
  const ModuleFileRead former = ReadModuleFile(file);
  if (!former.ok() && former.outcome != ReadOutcome::Missing) return former.error;
  std::string payload;
  PutBytes(payload, file);
  payload.push_back(former.ok() ? 1 : 0);
  PutBytes(payload, former.contents);
  if (const int error = Append(kModule, payload); error != 0) return error;
  modules_.insert(file);
  return 0;
}

// Nothing is done when no entry was ever written. With sync, every file the journal protects is
// synced before the journal is deleted, so the changes are on disk before the record that could
// undo them goes.
int ChangeJournal::Commit() {
  if (!writer_.IsOpen()) return 0;
  if (sync_) {
    std::set<std::string> changed(sized_.begin(), sized_.end());
    for (const auto& [file, offset] : saved_)
      changed.insert(file);
    changed.insert(modules_.begin(), modules_.end());
    for (const std::string& file : changed)
      SyncPath(file);
  }
  if (const int error = writer_.Close(); error != 0) return error;
  if (::unlink(path_.c_str()) != 0 && errno != ENOENT) return errno;
  if (sync_) SyncFolderOf(path_);
  // The sets are cleared, so later changes through the same journal save former state again.
  saved_.clear();
  sized_.clear();
  modules_.clear();
  return 0;
}

// No journal file gives an empty report with found false. A journal that cannot be read, or a
// rollback that fails, is kept with the error in the report. Conflicts do not stop the rollback,
// and the journal is still deleted.
RollbackReport RollBackJournal(const std::string& journalPath) {
  RollbackReport report;
  if (!ModuleNameTaken(journalPath)) return report;
  report.found = true;
  std::vector<Entry> entries;
  int error = 0;
  if (!ReadEntries(journalPath, entries, report.torn, error)) {
    report.error = error;
    report.errorFile = journalPath;
    return report;
  }
  Rollback rollback(std::move(entries), report);
  if (!rollback.Run()) return report;
  if (::unlink(journalPath.c_str()) != 0 && errno != ENOENT) {
    report.error = errno;
    report.errorFile = journalPath;
    return report;
  }
  SyncFolderOf(journalPath);
  return report;
}

}  // namespace kald
