#include "runtime/universe_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace kald {

namespace {

// The process id written in the lock file by its holder.
long PidInFile(int fd) {
  char text[32] = {};
  const ssize_t got = ::pread(fd, text, sizeof text - 1, 0);
  if (got <= 0) return 0;
  return std::strtol(text, nullptr, 10);
}

void WritePid(int fd) {
  const std::string text = std::to_string(static_cast<long>(::getpid())) + "\n";
  // The id is a courtesy for the next program's message: failures here change nothing.
  if (::ftruncate(fd, 0) == 0) {
    [[maybe_unused]] const ssize_t put = ::pwrite(fd, text.data(), text.size(), 0);
  }
}

int LockNow(int fd, UniverseLock::Mode mode) {
  const int operation = (mode == UniverseLock::Mode::Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
  while (::flock(fd, operation) != 0) {
    if (errno != EINTR) return errno;
  }
  return 0;
}

LockOutcome HeldBy(const std::string& file, int fd, long pidInFile) {
  LockOutcome outcome;
  outcome.kind = LockOutcome::Kind::Held;
  outcome.file = file;
  outcome.holder = LockHolder(fd);
  if (outcome.holder == 0) outcome.holder = pidInFile;
  return outcome;
}

LockOutcome FailedOn(const std::string& file, int error) {
  LockOutcome outcome;
  outcome.kind = LockOutcome::Kind::Failed;
  outcome.file = file;
  outcome.error = error;
  return outcome;
}

}  // namespace

long LockHolder(int fd) {
  struct stat status {};
  if (fstat(fd, &status) != 0) return 0;
  // Lines like "1: FLOCK  ADVISORY  WRITE 1234 fe:00:10952963 0 EOF".
  std::ifstream table("/proc/locks");
  std::string line;
  char device[64];
  std::snprintf(device, sizeof device, "%02x:%02x:%llu", major(status.st_dev), minor(status.st_dev),
                static_cast<unsigned long long>(status.st_ino));
  while (std::getline(table, line)) {
    std::istringstream fields(line);
    std::string number, kind, advisory, access, where;
    long pid = 0;
    if (!(fields >> number >> kind)) continue;
    if (kind == "->") continue;  // a waiter, not a holder
    if (!(fields >> advisory >> access >> pid >> where)) continue;
    if (kind == "FLOCK" && where == device && pid > 0 && pid != ::getpid()) return pid;
  }
  return 0;
}

UniverseLock::~UniverseLock() {
  Release();
}

void UniverseLock::Release() {
  if (hostFd_ >= 0) ::close(hostFd_);
  // The id goes with the lock: a lock file left by a finished run is empty.
  if (moduleFd_ >= 0 && wrotePid_ && ::ftruncate(moduleFd_, 0) != 0) {
    // Nothing to do: a stale id only shows in a message, and the lock itself is gone.
  }
  if (moduleFd_ >= 0) ::close(moduleFd_);
  wrotePid_ = false;
  hostFd_ = moduleFd_ = -1;
}

LockOutcome UniverseLock::Acquire(const std::string& moduleLockFile, const std::string& hostFile,
                                  Mode mode) {
  // A holder that let go between our attempt and the look-up of its id is no holder: try again.
  constexpr int kAttempts = 3;
  LockOutcome outcome;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    outcome = TryAcquire(moduleLockFile, hostFile, mode);
    if (outcome.kind != LockOutcome::Kind::Held || outcome.holder != 0) break;
  }
  return outcome;
}

LockOutcome UniverseLock::TryAcquire(const std::string& moduleLockFile, const std::string& hostFile,
                                     Mode mode) {
  Release();
  const int flags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
  int fd = ::open(moduleLockFile.c_str(), O_RDWR | O_CREAT | flags, 0666);
  // A read-only module folder still lets a reader lock an existing lock file.
  if (fd < 0 && mode == Mode::Shared) fd = ::open(moduleLockFile.c_str(), O_RDONLY | flags);
  if (fd < 0) return FailedOn(moduleLockFile, errno);
  struct stat status {};
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(fd);
    return FailedOn(moduleLockFile, S_ISDIR(status.st_mode) ? EISDIR : EINVAL);
  }
  if (const int error = LockNow(fd, mode); error != 0) {
    LockOutcome outcome = error == EWOULDBLOCK ? HeldBy(moduleLockFile, fd, PidInFile(fd))
                                               : FailedOn(moduleLockFile, error);
    ::close(fd);
    return outcome;
  }
  moduleFd_ = fd;
  if (mode == Mode::Exclusive) {
    WritePid(moduleFd_);
    wrotePid_ = true;
  }

  // Without a readable host configuration the program stops at its next step anyway.
  const int host = ::open(hostFile.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (host < 0) return {};
  if (fstat(host, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(host);
    return {};
  }
  if (const int error = LockNow(host, mode); error != 0) {
    LockOutcome outcome =
        error == EWOULDBLOCK ? HeldBy(hostFile, host, 0) : FailedOn(hostFile, error);
    ::close(host);
    Release();
    return outcome;
  }
  hostFd_ = host;
  return {};
}

}  // namespace kald
