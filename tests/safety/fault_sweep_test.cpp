// I/O fault sweeps: each program is run again and again on the same universe with one file
// operation failing (the first, the second, ... of a clean run, through the preloaded fault
// shim), and every run must leave things so that the next normal run takes over: no crash, no
// failure without a report on standard error, every converted sector listed in KALDRIS.UI, no
// whole file torn, the log's history kept, and an exit code 0 only for the complete work.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "safety/safety_support.h"
#include "support/temp_dir.h"

namespace kald {
namespace {

using test::FileTree;
using test::ProgramRun;

constexpr int kSectors = 100;
constexpr std::uint64_t kUniverseSeed = 2;
const std::vector<std::string> kInstallSeed = {"/SEED:3"};
const std::vector<std::string> kDaySeed = {"/SEED:4"};
const std::vector<std::string> kNextDaySeed = {"/SEED:5"};

// Files whose bytes carry no clock time, so a run that ends with 0 must leave them as a clean
// run does (the journal, messages and ship records are stamped with the time).
const std::vector<std::string> kTimelessFiles = {
    "host/TWSECT.DAT",     "host/TWPLAN.DAT",     "host/TWUSER.DAT",   "host/TWCORP.DAT",
    "host/TWPORT.DAT",     "host/TWCFIG.DAT",     "module/KALDRIS.UI", "module/KALDRIS.DAT",
    "module/FEDSPACE.DAT", "module/0&9PORTS.DAT", "module/MAXHOPS.DAT"};

// One family of faults: the operations counted and which of them are made to fail.
struct Phase {
  std::string name;
  std::string folder;               // whose files count: "module", "host", or "" for both
  std::string ops;                  // KALD_FAULT_OPS; empty for every kind
  std::string paths;                // KALD_FAULT_PATHS
  std::string skip;                 // KALD_FAULT_SKIP
  std::vector<std::string> errors;  // taken in turn
  std::size_t limit;                // faults tried at most; more operations are sampled evenly
  bool persist = false;
};

// The module files by name (a temporary file for a whole-file write carries the name too).
const std::vector<std::string> kModuleFiles = {"KALDRIS.INI", "KALDRIS.LCK",  "KALDRIS.DAT",
                                               "KALDRIS.UI",  "FEDSPACE.DAT", "0&9PORTS.DAT",
                                               "MAXHOPS.DAT"};

// Each module file's operations are failed in turn, with EIO, and its writes with ENOSPC too
// (each is its own code path, and they are few). The log's lines, any other file the programs
// keep in the module folder, the host's record transfers and a full disk are sampled.
std::vector<Phase> Phases() {
  std::vector<Phase> phases;
  std::string known = "KALDRIS.LOG";
  for (const std::string& file : kModuleFiles) {
    phases.push_back({file, "module", "", file, "", {"EIO"}, 30});
    phases.push_back({file + " writes", "module", "write", file, "", {"ENOSPC"}, 16});
    known += "," + file;
  }
  phases.push_back({"KALDRIS.LOG", "module", "", "KALDRIS.LOG", "", {"EIO", "ENOSPC"}, 8});
  phases.push_back({"other module files", "module", "", "", known, {"EIO", "ENOSPC"}, 16});
  phases.push_back(
      {"host opens and closes", "host", "open,close,rename,fsync,truncate", "", "", {"EIO"}, 24});
  phases.push_back({"host writes", "host", "write", "", "", {"EIO", "ENOSPC"}, 12});
  phases.push_back({"host reads", "host", "read", "", "", {"EIO"}, 12});
  phases.push_back({"full disk", "", "write", "", "", {"ENOSPC"}, 3, true});
  return phases;
}

// 1..count, or when that is more than `limit`: the first quarter of the limit, the last
// operation and evenly spaced ones between.
std::vector<long> FaultPoints(long count, std::size_t limit) {
  std::vector<long> points;
  if (count <= static_cast<long>(limit)) {
    for (long n = 1; n <= count; ++n)
      points.push_back(n);
    return points;
  }
  const long head = static_cast<long>(limit / 4);
  for (long n = 1; n <= head; ++n)
    points.push_back(n);
  const long rest = static_cast<long>(limit) - head;
  for (long i = 1; i <= rest; ++i)
    points.push_back(head + (count - head) * i / rest);
  points.erase(std::unique(points.begin(), points.end()), points.end());
  return points;
}

// The end of a run's output, where its last lines tell why it stopped.
std::string Tail(const std::string& output) {
  return output.size() <= 800 ? output : "..." + output.substr(output.size() - 800);
}

std::optional<std::string> Find(const FileTree& tree, const std::string& name) {
  const auto at = tree.find(name);
  if (at == tree.end()) return std::nullopt;
  return at->second;
}

// Failed properties with the runs that showed them; one test failure per property.
class Findings {
 public:
  void Add(const std::string& property, const std::string& run) { found_[property].push_back(run); }
  void Report(const std::string& program, long runs) const {
    for (const auto& [property, cases] : found_) {
      std::string examples;
      for (std::size_t i = 0; i < std::min<std::size_t>(cases.size(), 6); ++i)
        examples += "\n    " + cases[i];
      ADD_FAILURE() << program << ": " << property << " in " << cases.size() << " of " << runs
                    << " faulted runs, e.g." << examples;
    }
  }

