// The rollback journal at program level. Each writing program is killed (SIGKILL, from the fault
// shim) at its record writes, its journal writes (whole or torn) and its module file changes;
// `kaldris /ROLLBACK` must then give back the universe byte for byte as it was before the killed
// run, and the next ordinary run must do its work as if the kill had never happened. A run
// failing on an I/O error puts everything back itself. Records changed after a run died are
// kept and named.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "hoststore/host_files.h"
#include "hoststore/records.h"
#include "safety/safety_support.h"
#include "support/temp_dir.h"

namespace kald {
namespace {

using test::FileTree;
using test::ProgramRun;

// Big enough for a day to convert sectors, fight and post messages; small enough to sweep.
constexpr int kSectors = 300;
constexpr std::uint64_t kUniverseSeed = 7;
const std::vector<std::string> kInstallSeed = {"/SEED:3"};
const std::vector<std::string> kDaySeed = {"/SEED:4"};
const std::vector<std::string> kNextDaySeed = {"/SEED:5"};
const std::vector<std::string> kRollBackOnly = {"/ROLLBACK"};
constexpr int kRollbackExit = 76;

constexpr const char* kJournal = "module/KALDRIS.JNL";
constexpr const char* kDeadRunLine = "A run that did not finish was rolled back";
constexpr const char* kFailedRunLine = "The run was rolled back";

struct Step {
  std::string program;
  std::vector<std::string> arguments;
};

struct Scenario {
  const char* name;
  std::vector<Step> before;  // run first on the fresh universe
  Step step;                 // the run that is killed or failed
};

const Scenario kScenarios[] = {
    {"Install", {}, {"kaldinst", kInstallSeed}},
    {"Day", {{"kaldinst", kInstallSeed}}, {"kaldris", kDaySeed}},
    {"Uninstall", {{"kaldinst", kInstallSeed}, {"kaldris", kDaySeed}}, {"kaldunin", {}}},
    {"TurnReset", {{"kaldinst", kInstallSeed}, {"kaldris", kDaySeed}}, {"kaldturn", {}}},
};

void PrintTo(const Scenario& scenario, std::ostream* out) {
  *out << scenario.name;
}

// The operations counted, and how the process is stopped at the chosen one.
struct Counted {
  const char* folder;  // whose files count: "module" or "host"
  const char* ops;     // KALD_FAULT_OPS
  const char* paths;   // KALD_FAULT_PATHS
  const char* skip;    // KALD_FAULT_SKIP
};

const Counted kRecordWrites = {"host", "write", "", ""};
const Counted kRecordTransfers = {"host", "read,write", "", ""};
const Counted kJournalWrites = {"module", "write", "KALDRIS.JNL", ""};
// KALDRIS.UI's lines, the temporary files of the whole-file replacements and their renames.
const Counted kModuleChanges = {"module", "write,rename,truncate", "",
                                "KALDRIS.LOG,KALDRIS.JNL,KALDRIS.LCK"};

struct KillPhase {
  const char* name;
  Counted counted;
  const char* kill;   // KALD_FAULT_KILL
  std::size_t limit;  // kill points at most; more operations are sampled evenly
};

const KillPhase kKillPhases[] = {
    {"record write", kRecordWrites, "1", 100},
    {"journal write", kJournalWrites, "1", 15},
    {"torn journal write", kJournalWrites, "half", 25},
    {"module file change", kModuleChanges, "1", 20},
};

// 1..count, or `limit` points spread evenly from the first to the last. The sanitizer build
// runs each program several times slower and samples more sparsely.
std::vector<long> Points(long count, std::size_t limit) {
  if (test::SanitizerBuild()) limit = std::max<std::size_t>(limit / 3, 3);
  std::vector<long> points;
  if (count <= static_cast<long>(limit)) {
    for (long n = 1; n <= count; ++n)
      points.push_back(n);
    return points;
  }
  for (std::size_t i = 0; i < limit; ++i)
    points.push_back(1 + (count - 1) * static_cast<long>(i) / static_cast<long>(limit - 1));
  points.erase(std::unique(points.begin(), points.end()), points.end());
  return points;
}

std::string Tail(const std::string& output) {
  return output.size() <= 800 ? output : "..." + output.substr(output.size() - 800);
}

bool Has(const std::string& text, const std::string& piece) {
  return text.find(piece) != std::string::npos;
}

// What a rollback must give back: every host and module file but the log and the lock, which
// are not journaled. A temporary file that a kill before its rename left behind is removed by
// the next program too, so it counts as a difference.
FileTree Universe(FileTree tree) {
  tree.erase("module/KALDRIS.LOG");
  tree.erase("module/KALDRIS.LCK");
  return tree;
}

// The exit code of a failed transfer of a host file's records. The host's daily journal
// TWOPENG.DAT is only ever written, and a failed write of it ends with 1.
int ExitCodeOf(const std::string& path) {
  const std::string name = std::filesystem::path(path).filename().string();
  if (name == "TWOPENG.DAT") return 1;
  for (const HostFileInfo& info : kHostFiles)
    if (info.name == name) return info.exitCode;
  return -1;
}

// The exit code of a run that could not write its rollback journal; that includes reading the
// former bytes of the record about to change.
constexpr int kJournalFailureExit = 3;

// Host records that differ between two snapshots (a record added counts as changed).
int ChangedRecords(const FileTree& before, const FileTree& after) {
  int changed = 0;
  for (const HostFileInfo& info : kHostFiles) {
    const std::string name = "host/" + std::string(info.name);
    const std::string was = before.contains(name) ? before.at(name) : "";
    const std::string now = after.contains(name) ? after.at(name) : "";
    for (std::size_t at = 0; at < std::max(was.size(), now.size()); at += info.recordSize)
      changed += was.compare(std::min(at, was.size()), info.recordSize, now,
                             std::min(at, now.size()), info.recordSize) != 0
                     ? 1
                     : 0;
  }
  return changed;
}

struct ShimRun {
  ProgramRun run;
  std::optional<long> count;        // none when the shim did not report (a killed run)
  std::vector<std::string> traced;  // "N KIND PATH" of every counted operation
};

class RollbackTest : public testing::Test {
 protected:
  RollbackTest() : u(kSectors, kUniverseSeed) {}

