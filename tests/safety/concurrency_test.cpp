// One program at a time per universe: two programs started together either overlap, and then
// one of them ends at once with 75 changing nothing, or they happen to run one after the other.
// Either way the universe ends as one run, or the two in sequence, leave it. A lock held by
// someone else stops every writing program with 75 before it changes anything.

#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <fcntl.h>

#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "safety/safety_support.h"
#include "support/temp_dir.h"

namespace kald {
namespace {

using test::FileTree;
using test::ProgramRun;

constexpr int kLockHeld = 75;
constexpr int kTrials = 12;

// The files whose bytes carry no clock time, in any folder: what two ways of running can be
// compared by.
FileTree TimelessView(const FileTree& tree) {
  static const std::vector<std::string> kNames = {
      "TWSECT.DAT", "TWPLAN.DAT",  "TWUSER.DAT",   "TWCORP.DAT",   "TWPORT.DAT", "TWCFIG.DAT",
      "KALDRIS.UI", "KALDRIS.DAT", "FEDSPACE.DAT", "0&9PORTS.DAT", "MAXHOPS.DAT"};
  FileTree view;
  for (const auto& [name, bytes] : tree)
    for (const std::string& file : kNames)
      if (std::filesystem::path(name).filename() == file) view[name] = bytes;
  return view;
}

std::string Tail(const std::string& text) {
  return text.size() <= 400 ? text : "..." + text.substr(text.size() - 400);
}

// A program of a pair: what it is and where it runs.
struct Launch {
  std::string program;
  std::vector<std::string> arguments;
  std::filesystem::path dir;
};

struct Outcome {
  int first = -1;
  int second = -1;
  FileTree view;
};

class TwoPrograms : public testing::Test {
 protected:
  TwoPrograms() : u(100, 4) {}

  std::pair<ProgramRun, ProgramRun> RunInSequence(const Launch& a, const Launch& b) {
    ProgramRun ra = test::FinishBuiltProgram(*Start(a));
    ProgramRun rb = test::FinishBuiltProgram(*Start(b));
    return {ra, rb};
  }

  std::unique_ptr<test::StartedProgram> Start(const Launch& launch) {
    return std::make_unique<test::StartedProgram>(
        test::StartProgramIn(launch.dir, launch.program, launch.arguments));
  }

  // Both orders in sequence from `base`, then `kTrials` starts at once, each judged against
  // one run alone (the other stopped with 75) or one of the two sequences.
  void Race(const Launch& a, const Launch& b,
            const std::function<void(const ProgramRun& loser, const std::string& label)>&
                checkLoser = nullptr) {
    const FileTree base = u.Snapshot();
    Outcome aThenB, bThenA;
    const auto sequenceAB = RunInSequence(a, b);
    aThenB = {sequenceAB.first.code, sequenceAB.second.code, TimelessView(u.Snapshot())};
    u.Restore(base);
    const auto sequenceBA = RunInSequence(b, a);
    bThenA = {sequenceBA.second.code, sequenceBA.first.code, TimelessView(u.Snapshot())};
    u.Restore(base);
    ASSERT_EQ(test::FinishBuiltProgram(*Start(a)).code, 0);
    const FileTree aAlone = TimelessView(u.Snapshot());
    u.Restore(base);
    ASSERT_EQ(test::FinishBuiltProgram(*Start(b)).code, 0);
    const FileTree bAlone = TimelessView(u.Snapshot());

    int overlapped = 0;
    for (int trial = 1; trial <= kTrials; ++trial) {
      u.Restore(base);
      auto first = Start(a);
      auto second = Start(b);
      const pid_t firstPid = first->pid();
      const pid_t secondPid = second->pid();
      const ProgramRun ra = test::FinishBuiltProgram(*first);
      const ProgramRun rb = test::FinishBuiltProgram(*second);
      const FileTree view = TimelessView(u.Snapshot());
      const std::string label = "trial " + std::to_string(trial) + ": " + a.program + " exit " +
                                std::to_string(ra.code) + ", " + b.program + " exit " +
                                std::to_string(rb.code);
      ASSERT_FALSE(ra.timedOut || rb.timedOut) << label << " (killed after the time limit)";
      ASSERT_EQ(ra.signal + rb.signal, 0) << label;
      if (ra.code == 0 && rb.code == kLockHeld) {
        ++overlapped;
        EXPECT_TRUE(view == aAlone) << label << ": not what " << a.program << " alone leaves";
        EXPECT_NE(rb.errors.find(std::to_string(firstPid)), std::string::npos)
            << label << ": the message does not name process " << firstPid << ": " << rb.errors;
        if (checkLoser) checkLoser(rb, label);
      } else if (ra.code == kLockHeld && rb.code == 0) {
        ++overlapped;
        EXPECT_TRUE(view == bAlone) << label << ": not what " << b.program << " alone leaves";
        EXPECT_NE(ra.errors.find(std::to_string(secondPid)), std::string::npos)
            << label << ": the message does not name process " << secondPid << ": " << ra.errors;
        if (checkLoser) checkLoser(ra, label);
      } else {
        const bool asAThenB =
            ra.code == aThenB.first && rb.code == aThenB.second && view == aThenB.view;
        const bool asBThenA =
            ra.code == bThenA.first && rb.code == bThenA.second && view == bThenA.view;
        EXPECT_TRUE(asAThenB || asBThenA)
            << label << ": neither one stopped by the lock nor the two in sequence\n"
            << a.program << ": " << Tail(ra.output) << "\n"
            << b.program << ": " << Tail(rb.output);
      }
    }
    std::cout << "[ OVERLAP  ] " << overlapped << " of " << kTrials << " trials overlapped"
              << std::endl;
  }