 private:
  std::map<std::string, std::vector<std::string>> found_;
};

class FaultSweep : public testing::Test {
 protected:
  FaultSweep() : u(kSectors, kUniverseSeed) {}

  struct ShimRun {
    ProgramRun run;
    std::optional<long> count;  // none when the shim did not report
    std::string fired;
  };

  ShimRun RunWithShim(const std::string& program, const std::vector<std::string>& arguments,
                      const Phase& phase, long at, const std::string& error) {
    test::TempDir report;
    const std::string countFile = (report / "count").string();
    std::vector<std::string> settings = {
        "KALD_FAULT_AT=" + std::to_string(at),
        "KALD_FAULT_ERRNO=" + error,
        "KALD_FAULT_OPS=" + phase.ops,
        "KALD_FAULT_PATHS=" + phase.paths,
        "KALD_FAULT_SKIP=" + phase.skip,
        "KALD_FAULT_PERSIST=" + std::string(phase.persist ? "1" : "0"),
        "KALD_FAULT_COUNT_FILE=" + countFile};
    const std::filesystem::path root =
        phase.folder.empty() ? u.root.path() : u.root.path() / phase.folder;
    ShimRun shim;
    shim.run = u.Run(program, arguments, test::FaultEnvironment(root, settings));
    if (std::filesystem::exists(countFile)) {
      const std::string text = test::ReadFileBytes(countFile);
      shim.count = std::stol(text);
      const auto line = text.find('\n');
      shim.fired = line == std::string::npos ? "" : text.substr(line + 1);
      if (!shim.fired.empty() && shim.fired.back() == '\n') shim.fired.pop_back();
      for (std::string::size_type at; (at = shim.fired.find(u.root.str())) != std::string::npos;)
        shim.fired.erase(at, u.root.str().size() + 1);
    }
    return shim;
  }

  // The checks every faulted run must pass, whatever the program.
  void CheckFaultedRun(const std::string& label, const ProgramRun& run) {
    if (run.timedOut) findings.Add("hung (killed after the time limit)", label);
    if (run.signal != 0)
      findings.Add("crashed (signal)", label + " signal " + std::to_string(run.signal));
    if (run.code > 0 && run.errors.empty())
      findings.Add("failed without a report on standard error", label);
    CheckUninstallFileComplete("a converted sector missing from KALDRIS.UI", label);
    const FileTree after = u.Snapshot();
    for (const std::string& name : test::kWholeFiles) {
      const auto now = Find(after, "module/" + name);
      if (now && now != Find(base, "module/" + name) && now != Find(clean, "module/" + name))
        findings.Add(name + " torn (neither absent, nor as before, nor as a clean run writes it)",
                     label + " (" + std::to_string(now->size()) + " bytes)");
    }
    if (keepsLogHistory) {
      const std::string before = Find(base, "module/KALDRIS.LOG").value_or("");
      if (Find(after, "module/KALDRIS.LOG").value_or("").rfind(before, 0) != 0)
        findings.Add("KALDRIS.LOG lost its history", label);
    }
    if (run.code == 0) {
      for (const std::string& name : kTimelessFiles)
        if (Find(after, name) != Find(clean, name))
          findings.Add("exit code 0, but " + name + " differs from a clean run's", label);
    }
  }

  void CheckUninstallFileComplete(const std::string& property, const std::string& label) {
    const std::set<int> listed = test::UninstallSectors(u.module);
    for (int s : test::RaceSectors(u.host)) {
      if (listed.count(s) == 0) {
        findings.Add(property, label + " (sector " + std::to_string(s) + ")");
        return;
      }
    }
  }

