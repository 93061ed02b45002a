// kaldstat and a writing program: the shared lock is waited for while a run holds the universe,
// so the status shows the universe before or after a day, never in between.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <thread>

#include "hoststore/records.h"
#include "runtime/universe_lock.h"
#include "stat_fixture.h"

namespace kald {
namespace {

using namespace std::chrono_literals;

// The lock a writing program takes: on the module folder's lock file, or on the host's
// TWCFIG.DAT alone (a run from another module folder on the same host).
struct Holder {
  std::string name;
  bool moduleFile;
};

void PrintTo(const Holder& holder, std::ostream* out) {
  *out << holder.name;
}

class KaldstatLock : public testing::TestWithParam<Holder> {
 protected:
  void HoldUniverse() {
    test::TempDir& other = otherModule_;
    const std::string lockFile =
        (GetParam().moduleFile ? universe_.module.path() : other.path()) / kLockFileName;
    const LockOutcome outcome = lock_.Acquire(
        lockFile, (universe_.host.path() / "TWCFIG.DAT").string(), UniverseLock::Mode::Exclusive);
    ASSERT_EQ(outcome.kind, LockOutcome::Kind::Taken);
  }

  test::StatUniverse universe_;
  test::TempDir otherModule_;
  UniverseLock lock_;
};

TEST_P(KaldstatLock, SaysARunIsInProgressWhenTheWaitIsOver) {
  HoldUniverse();
  for (const char* output : {"--json", "--days"}) {
    std::vector<std::string> arguments = {"--wait", "0", output};
    if (std::string(output) == "--days") arguments.push_back("2");
    const auto start = std::chrono::steady_clock::now();
    const test::Finished run = universe_.Run(arguments);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    EXPECT_EQ(run.code, 75);
    EXPECT_EQ(run.out, "") << "nothing of a half-written day";
    EXPECT_NE(run.err.find("a run is in progress (process " + std::to_string(getpid())),
              std::string::npos)
        << run.err;
  }
}

// The run changes two records, one before kaldstat starts and one after; kaldstat shows both.
TEST_P(KaldstatLock, WaitsForTheEndOfTheRunAndShowsTheWholeDay) {
  HoldUniverse();
  test::HostFixture& host = universe_.host;
  UserRecord first = host.Read<UserRecord>(1);
  first.set(UserRecord::Turns, 11);
  host.Write(1, first);

  test::Spawned status(test::Kaldstat(), universe_.module.path(), {"--json"});
  std::this_thread::sleep_for(400ms);
  EXPECT_TRUE(status.Running()) << "kaldstat must wait while the run holds the universe";
  UserRecord second = host.Read<UserRecord>(2);
  second.set(UserRecord::Turns, 22);
  host.Write(2, second);
  lock_.Release();

  const test::Finished run = status.Finish(20s);
  ASSERT_EQ(run.code, 0) << run.err;
  const nlohmann::json json = nlohmann::json::parse(run.out);
  EXPECT_EQ(json["players"][0]["turns"], 11);
  EXPECT_EQ(json["players"][1]["turns"], 22);
}

INSTANTIATE_TEST_SUITE_P(Holders, KaldstatLock,
                         testing::Values(Holder{"ModuleLockFile", true},
                                         Holder{"HostConfiguration", false}),
                         [](const testing::TestParamInfo<Holder>& info) {
                           return info.param.name;
                         });

// Readers do not exclude each other, and a reader holds the universe only while it reads.
TEST(KaldstatLockShared, ReadersRunSideBySideAndLeaveTheLockFree) {
  test::StatUniverse universe;
  UniverseLock reader;
  ASSERT_EQ(reader
                .Acquire((universe.module.path() / kLockFileName).string(),
                         (universe.host.path() / "TWCFIG.DAT").string(), UniverseLock::Mode::Shared)
                .kind,
            LockOutcome::Kind::Taken);
  EXPECT_EQ(universe.Run({"--wait", "0"}).code, 0);
  reader.Release();
  UniverseLock writer;
  EXPECT_EQ(
      writer
          .Acquire((universe.module.path() / kLockFileName).string(),
                   (universe.host.path() / "TWCFIG.DAT").string(), UniverseLock::Mode::Exclusive)
          .kind,
      LockOutcome::Kind::Taken);
}

}  // namespace
}  // namespace kald