  ShimRun RunWithShim(const Step& step, const Counted& counted, std::vector<std::string> settings,
                      bool trace = false) {
    test::TempDir report;
    settings.push_back("KALD_FAULT_OPS=" + std::string(counted.ops));
    settings.push_back("KALD_FAULT_PATHS=" + std::string(counted.paths));
    settings.push_back("KALD_FAULT_SKIP=" + std::string(counted.skip));
    settings.push_back("KALD_FAULT_COUNT_FILE=" + (report / "count").string());
    if (trace) settings.push_back("KALD_FAULT_TRACE=" + (report / "trace").string());
    ShimRun shim;
    shim.run = u.Run(step.program, step.arguments,
                     test::FaultEnvironment(u.root.path() / counted.folder, settings));
    const std::string count = test::ReadFileBytes(report / "count");
    if (!count.empty()) shim.count = std::stol(count);
    const std::string lines = test::ReadFileBytes(report / "trace");
    for (std::size_t at = 0; at < lines.size();) {
      std::size_t end = lines.find('\n', at);
      if (end == std::string::npos) end = lines.size();
      shim.traced.push_back(lines.substr(at, end - at));
      at = end + 1;
    }
    return shim;
  }

  // The operations of a run without a fault; the run must end as one without the shim does.
  ShimRun Count(const Step& step, const Counted& counted) {
    ShimRun shim = RunWithShim(step, counted, {}, true);
    EXPECT_EQ(shim.run.code, 0) << "the shim alone changed the run: " << Tail(shim.run.output);
    EXPECT_TRUE(shim.count) << "the fault shim did not report: " << shim.run.errors;
    return shim;
  }

  ProgramRun Kill(const Step& step, const Counted& counted, long at,
                  const std::string& mode = "1") {
    return RunWithShim(step, counted,
                       {"KALD_FAULT_AT=" + std::to_string(at), "KALD_FAULT_KILL=" + mode})
        .run;
  }