  // A clean run, then every phase's faults, each followed by `recover` on what it left.
  void Sweep(const std::string& program, const std::vector<std::string>& arguments,
             const std::function<void(const std::string&, const ProgramRun&)>& recover) {
    base = u.Snapshot();
    const ProgramRun cleanRun = u.Run(program, arguments);
    ASSERT_EQ(cleanRun.code, 0) << Tail(cleanRun.output);
    EXPECT_EQ(cleanRun.errors, "") << "a successful run writes nothing on standard error";
    clean = u.Snapshot();

    long runs = 0;
    std::string summary;
    for (const Phase& phase : Phases()) {
      u.Restore(base);
      const ShimRun counting = RunWithShim(program, arguments, phase, 0, "EIO");
      if (!counting.count && test::SanitizerBuild())
        GTEST_SKIP() << "the fault shim does not load under this sanitizer build";
      ASSERT_TRUE(counting.count) << "the fault shim did not report: " << counting.run.errors;
      ASSERT_EQ(counting.run.code, 0)
          << "the shim alone changed the run: " << Tail(counting.run.output);
      // Every program reads KALDRIS.INI and host records, so neither count can be 0 unless the
      // files are reached by other means than plain POSIX calls.
      if (phase.name == "KALDRIS.INI" || phase.name == "host reads") {
        EXPECT_GT(*counting.count, 0)
            << phase.name << ": no operation reached the shim (not plain POSIX calls)";
      }
      const std::vector<long> points = FaultPoints(*counting.count, phase.limit);
      if (points.empty()) continue;
      summary += " " + phase.name + " " + std::to_string(points.size()) + "/" +
                 std::to_string(*counting.count) + ";";
      for (std::size_t i = 0; i < points.size(); ++i) {
        u.Restore(base);
        const std::string& error = phase.errors[i % phase.errors.size()];
        const ShimRun faulted = RunWithShim(program, arguments, phase, points[i], error);
        const std::string label = phase.name + " #" + std::to_string(points[i]) + " " + error +
                                  " [" + faulted.fired + "] exit " +
                                  std::to_string(faulted.run.code);
        ++runs;
        // The runs repeat the counting run operation for operation, or the sweep misses faults.
        if (faulted.fired.empty()) findings.Add("the fault never fired", label);
        CheckFaultedRun(label, faulted.run);
        if (faulted.run.signal == 0 && !faulted.run.timedOut) recover(label, faulted.run);
      }
    }
    std::cout << "[ SWEEP    ] " << program << ": " << runs << " faulted runs:" << summary
              << std::endl;
    findings.Report(program, runs);
  }

  test::SafetyUniverse u;
  FileTree base;   // before each run
  FileTree clean;  // after a run without a fault
  bool keepsLogHistory = true;
  Findings findings;
};

TEST_F(FaultSweep, Installer) {
  // The installer starts the log afresh on purpose.
  keepsLogHistory = false;
  Sweep("kaldinst", kInstallSeed, [&](const std::string& label, const ProgramRun& faulted) {
    // What the operator does after a failed installation: remove what it left, then install.
    const ProgramRun removal = u.Run("kaldunin");
    if (faulted.code == 0) {
      if (removal.code != 0) findings.Add("kaldunin fails after an installation", label);
      return;
    }
    // The refusal asks for a stray KALDRIS.UI to be deleted when nothing is installed.
    if (test::RaceCorporations(u.host) == 0 && test::RaceSectors(u.host).empty())
      std::filesystem::remove(u.module / "KALDRIS.UI");
    const ProgramRun again = u.Run("kaldinst", kInstallSeed);
    if (again.code != 0)
      findings.Add("kaldinst fails after kaldunin cleared a failed installation",
                   label + " (kaldunin exit " + std::to_string(removal.code) + ", kaldinst exit " +
                       std::to_string(again.code) + ")");
    else if (test::RaceCorporations(u.host) != 1)
      findings.Add("not exactly one race corporation after reinstalling", label);
    CheckUninstallFileComplete("a converted sector missing from KALDRIS.UI after reinstalling",
                               label);
  });
}

TEST_F(FaultSweep, DailyRun) {
  ASSERT_EQ(u.Run("kaldinst", kInstallSeed).code, 0);
  // The lanes are computed again, so the run also writes whole navigation files.
  std::filesystem::remove(u.module / "FEDSPACE.DAT");
  std::filesystem::remove(u.module / "0&9PORTS.DAT");
  const std::size_t listedBefore = test::UninstallSectors(u.module).size();
  Sweep("kaldris", kDaySeed, [&](const std::string& label, const ProgramRun&) {
    const ProgramRun next = u.Run("kaldris", kNextDaySeed);
    if (next.code != 0)
      findings.Add("the next normal day fails",
                   label + " (next exit " + std::to_string(next.code) + ")");
    CheckUninstallFileComplete("a converted sector missing from KALDRIS.UI after the next day",
                               label);
  });
  if (IsSkipped() || HasFatalFailure()) return;
  // The sweep means something only when the clean day grew the territory.
  u.Restore(clean);
  EXPECT_GT(test::UninstallSectors(u.module).size(), listedBefore);
}

TEST_F(FaultSweep, Uninstaller) {
  const std::vector<std::string> pristine = test::SectorNebulae(u.host);
  ASSERT_EQ(u.Run("kaldinst", kInstallSeed).code, 0);
  ASSERT_EQ(u.Run("kaldris", kDaySeed).code, 0);
  auto restored = [&] {
    return test::SectorNebulae(u.host) == pristine && test::RaceCorporations(u.host) == 0;
  };
  Sweep("kaldunin", {}, [&](const std::string& label, const ProgramRun& faulted) {
    if (faulted.code == 0) {
      if (!restored()) findings.Add("exit code 0 with the universe not given back", label);
      return;
    }
    const ProgramRun again = u.Run("kaldunin");
    if (again.code != 0)
      findings.Add("a second kaldunin fails",
                   label + " (second exit " + std::to_string(again.code) + ")");
    else if (!restored())
      findings.Add("the universe not given back after a second kaldunin", label);
  });
  if (IsSkipped() || HasFatalFailure()) return;
  u.Restore(clean);
  EXPECT_TRUE(restored()) << "the clean uninstallation does not give every sector back";
}

// Single faults aimed at one module file, for the stops the programs owe.
class AimedFault : public testing::Test {
 protected:
  AimedFault() : u(kSectors, kUniverseSeed) {}

