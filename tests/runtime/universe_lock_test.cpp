// The universe's lock: one holder at a time, the holder's id told, nothing left when released.

#include "runtime/universe_lock.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "support/temp_dir.h"

namespace kald {
namespace {

using test::ReadFileBytes;
using test::TempDir;
using test::WriteFileBytes;

// Gives each test its own module folder, holding the lock file, and a host folder, holding a host
// file that the lock also covers.
struct Folders {
  TempDir module;
  TempDir host;
  std::string lockFile = (module / kLockFileName).string();
  std::string hostFile = (host / "TWCFIG.DAT").string();
  // The host file must exist for Acquire to lock it; the last test shows that a missing host file
  // is skipped.
  Folders() { WriteFileBytes(host / "TWCFIG.DAT", std::string(354, '\0')); }
};

TEST(UniverseLock, ASecondHolderIsToldWhoHoldsIt) {
  Folders f;
  UniverseLock first;
  ASSERT_EQ(first.Acquire(f.lockFile, f.hostFile, UniverseLock::Mode::Exclusive).kind,
            LockOutcome::Kind::Taken);
  // The holder writes its process id and a newline into the lock file.
  EXPECT_EQ(ReadFileBytes(f.lockFile), std::to_string(getpid()) + "\n");

  UniverseLock second;
  const LockOutcome outcome = second.Acquire(f.lockFile, f.hostFile, UniverseLock::Mode::Exclusive);
  EXPECT_EQ(outcome.kind, LockOutcome::Kind::Held);
  // Both holders use the same lock file, so the collision is reported there.
  EXPECT_EQ(outcome.file, f.lockFile);
  EXPECT_EQ(outcome.holder, getpid());  // from the lock file: the lock table names others only
  EXPECT_FALSE(second.Held());

  first.Release();
  // Release empties the lock file rather than deleting it.
  EXPECT_EQ(ReadFileBytes(f.lockFile), "");
  EXPECT_EQ(second.Acquire(f.lockFile, f.hostFile, UniverseLock::Mode::Exclusive).kind,
            LockOutcome::Kind::Taken);
}

TEST(UniverseLock, TwoModuleFoldersOnOneHostExcludeEachOther) {
  Folders f;
  TempDir otherModule;
  UniverseLock first;
  ASSERT_EQ(first.Acquire(f.lockFile, f.hostFile, UniverseLock::Mode::Exclusive).kind,
            LockOutcome::Kind::Taken);
  UniverseLock second;
  const LockOutcome outcome = second.Acquire((otherModule / kLockFileName).string(), f.hostFile,
                                             UniverseLock::Mode::Exclusive);
  EXPECT_EQ(outcome.kind, LockOutcome::Kind::Held);
  // The lock files are in different folders, so the collision is found at the shared host file.
  // This shows that Acquire locks the host file as well as its own lock file.
  EXPECT_EQ(outcome.file, f.hostFile);
  // The loser holds nothing, so a third program in its folder is not kept out by it.
  EXPECT_FALSE(second.Held());
}

// Shared holders coexist, but an Exclusive request fails with Held while any of them holds the
// lock.
TEST(UniverseLock, ReadersShareButKeepWritersOut) {
  Folders f;
  UniverseLock reader1, reader2, writer;
  EXPECT_EQ(reader1.Acquire(f.lockFile, f.hostFile, UniverseLock::Mode::Shared).kind,
            LockOutcome::Kind::Taken);
  EXPECT_EQ(reader2.Acquire(f.lockFile, f.hostFile, UniverseLock::Mode::Shared).kind,
            LockOutcome::Kind::Taken);
  EXPECT_EQ(writer.Acquire(f.lockFile, f.hostFile, UniverseLock::Mode::Exclusive).kind,
            LockOutcome::Kind::Held);
}

TEST(UniverseLock, ALinkedLockFileIsRefusedAndAMissingHostFileSkipped) {
  Folders f;
  TempDir outside;
  WriteFileBytes(outside / "target", "kept");
  std::filesystem::create_symlink(outside / "target", f.lockFile);
  UniverseLock lock;
  const LockOutcome outcome = lock.Acquire(f.lockFile, f.hostFile, UniverseLock::Mode::Exclusive);
  // A lock file that is a link is refused as Failed, and the link target keeps its bytes.
  EXPECT_EQ(outcome.kind, LockOutcome::Kind::Failed);
  EXPECT_EQ(ReadFileBytes(outside / "target"), "kept");

  // Once the link is removed, Acquire succeeds even though the host file named here does not
  // exist.
  std::filesystem::remove(f.lockFile);
  EXPECT_EQ(
      lock.Acquire(f.lockFile, (f.host / "none").string(), UniverseLock::Mode::Exclusive).kind,
      LockOutcome::Kind::Taken);
}

}  // namespace
}  // namespace kald