  // The checks after a killed run and `kaldris /ROLLBACK`: the universe as `before`.
  void CheckRollBack(const std::string& label, const ProgramRun& killed, const FileTree& before) {
    if (killed.signal != SIGKILL) {
      findings.Add("the run was not killed", label + " exit " + std::to_string(killed.code));
      return;
    }
    const FileTree dead = u.Snapshot();
    const bool journal = dead.contains(kJournal);
    if (journal && (Has(dead.at(kJournal), "KALDRIS.LOG") || Has(dead.at(kJournal), "KALDRIS.LCK")))
      findings.Add("the log or the lock file journaled", label);
    const ProgramRun rollback = u.Run("kaldris", kRollBackOnly);
    const FileTree after = u.Snapshot();
    if (rollback.code != 0)
      findings.Add("kaldris /ROLLBACK did not end with 0",
                   label + " exit " + std::to_string(rollback.code) + ": " + rollback.errors);
    if (journal && !Has(rollback.output, kDeadRunLine))
      findings.Add("a journal was left, but /ROLLBACK did not say it rolled back", label);
    if (after.contains(kJournal)) findings.Add("KALDRIS.JNL left after /ROLLBACK", label);
    if (const std::string differences = test::Differences(Universe(before), Universe(after));
        !differences.empty())
      findings.Add("the universe not as before the killed run", label + "\n" + differences);
    const std::string log =
        dead.contains("module/KALDRIS.LOG") ? dead.at("module/KALDRIS.LOG") : "";
    if (!after.contains("module/KALDRIS.LOG") || !after.at("module/KALDRIS.LOG").starts_with(log))
      findings.Add("the killed run's log lines taken back", label);
  }

  test::SafetyUniverse u;
  test::SweepFindings findings;
};

// A universe with the scenario's earlier programs run, and the scenario's run made once
// without any fault.
class ScenarioTest : public RollbackTest, public testing::WithParamInterface<Scenario> {
 protected:
  void SetUp() override {
    for (const Step& step : GetParam().before)
      ASSERT_EQ(u.Run(step.program, step.arguments).code, 0) << step.program;
    base = u.Snapshot();
    const ProgramRun run = u.Run(Target().program, Target().arguments);
    ASSERT_EQ(run.code, 0) << Tail(run.output);
    clean = u.Snapshot();
    ASSERT_FALSE(clean.contains(kJournal)) << "a normal end deletes the journal";
    ASSERT_NE(test::Differences(Universe(base), Universe(clean)), "") << "the run changed nothing";
    if (Target().program == "kaldris") {
      // The sweeps mean something only when the day changes plenty and grows the territory.
      EXPECT_GE(ChangedRecords(base, clean), 80);
      EXPECT_GT(clean.at("module/KALDRIS.UI").size(), base.at("module/KALDRIS.UI").size());
      EXPECT_GT(clean.at("host/TWSMF.DAT").size(), base.at("host/TWSMF.DAT").size());
    }
    u.Restore(base);
  }

  const Step& Target() const { return GetParam().step; }