  // The program with the fault shim counting module files only. The fault must fire: a
  // module file operation the shim cannot reach is not a plain POSIX call.
  ProgramRun RunFailing(const std::string& program, const std::vector<std::string>& arguments,
                        std::vector<std::string> fault) {
    test::TempDir report;
    fault.push_back("KALD_FAULT_COUNT_FILE=" + (report / "count").string());
    ProgramRun run = u.Run(program, arguments, test::FaultEnvironment(u.module, fault));
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.signal, 0);
    const std::string count = test::ReadFileBytes(report / "count");
    EXPECT_NE(count.find("\nfired "), std::string::npos)
        << "the fault never fired (" << count.substr(0, count.find('\n'))
        << " operations counted): the program does not reach this file through plain POSIX calls";
    return run;
  }

  test::SafetyUniverse u;
};

// The exit code of a module file that cannot be written or read whole.
constexpr int kModuleFileExit = 3;

struct UninstallFileFault {
  const char* name;
  std::vector<std::string> fault;
};

const UninstallFileFault kUninstallFileFaults[] = {
    {"OpenFails", {"KALD_FAULT_OPS=open", "KALD_FAULT_AT=1"}},
    {"FirstWriteFails", {"KALD_FAULT_OPS=write", "KALD_FAULT_AT=1"}},
    {"DiskFull", {"KALD_FAULT_OPS=write", "KALD_FAULT_AT=1", "KALD_FAULT_ERRNO=ENOSPC"}},
};

void PrintTo(const UninstallFileFault& fault, std::ostream* out) {
  *out << fault.name;
}

class UninstallFileFaults : public AimedFault,
                            public testing::WithParamInterface<UninstallFileFault> {
 protected:
  std::vector<std::string> Fault() const {
    std::vector<std::string> fault = GetParam().fault;
    fault.push_back("KALD_FAULT_PATHS=KALDRIS.UI");
    return fault;
  }
};

TEST_P(UninstallFileFaults, DailyRunConvertsNoSectorItCannotRecord) {
  ASSERT_EQ(u.Run("kaldinst", kInstallSeed).code, 0);
  const std::set<int> raceBefore = test::RaceSectors(u.host);
  const std::string listBefore = test::ReadFileBytes(u.module / "KALDRIS.UI");

  const ProgramRun run = RunFailing("kaldris", kDaySeed, Fault());
  EXPECT_EQ(run.code, kModuleFileExit) << Tail(run.output);
  EXPECT_NE(run.errors, "");
  EXPECT_EQ(test::RaceSectors(u.host), raceBefore);
  EXPECT_EQ(test::ReadFileBytes(u.module / "KALDRIS.UI"), listBefore);

  const ProgramRun next = u.Run("kaldris", kNextDaySeed);
  EXPECT_EQ(next.code, 0) << Tail(next.output);
  const std::set<int> listed = test::UninstallSectors(u.module);
  for (int s : test::RaceSectors(u.host))
    EXPECT_EQ(listed.count(s), 1u) << "sector " << s;
}

TEST_P(UninstallFileFaults, InstallerStopsAndCanBeRunAgain) {
  const test::FileTree before = u.Snapshot();
  const ProgramRun run = RunFailing("kaldinst", kInstallSeed, Fault());
  EXPECT_EQ(run.code, kModuleFileExit) << Tail(run.output);
  EXPECT_NE(run.errors, "");
  if (std::string(GetParam().name) == "OpenFails") {
    // Nothing was placed: every host file as it was, no stray KALDRIS.UI to refuse on later.
    const test::FileTree after = u.Snapshot();
    for (const auto& [name, bytes] : before) {
      if (name.rfind("host/", 0) == 0) {
        EXPECT_TRUE(after.at(name) == bytes) << name;
      }
    }
    EXPECT_FALSE(std::filesystem::exists(u.module / "KALDRIS.UI"));
  }
  const std::set<int> listed = test::UninstallSectors(u.module);
  for (int s : test::RaceSectors(u.host))
    EXPECT_EQ(listed.count(s), 1u) << "sector " << s;
}

INSTANTIATE_TEST_SUITE_P(Faults, UninstallFileFaults, testing::ValuesIn(kUninstallFileFaults),
                         [](const auto& info) { return std::string(info.param.name); });

struct LogFault {
  const char* program;
  const char* op;
};

void PrintTo(const LogFault& fault, std::ostream* out) {
  *out << fault.program << " " << fault.op;
}

class LogFaults : public AimedFault, public testing::WithParamInterface<LogFault> {};

// A log that cannot be opened for appending, or written, keeps every line it had.
TEST_P(LogFaults, LogKeepsItsHistory) {
  ASSERT_EQ(u.Run("kaldinst", kInstallSeed).code, 0);
  const std::string log = test::ReadFileBytes(u.module / "KALDRIS.LOG");
  ASSERT_NE(log, "");
  const ProgramRun run =
      RunFailing(GetParam().program, {},
                 {"KALD_FAULT_PATHS=KALDRIS.LOG", std::string("KALD_FAULT_OPS=") + GetParam().op,
                  "KALD_FAULT_AT=1"});
  const std::string after = test::ReadFileBytes(u.module / "KALDRIS.LOG");
  if (std::string(GetParam().op) == "open") {
    EXPECT_EQ(after, log);
  } else {
    EXPECT_EQ(after.substr(0, log.size()), log);
  }
  if (run.code != 0) {
    EXPECT_NE(run.errors, "");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Programs, LogFaults,
    testing::Values(LogFault{"kaldris", "open"}, LogFault{"kaldris", "write"},
                    LogFault{"kaldunin", "open"}, LogFault{"kaldunin", "write"},
                    LogFault{"kaldturn", "open"}, LogFault{"kaldturn", "write"}),
    [](const auto& info) { return std::string(info.param.program) + "_" + info.param.op; });

TEST_F(AimedFault, UninstallerStopsBeforeRestoringWhenKaldrisUiCannotBeRead) {
  const std::vector<std::string> pristine = test::SectorNebulae(u.host);
  ASSERT_EQ(u.Run("kaldinst", kInstallSeed).code, 0);
  ASSERT_EQ(u.Run("kaldris", kDaySeed).code, 0);
  const test::FileTree before = u.Snapshot();

  const ProgramRun run = RunFailing(
      "kaldunin", {}, {"KALD_FAULT_PATHS=KALDRIS.UI", "KALD_FAULT_OPS=read", "KALD_FAULT_AT=1"});
  EXPECT_NE(run.code, 0) << Tail(run.output);
  EXPECT_NE(run.errors, "");
  const test::FileTree after = u.Snapshot();
  EXPECT_TRUE(after.at("host/TWSECT.DAT") == before.at("host/TWSECT.DAT"));
  for (const std::string name :
       {"KALDRIS.UI", "KALDRIS.DAT", "FEDSPACE.DAT", "0&9PORTS.DAT", "MAXHOPS.DAT"})
    EXPECT_TRUE(Find(after, "module/" + name) == Find(before, "module/" + name)) << name;

  const ProgramRun again = u.Run("kaldunin");
  EXPECT_EQ(again.code, 0) << Tail(again.output);
  EXPECT_EQ(test::SectorNebulae(u.host), pristine);
}

}  // namespace
}  // namespace kald
