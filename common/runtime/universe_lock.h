#pragma once

// One module program at a time per universe. A writing program holds an exclusive lock on
// KALDRIS.LCK in its module folder and on the host's TWCFIG.DAT (an existing host file: nothing
// is ever created in the host folder), so two module folders pointing at one host folder
// exclude each other too. The locks belong to open files of this process: they go with it, and
// a killed run never leaves a stale lock behind.

#include <string>

namespace kald {

inline constexpr const char* kLockFileName = "KALDRIS.LCK";

struct LockOutcome {
  enum class Kind {
    Taken,   // both locks held (the host one only when the host file could be opened)
    Held,    // another process holds one of them
    Failed,  // the lock file could not be opened or locked
  };
  Kind kind = Kind::Taken;
  std::string file;  // the file whose lock was held or failed
  long holder = 0;   // the holder's process id; 0 when it cannot be told
  int error = 0;     // errno of a failure
};

class UniverseLock {
 public:
  enum class Mode { Exclusive, Shared };

  UniverseLock() = default;
  ~UniverseLock();
  UniverseLock(const UniverseLock&) = delete;
  UniverseLock& operator=(const UniverseLock&) = delete;

  // Never waits. An exclusive holder writes its process id into the lock file.
  LockOutcome Acquire(const std::string& moduleLockFile, const std::string& hostFile, Mode mode);
  void Release();
  bool Held() const { return moduleFd_ >= 0; }

 private:
  LockOutcome TryAcquire(const std::string& moduleLockFile, const std::string& hostFile, Mode mode);

  int moduleFd_ = -1;
  int hostFd_ = -1;
  bool wrotePid_ = false;
};

// The process id holding a lock on the open file, from the system's lock table; 0 when unknown.
long LockHolder(int fd);

}  // namespace kald