  FileTree base;   // before the run
  FileTree clean;  // after the run without a fault
};

TEST_P(ScenarioTest, KilledRunIsRolledBackWhole) {
  long runs = 0;
  std::string summary;
  for (const KillPhase& phase : kKillPhases) {
    const ShimRun counting = Count(Target(), phase.counted);
    if (HasFailure()) return;
    u.Restore(base);
    const std::vector<long> points = Points(*counting.count, phase.limit);
    summary += std::string(" ") + phase.name + " " + std::to_string(points.size()) + "/" +
               std::to_string(*counting.count) + ";";
    for (long at : points) {
      const ProgramRun killed = Kill(Target(), phase.counted, at, phase.kill);
      CheckRollBack(std::string(phase.name) + " #" + std::to_string(at), killed, base);
      u.Restore(base);
      ++runs;
    }
  }
  std::cout << "[ KILLS    ] " << GetParam().name << ":" << summary << std::endl;
  findings.Report(std::string(GetParam().name) + " killed and rolled back", runs);
}

// The next ordinary run rolls the dead one back first and then ends as if it had never been.
TEST_P(ScenarioTest, NextRunRollsBackAndDoesItsWork) {
  const ShimRun counting = Count(Target(), kRecordWrites);
  ASSERT_FALSE(HasFailure());
  const long writes = *counting.count;
  ASSERT_GE(writes, 4);
  for (long at : {writes / 4, writes / 2, writes * 3 / 4}) {
    SCOPED_TRACE("killed at record write " + std::to_string(at) + " of " + std::to_string(writes));
    u.Restore(base);
    ASSERT_EQ(Kill(Target(), kRecordWrites, at).signal, SIGKILL);
    ASSERT_TRUE(u.Snapshot().contains(kJournal));
    const ProgramRun next = u.Run(Target().program, Target().arguments);
    EXPECT_EQ(next.code, 0) << Tail(next.output);
    EXPECT_TRUE(Has(next.output, kDeadRunLine)) << Tail(next.output);
    EXPECT_EQ(next.errors, "");
    const FileTree after = u.Snapshot();
    EXPECT_FALSE(after.contains(kJournal));
    EXPECT_EQ(
        test::Differences(test::WithoutClock(Universe(clean)), test::WithoutClock(Universe(after))),
        "");
  }
}

// A run that fails on an I/O error at a record read or write puts back everything it changed.
TEST_P(ScenarioTest, FailedRunRollsItselfBack) {
  const ShimRun counting = Count(Target(), kRecordTransfers);
  ASSERT_FALSE(HasFailure());
  ASSERT_EQ(counting.traced.size(), static_cast<std::size_t>(*counting.count));
  // Before the first record write the run may have changed nothing to put back.
  long firstWrite = 0;
  for (std::size_t n = 0; n < counting.traced.size() && firstWrite == 0; ++n)
    if (Has(counting.traced[n], " write ")) firstWrite = static_cast<long>(n) + 1;
  ASSERT_GT(firstWrite, 0);
  u.Restore(base);

  const std::vector<long> points = Points(*counting.count, 60);
  for (long at : points) {
    const std::string& op = counting.traced[static_cast<std::size_t>(at - 1)];
    const std::string path = op.substr(op.rfind(' ') + 1);
    const ProgramRun failed =
        RunWithShim(Target(), kRecordTransfers, {"KALD_FAULT_AT=" + std::to_string(at)}).run;
    const std::string label =
        "#" + std::to_string(at) + " " + op.substr(op.find(' ') + 1, op.rfind(' ') - op.find(' ')) +
        std::filesystem::path(path).filename().string() + " exit " + std::to_string(failed.code);
    if (failed.signal != 0 || failed.timedOut) {
      findings.Add("crashed or hung", label + " signal " + std::to_string(failed.signal));
      u.Restore(base);
      continue;
    }
    const bool journalFailed =
        failed.code == kJournalFailureExit && Has(failed.errors, "WRITING KALDRIS.JNL");
    if (failed.code != ExitCodeOf(path) && !journalFailed)
      findings.Add("not the exit code of the failed file", label + ": " + Tail(failed.errors));
    if (at >= firstWrite && !Has(failed.errors, kFailedRunLine))
      findings.Add("no rollback line on standard error", label + ": " + Tail(failed.errors));
    const FileTree after = u.Snapshot();
    if (after.contains(kJournal)) findings.Add("KALDRIS.JNL left", label);
    if (const std::string differences = test::Differences(Universe(base), Universe(after));
        !differences.empty())
      findings.Add("the universe not as before the failed run", label + "\n" + differences);
    u.Restore(base);
  }
  std::cout << "[ FAULTS   ] " << GetParam().name << ": " << points.size() << "/" << *counting.count
            << " record transfers" << std::endl;
  findings.Report(std::string(GetParam().name) + " failed on EIO",
                  static_cast<long>(points.size()));
}

// A day killed halfway, for the tests of what comes after.
class KilledDay : public RollbackTest {
 protected:
  void SetUp() override {
    ASSERT_EQ(u.Run("kaldinst", kInstallSeed).code, 0);
    base = u.Snapshot();
    const ShimRun counting = Count(day, kRecordWrites);
    ASSERT_FALSE(HasFailure());
    u.Restore(base);
    ASSERT_EQ(Kill(day, kRecordWrites, *counting.count * 2 / 3).signal, SIGKILL);
    dead = u.Snapshot();
    ASSERT_TRUE(dead.contains(kJournal));
  }