  test::SafetyUniverse u;
};

TEST_F(TwoPrograms, TwoInstallersPlaceOneRace) {
  const Launch installer{"kaldinst", {"/SEED:3"}, u.module};
  Race(installer, installer);
  EXPECT_EQ(test::RaceCorporations(u.host), 1);
}

TEST_F(TwoPrograms, DailyRunAndUninstaller) {
  ASSERT_EQ(u.Run("kaldinst", {"/SEED:3"}).code, 0);
  Race({"kaldris", {"/SEED:4"}, u.module}, {"kaldunin", {}, u.module});
}

TEST_F(TwoPrograms, TwoDailyRuns) {
  ASSERT_EQ(u.Run("kaldinst", {"/SEED:3"}).code, 0);
  const Launch day{"kaldris", {"/SEED:4"}, u.module};
  Race(day, day);
}

// Two module folders whose KALDRIS.INI name one host folder exclude each other through the
// host's TWCFIG.DAT.
TEST_F(TwoPrograms, TwoModuleFoldersOnOneHost) {
  ASSERT_EQ(u.Run("kaldinst", {"/SEED:3"}).code, 0);
  const std::filesystem::path other = u.root / "other";
  std::filesystem::copy(u.module, other);
  const std::string otherLog = test::ReadFileBytes(other / "KALDRIS.LOG");
  const std::string moduleLog = test::ReadFileBytes(u.module / "KALDRIS.LOG");
  Race({"kaldris", {"/SEED:4"}, u.module}, {"kaldris", {"/SEED:4"}, other},
       [&](const ProgramRun& loser, const std::string& label) {
         // The loser's own folder keeps its log as it was: one of the two logs is unchanged.
         const bool untouched = test::ReadFileBytes(other / "KALDRIS.LOG") == otherLog ||
                                test::ReadFileBytes(u.module / "KALDRIS.LOG") == moduleLog;
         EXPECT_TRUE(untouched) << label << ": the stopped run wrote its log; " << loser.errors;
       });
}

struct HeldLock {
  const char* program;
  bool inHost;  // TWCFIG.DAT in the host folder, else KALDRIS.LCK in the module folder
};

void PrintTo(const HeldLock& lock, std::ostream* out) {
  *out << lock.program << (lock.inHost ? " TWCFIG.DAT" : " KALDRIS.LCK");
}

class LockHeldElsewhere : public testing::TestWithParam<HeldLock> {};

// The lock held by this test: every writing program stops with 75, names the holder's process
// and leaves every file as it was, its log included.
TEST_P(LockHeldElsewhere, ProgramStopsChangingNothing) {
  test::SafetyUniverse u(100, 4);
  const std::string program = GetParam().program;
  if (program != "kaldinst") {
    ASSERT_EQ(u.Run("kaldinst", {"/SEED:3"}).code, 0);
  }
  const std::filesystem::path lockFile =
      GetParam().inHost ? u.host / "TWCFIG.DAT" : u.module / "KALDRIS.LCK";
  const int fd = open(lockFile.c_str(), GetParam().inHost ? O_RDONLY : O_RDWR | O_CREAT, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
  if (!GetParam().inHost) {
    // A holder that notes its process in the lock file, as the programs may do.
    const std::string pid = std::to_string(getpid()) + "\n";
    ASSERT_EQ(ftruncate(fd, 0), 0);
    ASSERT_EQ(write(fd, pid.data(), pid.size()), static_cast<ssize_t>(pid.size()));
  }
  FileTree before = u.Snapshot();
  u.runLimit = std::chrono::seconds(10);

  const ProgramRun run = u.Run(program, program == "kaldris" ? std::vector<std::string>{"/SEED:4"}
                                                             : std::vector<std::string>{});
  close(fd);
  EXPECT_FALSE(run.timedOut) << "waited for the lock instead of stopping";
  EXPECT_EQ(run.code, kLockHeld) << Tail(run.output);
  EXPECT_NE(run.errors.find(std::to_string(getpid())), std::string::npos)
      << "standard error does not name the holder " << getpid() << ": " << run.errors;
  FileTree after = u.Snapshot();
  // Its own lock file is all a program may touch when the host's lock stops it.
  if (GetParam().inHost) {
    before.erase("module/KALDRIS.LCK");
    after.erase("module/KALDRIS.LCK");
  }
  EXPECT_EQ(after.size(), before.size());
  for (const auto& [name, bytes] : before)
    EXPECT_TRUE(after.count(name) == 1 && after.at(name) == bytes) << name << " changed";
}

INSTANTIATE_TEST_SUITE_P(Programs, LockHeldElsewhere,
                         testing::Values(HeldLock{"kaldris", false}, HeldLock{"kaldinst", false},
                                         HeldLock{"kaldunin", false}, HeldLock{"kaldturn", false},
                                         HeldLock{"kaldris", true}, HeldLock{"kaldinst", true},
                                         HeldLock{"kaldunin", true}, HeldLock{"kaldturn", true}),
                         [](const testing::TestParamInfo<HeldLock>& info) {
                           return std::string(info.param.program) +
                                  (info.param.inHost ? "_HostConfig" : "_LockFile");
                         });

}  // namespace
}  // namespace kald
