// A preloaded library that makes one chosen file operation fail, or kills the process there,
// for the I/O fault and kill sweeps of the safety tests. Only operations on regular files under
// KALD_FAULT_ROOT are counted, so pipes, the terminal, /proc and library loading never move the
// count.
//
// Environment:
//   KALD_FAULT_ROOT        the folder whose files count (nothing counts without it)
//   KALD_FAULT_AT=N        fail the Nth counted operation (1-based); 0 or unset: never
//   KALD_FAULT_ERRNO       EIO (default) or ENOSPC
//   KALD_FAULT_OPS         comma list of open,read,write,close,rename,fsync,truncate (default all)
//   KALD_FAULT_PATHS       comma list of path pieces; only paths holding one of them count
//   KALD_FAULT_SKIP        comma list of path pieces; paths holding one of them never count
//   KALD_FAULT_PERSIST=1   every counted operation from the Nth on fails, not only the Nth
//   KALD_FAULT_COUNT_FILE  at exit: the count on the first line, then "fired KIND PATH" when the
//                          fault was given
//   KALD_FAULT_KILL=1      at the Nth counted operation the process kills itself (SIGKILL) before
//                          the operation, as a power cut or the out-of-memory killer would stop it
//   KALD_FAULT_KILL=half   the same, but a write first writes the first half of its bytes, so the
//                          file is left with a torn end
//   KALD_FAULT_TRACE       a file that gets "N KIND PATH" for every counted operation

#undef _FORTIFY_SOURCE
#undef _FILE_OFFSET_BITS

#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace {

enum class Kill { kNo, kBefore, kHalfway };

enum Kind { kOpen, kRead, kWrite, kClose, kRename, kFsync, kTruncate, kKinds };
const char* const kKindNames[kKinds] = {"open",   "read",  "write",   "close",
                                        "rename", "fsync", "truncate"};

constexpr int kMaxFds = 1024;
constexpr size_t kPathLength = 512;
constexpr int kMaxPieces = 16;

struct Settings {
  bool ready = false;
  long at = 0;
  int error = EIO;
  bool persist = false;
  Kill kill = Kill::kNo;
  bool kinds[kKinds] = {};
  struct Pieces {
    char piece[kMaxPieces][kPathLength] = {};
    int count = 0;
  } paths, skip;
  char root[PATH_MAX] = {};
  char realRoot[PATH_MAX] = {};
  char countFile[PATH_MAX] = {};
  int trace = -1;
};

Settings settings;
long counted = 0;
char fired[kPathLength + 32] = {};

// Per descriptor: the path it was opened with (for openat and for the filter) and whether it is
// a regular file under the root.
char fdPath[kMaxFds][kPathLength];
bool fdCounts[kMaxFds];

template <typename F>
F Real(F& slot, const char* name) {
  if (slot == nullptr) slot = reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
  return slot;
}

using OpenAtFn = int (*)(int, const char*, int, ...);
using ReadFn = ssize_t (*)(int, void*, size_t);
using PreadFn = ssize_t (*)(int, void*, size_t, off_t);
using Pread64Fn = ssize_t (*)(int, void*, size_t, off64_t);
using WriteFn = ssize_t (*)(int, const void*, size_t);
using PwriteFn = ssize_t (*)(int, const void*, size_t, off_t);
using Pwrite64Fn = ssize_t (*)(int, const void*, size_t, off64_t);
using CloseFn = int (*)(int);
using RenameAtFn = int (*)(int, const char*, int, const char*);
using RenameAt2Fn = int (*)(int, const char*, int, const char*, unsigned);
using FdFn = int (*)(int);
using TruncateFn = int (*)(int, off_t);
using Truncate64Fn = int (*)(int, off64_t);

struct RealCalls {
  OpenAtFn openat = nullptr;
  OpenAtFn openat64 = nullptr;
  ReadFn read = nullptr;
  PreadFn pread = nullptr;
  Pread64Fn pread64 = nullptr;
  WriteFn write = nullptr;
  PwriteFn pwrite = nullptr;
  Pwrite64Fn pwrite64 = nullptr;
  CloseFn close = nullptr;
  RenameAtFn renameat = nullptr;
  RenameAt2Fn renameat2 = nullptr;
  FdFn fsync = nullptr;
  FdFn fdatasync = nullptr;
  TruncateFn ftruncate = nullptr;
  Truncate64Fn ftruncate64 = nullptr;
} real;

void CopyText(char* to, const char* from, size_t size) {
  snprintf(to, size, "%s", from == nullptr ? "" : from);
}