  const Step day = {"kaldris", kDaySeed};
  FileTree base;  // before the day
  FileTree dead;  // as the killed day left it
};

// A rollback killed in turn (a second crash, a reboot during the recovery) is finished by the
// next one.
TEST_F(KilledDay, KilledRollbackIsFinishedByTheNext) {
  const Step rollback = {"kaldris", kRollBackOnly};
  const Counted kinds[] = {{"host", "write,truncate", "", ""}, kModuleChanges};
  long runs = 0;
  std::string summary;
  for (const Counted& counted : kinds) {
    u.Restore(dead);
    const ShimRun counting = Count(rollback, counted);
    ASSERT_FALSE(HasFailure());
    const std::vector<long> points = Points(*counting.count, 40);
    summary += std::string(" ") + counted.folder + " " + counted.ops + " " +
               std::to_string(points.size()) + "/" + std::to_string(*counting.count) + ";";
    for (long at : points) {
      u.Restore(dead);
      CheckRollBack(std::string(counted.folder) + " " + counted.ops + " #" + std::to_string(at),
                    Kill(rollback, counted, at), base);
      ++runs;
    }
  }
  std::cout << "[ KILLS    ] kaldris /ROLLBACK:" << summary << std::endl;
  findings.Report("kaldris /ROLLBACK killed, then run again", runs);
}

struct ConflictCase {
  const char* name;
  std::vector<std::string> arguments;  // of the kaldris run that meets the conflict
};

void PrintTo(const ConflictCase& conflict, std::ostream* out) {
  *out << conflict.name;
}

class Conflicts : public KilledDay, public testing::WithParamInterface<ConflictCase> {};

// The host game ran between the kill and the rollback: it changed a record the dead run had
// written and posted a message of its own. Both stay; everything else is put back.
TEST_P(Conflicts, RecordsChangedAfterTheKillAreKeptAndNamed) {
  std::string file;
  std::size_t size = 0;
  std::size_t record = 0;
  for (const char* name : {"TWSECT.DAT", "TWUSER.DAT", "TWPLAN.DAT", "TWSHIP.DAT", "TWPORT.DAT"}) {
    const std::string& was = base.at("host/" + std::string(name));
    const std::string& now = dead.at("host/" + std::string(name));
    size = test::RecordSizeOf(name);
    for (record = 0; (record + 1) * size <= std::min(was.size(), now.size()); ++record)
      if (was.compare(record * size, size, now, record * size, size) != 0) break;
    if ((record + 1) * size <= std::min(was.size(), now.size())) {
      file = name;
      break;
    }
  }
  ASSERT_FALSE(file.empty()) << "the killed day changed no record";
  const std::string path = "host/" + file;
  FileTree expected = base;
  std::string changed = dead.at(path).substr(record * size, size);
  changed[size / 2] = static_cast<char>(changed[size / 2] ^ 0x5A);
  std::string bytes = dead.at(path);
  bytes.replace(record * size, size, changed);
  test::WriteFileBytes(u.root / path, bytes);
  expected[path].replace(record * size, size, changed);

  MessageRecord message;
  message.set(MessageRecord::Text, "A message the host game posted after the run died");
  message.set(MessageRecord::ToUser, 1);
  message.set(MessageRecord::Time, "12:00:00 PM");
  message.set(MessageRecord::Date, "01/01/25");
  const std::string messages =
      dead.at("host/TWSMF.DAT") + std::string(message.bytes.begin(), message.bytes.end());
  test::WriteFileBytes(u.host / "TWSMF.DAT", messages);
  // The dead run's own messages, before the host's, stay with it.
  const std::size_t former = base.at("host/TWSMF.DAT").size();
  expected["host/TWSMF.DAT"] += messages.substr(former);
  ASSERT_GT(dead.at("host/TWSMF.DAT").size(), former) << "the killed day posted no message";

  const ProgramRun run = u.Run("kaldris", GetParam().arguments);
  EXPECT_EQ(run.code, kRollbackExit) << Tail(run.output);
  const std::string line = "Record " + std::to_string(record) + " of " + file +
                           " was changed after the run died: left as it is.";
  EXPECT_TRUE(Has(run.output, line)) << line << "\n" << Tail(run.output);
  EXPECT_TRUE(Has(run.errors, line)) << line << "\n" << run.errors;
  const std::string added = "Records were added to TWSMF.DAT after the run died";
  EXPECT_TRUE(Has(run.output, added)) << Tail(run.output);
  const FileTree after = u.Snapshot();
  EXPECT_FALSE(after.contains(kJournal));
  EXPECT_EQ(test::Differences(Universe(expected), Universe(after)), "");

  const ProgramRun next = u.Run("kaldris", kNextDaySeed);
  EXPECT_EQ(next.code, 0) << Tail(next.output);
  EXPECT_FALSE(Has(next.output, kDeadRunLine));
}

INSTANTIATE_TEST_SUITE_P(Runs, Conflicts,
                         testing::Values(ConflictCase{"RollBackOnly", kRollBackOnly},
                                         ConflictCase{"Day", kDaySeed}),
                         [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Programs, ScenarioTest, testing::ValuesIn(kScenarios),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kald