bool ListHas(const char* list, const char* word) {
  const size_t length = strlen(word);
  for (const char* at = list; *at != '\0';) {
    const char* end = strchr(at, ',');
    const size_t n = end == nullptr ? strlen(at) : static_cast<size_t>(end - at);
    if (n == length && strncmp(at, word, n) == 0) return true;
    if (end == nullptr) break;
    at = end + 1;
  }
  return false;
}

void LoadPieces(const char* list, Settings::Pieces& pieces) {
  for (const char* at = list; at != nullptr && *at != '\0' && pieces.count < kMaxPieces;) {
    const char* end = strchr(at, ',');
    const size_t n = end == nullptr ? strlen(at) : static_cast<size_t>(end - at);
    if (n > 0 && n < kPathLength) memcpy(pieces.piece[pieces.count++], at, n);
    if (end == nullptr) break;
    at = end + 1;
  }
}

void LoadSettings() {
  if (settings.ready) return;
  settings.ready = true;
  if (const char* at = getenv("KALD_FAULT_AT")) settings.at = strtol(at, nullptr, 10);
  if (const char* error = getenv("KALD_FAULT_ERRNO"))
    settings.error = strcmp(error, "ENOSPC") == 0 ? ENOSPC : EIO;
  if (const char* persist = getenv("KALD_FAULT_PERSIST")) settings.persist = persist[0] == '1';
  if (const char* kill = getenv("KALD_FAULT_KILL"))
    settings.kill = strcmp(kill, "half") == 0 ? Kill::kHalfway
                    : kill[0] == '1'          ? Kill::kBefore
                                              : Kill::kNo;
  const char* kinds = getenv("KALD_FAULT_OPS");
  for (int k = 0; k < kKinds; ++k)
    settings.kinds[k] = kinds == nullptr || kinds[0] == '\0' || ListHas(kinds, kKindNames[k]);
  LoadPieces(getenv("KALD_FAULT_PATHS"), settings.paths);
  LoadPieces(getenv("KALD_FAULT_SKIP"), settings.skip);
  CopyText(settings.root, getenv("KALD_FAULT_ROOT"), sizeof settings.root);
  if (settings.root[0] != '\0' && realpath(settings.root, settings.realRoot) == nullptr)
    CopyText(settings.realRoot, settings.root, sizeof settings.realRoot);
  CopyText(settings.countFile, getenv("KALD_FAULT_COUNT_FILE"), sizeof settings.countFile);
  if (const char* trace = getenv("KALD_FAULT_TRACE"); trace != nullptr && trace[0] != '\0')
    settings.trace = Real(real.openat, "openat")(
        AT_FDCWD, trace, O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
}

void Trace(Kind kind, const char* path) {
  if (settings.trace < 0) return;
  char line[kPathLength + 48];
  const int n = snprintf(line, sizeof line, "%ld %s %s\n", counted, kKindNames[kind], path);
  if (n > 0) Real(real.write, "write")(settings.trace, line, static_cast<size_t>(n));
}

bool Below(const char* path, const char* root) {
  const size_t n = strlen(root);
  return n > 0 && strncmp(path, root, n) == 0 && (path[n] == '/' || path[n] == '\0');
}

bool UnderRoot(const char* path) {
  return Below(path, settings.root) || Below(path, settings.realRoot);
}

// The absolute form of a path given relative to a descriptor; empty when it cannot be told.
void Resolve(int dirfd, const char* path, char* out) {
  out[0] = '\0';
  if (path == nullptr) return;
  const size_t pathLength = strlen(path);
  if (path[0] == '/') {
    if (pathLength < kPathLength) memcpy(out, path, pathLength + 1);
    return;
  }
  char base[PATH_MAX];
  if (dirfd == AT_FDCWD) {
    if (getcwd(base, sizeof base) == nullptr) return;
  } else if (dirfd >= 0 && dirfd < kMaxFds && fdPath[dirfd][0] != '\0') {
    CopyText(base, fdPath[dirfd], sizeof base);
  } else {
    return;
  }
  // A path too long for the table is left uncounted.
  const size_t baseLength = strlen(base);
  if (baseLength + 1 + pathLength >= kPathLength) return;
  memcpy(out, base, baseLength);
  out[baseLength] = '/';
  memcpy(out + baseLength + 1, path, pathLength + 1);
}

bool Holds(const char* path, const Settings::Pieces& pieces) {
  for (int i = 0; i < pieces.count; ++i)
    if (strstr(path, pieces.piece[i]) != nullptr) return true;
  return false;
}

bool PathSelected(const char* path) {
  return (settings.paths.count == 0 || Holds(path, settings.paths)) && !Holds(path, settings.skip);
}

// Counts the operation when it is selected; true when it is to fail.
bool Fails(Kind kind, const char* path, const char* otherPath = nullptr) {
  if (!settings.kinds[kind]) return false;
  if (!PathSelected(path) && (otherPath == nullptr || !PathSelected(otherPath))) return false;
  ++counted;
  Trace(kind, path);
  if (settings.at <= 0) return false;
  if (counted != settings.at && !(settings.persist && counted > settings.at)) return false;
  if (counted == settings.at) snprintf(fired, sizeof fired, "fired %s %s", kKindNames[kind], path);
  // A write that is to be torn is killed by its caller, after its first half.
  if (settings.kill == Kill::kBefore || (settings.kill == Kill::kHalfway && kind != kWrite))
    raise(SIGKILL);
  return true;
}

bool FdCounts(int fd) {
  return fd >= 0 && fd < kMaxFds && fdCounts[fd];
}

bool FdFails(Kind kind, int fd) {
  LoadSettings();
  return FdCounts(fd) && Fails(kind, fdPath[fd]);
}

int Fail() {
  errno = settings.error;
  return -1;
}

// A write chosen to fail: with KALD_FAULT_KILL=half its first half is written (at `offset`, or
// at the file position when negative) and the process dies; otherwise it fails.
ssize_t FailWrite(int fd, const void* buffer, size_t size, off64_t offset) {
  if (settings.kill != Kill::kHalfway) return Fail();
  if (offset < 0)
    Real(real.write, "write")(fd, buffer, size / 2);
  else
    Real(real.pwrite64, "pwrite64")(fd, buffer, size / 2, offset);
  raise(SIGKILL);
  return Fail();
}

int OpenCommon(OpenAtFn call, int dirfd, const char* path, int flags, mode_t mode) {
  LoadSettings();
  char full[kPathLength];
  Resolve(dirfd, path, full);
  const bool tmpfile = (flags & O_TMPFILE) == O_TMPFILE;
  bool regular = false;
  if (full[0] != '\0' && UnderRoot(full) && !(flags & O_PATH)) {
    struct stat st;
    if (tmpfile)
      regular = true;
    else if (fstatat(AT_FDCWD, full, &st, 0) == 0)
      regular = S_ISREG(st.st_mode) && !(flags & O_DIRECTORY);
    else
      regular = (flags & O_CREAT) != 0;
  }
  if (regular && Fails(kOpen, full)) return Fail();
  const int fd = call(dirfd, path, flags, mode);
  if (fd >= 0 && fd < kMaxFds) {
    CopyText(fdPath[fd], full, kPathLength);
    struct stat st;
    fdCounts[fd] = full[0] != '\0' && UnderRoot(full) && fstat(fd, &st) == 0 &&
                   S_ISREG(st.st_mode) && !(flags & O_PATH);
  }
  return fd;
}

mode_t ModeOf(int flags, va_list arguments) {
  const bool needsMode = (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE;
  return needsMode ? static_cast<mode_t>(va_arg(arguments, unsigned)) : 0;
}

void Forget(int fd) {
  if (fd < 0 || fd >= kMaxFds) return;
  fdPath[fd][0] = '\0';
  fdCounts[fd] = false;
}

int RenameCommon(int oldDir, const char* oldPath, int newDir, const char* newPath) {
  LoadSettings();
  char from[kPathLength];
  char to[kPathLength];
  Resolve(oldDir, oldPath, from);
  Resolve(newDir, newPath, to);
  const bool under = (from[0] != '\0' && UnderRoot(from)) || (to[0] != '\0' && UnderRoot(to));
  return under && Fails(kRename, to, from) ? Fail() : 0;
}

__attribute__((destructor)) void WriteCount() {
  if (settings.countFile[0] == '\0') return;
  const int fd = Real(real.openat, "openat")(AT_FDCWD, settings.countFile,
                                             O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return;
  char text[sizeof fired + 32];
  const int n = snprintf(text, sizeof text, "%ld\n%s%s", counted, fired, fired[0] ? "\n" : "");
  if (n > 0) Real(real.write, "write")(fd, text, static_cast<size_t>(n));
  Real(real.close, "close")(fd);
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = ModeOf(flags, arguments);
  va_end(arguments);
  return OpenCommon(Real(real.openat, "openat"), AT_FDCWD, path, flags, mode);
}

int open64(const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = ModeOf(flags, arguments);
  va_end(arguments);
  return OpenCommon(Real(real.openat64, "openat64"), AT_FDCWD, path, flags, mode);
}

int openat(int dirfd, const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = ModeOf(flags, arguments);
  va_end(arguments);
  return OpenCommon(Real(real.openat, "openat"), dirfd, path, flags, mode);
}

int openat64(int dirfd, const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = ModeOf(flags, arguments);
  va_end(arguments);
  return OpenCommon(Real(real.openat64, "openat64"), dirfd, path, flags, mode);
}

// The checked variants a fortified build calls instead.
int __open_2(const char* path, int flags) {
  return OpenCommon(Real(real.openat, "openat"), AT_FDCWD, path, flags, 0);
}
int __open64_2(const char* path, int flags) {
  return OpenCommon(Real(real.openat64, "openat64"), AT_FDCWD, path, flags, 0);
}
int __openat_2(int dirfd, const char* path, int flags) {
  return OpenCommon(Real(real.openat, "openat"), dirfd, path, flags, 0);
}
int __openat64_2(int dirfd, const char* path, int flags) {
  return OpenCommon(Real(real.openat64, "openat64"), dirfd, path, flags, 0);
}

ssize_t read(int fd, void* buffer, size_t size) {
  if (FdFails(kRead, fd)) return Fail();
  return Real(real.read, "read")(fd, buffer, size);
}
ssize_t __read_chk(int fd, void* buffer, size_t size, size_t) {
  return read(fd, buffer, size);
}

ssize_t pread(int fd, void* buffer, size_t size, off_t offset) {
  if (FdFails(kRead, fd)) return Fail();
  return Real(real.pread, "pread")(fd, buffer, size, offset);
}
ssize_t pread64(int fd, void* buffer, size_t size, off64_t offset) {
  if (FdFails(kRead, fd)) return Fail();
  return Real(real.pread64, "pread64")(fd, buffer, size, offset);
}
ssize_t __pread_chk(int fd, void* buffer, size_t size, off_t offset, size_t) {
  return pread(fd, buffer, size, offset);
}
ssize_t __pread64_chk(int fd, void* buffer, size_t size, off64_t offset, size_t) {
  return pread64(fd, buffer, size, offset);
}

ssize_t write(int fd, const void* buffer, size_t size) {
  if (FdFails(kWrite, fd)) return FailWrite(fd, buffer, size, -1);
  return Real(real.write, "write")(fd, buffer, size);
}
ssize_t pwrite(int fd, const void* buffer, size_t size, off_t offset) {
  if (FdFails(kWrite, fd)) return FailWrite(fd, buffer, size, offset);
  return Real(real.pwrite, "pwrite")(fd, buffer, size, offset);
}
ssize_t pwrite64(int fd, const void* buffer, size_t size, off64_t offset) {
  if (FdFails(kWrite, fd)) return FailWrite(fd, buffer, size, offset);
  return Real(real.pwrite64, "pwrite64")(fd, buffer, size, offset);
}

// The descriptor is gone after a failed close too, as the kernel does it.
int close(int fd) {
  const bool fails = FdFails(kClose, fd);
  Forget(fd);
  const int result = Real(real.close, "close")(fd);
  return fails ? Fail() : result;
}

int rename(const char* from, const char* to) {
  if (RenameCommon(AT_FDCWD, from, AT_FDCWD, to) != 0) return -1;
  return Real(real.renameat, "renameat")(AT_FDCWD, from, AT_FDCWD, to);
}
int renameat(int fromDir, const char* from, int toDir, const char* to) {
  if (RenameCommon(fromDir, from, toDir, to) != 0) return -1;
  return Real(real.renameat, "renameat")(fromDir, from, toDir, to);
}
int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags) {
  if (RenameCommon(fromDir, from, toDir, to) != 0) return -1;
  return Real(real.renameat2, "renameat2")(fromDir, from, toDir, to, flags);
}

int fsync(int fd) {
  if (FdFails(kFsync, fd)) return Fail();
  return Real(real.fsync, "fsync")(fd);
}
int fdatasync(int fd) {
  if (FdFails(kFsync, fd)) return Fail();
  return Real(real.fdatasync, "fdatasync")(fd);
}

int ftruncate(int fd, off_t length) {
  if (FdFails(kTruncate, fd)) return Fail();
  return Real(real.ftruncate, "ftruncate")(fd, length);
}
int ftruncate64(int fd, off64_t length) {
  if (FdFails(kTruncate, fd)) return Fail();
  return Real(real.ftruncate64, "ftruncate64")(fd, length);
}

}  // extern "C"
