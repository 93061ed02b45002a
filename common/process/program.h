#pragma once

// The common frame of the four batch programs (kaldris, kaldinst, kaldunin, kaldturn): the
// services main owns and hands to the program's work, the start-up in its fixed order, the
// banner, and the end of a run. RunProgram wraps a program's work so that every way out (a
// fatal file error included) closes the log with its footer and returns the exit code.
//
// Start-up order:
//  1. services: file handles, switches, console, host store, log, WarpArray;
//     parameters (kaldunin, kaldturn) are read before anything is shown
//  2. run timer
//  3. kaldris: random seed from the clock, RunToday on Fridays; kaldinst/kaldunin: banner flag
//  4. LoadModuleSettings   5. the universe's lock (exit code 75 when another program holds it),
//     then the rollback of a journal left by a run that died
//  5. clear screen   6. ShowBanner
//  7. OpenConfig (exit code 1 when it fails)   8. OpenLog when EnableLogging

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "config/module_settings.h"
#include "config/parameters.h"
#include "config/race_state.h"
#include "console/console.h"
#include "console/run_log.h"
#include "hoststore/host_store.h"
#include "runtime/idle.h"
#include "runtime/random.h"
#include "runtime/rollback_journal.h"
#include "runtime/switches.h"
#include "runtime/timer.h"
#include "runtime/universe_lock.h"

namespace kald {

class WarpArray;

inline constexpr std::string_view kLogFileName = "KALDRIS.LOG";
// Random seed of the programs that are not seeded from the clock.
inline constexpr std::uint64_t kFixedSeed = 1;

struct ProgramOptions {
  bool installationBanner = false;  // kaldinst, kaldunin
  bool freshLog = false;            // kaldinst: the log starts anew
  bool seedFromClock = false;       // kaldris
  bool runOnFridays = false;        // kaldris: RunToday before the settings are read
  bool readParameters = false;      // kaldunin, kaldturn
  bool extendFileHandles = false;   // kaldris
  bool lockUniverse = true;         // every program that changes files
  Console::Output output = Console::DetectOutput();
  std::ostream* out = nullptr;  // nullptr: standard output
  // Where KALDRIS.INI, KALDRIS.DAT and KALDRIS.LOG are; empty for the current directory.
  std::string moduleDir;
};

// "-=" repeated to 79 characters, ending in "-": the banner's and the log's frame line.
std::string SeparatorLine();

// The banner, screen only.
void ShowBanner(Console& console, bool installationBanner);

// "» Elapsed Time: {ms} milliseconds..." in red with the figure in light red.
void ShowElapsedTime(Console& console, double milliseconds);

class Program {
 public:
  // The shared services, command-line switches, parameters and the random seed; nothing is
  // shown yet.
  Program(const ProgramOptions& options, std::span<const std::string_view> arguments);
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // Settings, lock, screen, banner, host configuration and log, in this order.
  void StartUp();
  // The exclusive lock on the module folder and the host folder; ends the program with exit
  // code 75 when another program holds it, 1 when it cannot be taken.
  void LockUniverse();
  // Every change from here on is journaled (KALDRIS.JNL) so that a failed run can be undone.
  void StartJournal();
  // The end of a failed run: every change it made is put back from the journal, and said so.
  void RollBackFailedRun();
  // What the start-up rollback of a journal left behind did.
  const RollbackReport& Recovery() const { return recovery_; }
  void OpenLog();
  // Opens the run log fresh or for appending and attaches it to the console.
  void OpenLog(bool fresh);
  // KALDRIS.DAT into `race`; ends the program (exit code 1) when it cannot be opened.
  void ReadRaceState();
  // Milliseconds since the run timer was started, as the elapsed-time line shows them.
  double ElapsedMs() const;
  void ShowElapsedTime();
  // CloseHostFiles, the journal deleted, the elapsed-time line (unless already shown), CloseLog,
  // full screen.
  void Finish();
  void CloseLog();

  // A module file name in the module directory.
  std::string ModuleFile(std::string_view name) const;

  // The services a program's body uses.
  const ProgramOptions& options() const { return options_; }
  const CommandLineSwitches& switches() const { return switches_; }
  const Parameters& parameters() const { return parameters_; }
  Console& console() { return console_; }
  HostStore& host() { return host_; }
  RunLog& log() { return log_; }
  WarpArray& warps() { return *warps_; }
  Random& random() { return random_; }
  ModuleSettings& settings() { return settings_; }
  bool settingsRead() const { return settingsRead_; }  // LoadModuleSettings found the file
  RaceState& race() { return race_; }

 private:
  void RecoverDeadRun();
  void ShowRecovery(bool toLog);

  const ProgramOptions options_;
  CommandLineSwitches switches_;
  Parameters parameters_;
  Console console_;
  HostStore host_;
  RunLog log_;
  std::unique_ptr<WarpArray> warps_;
  IntervalTimer timer_;
  TimerReading startTime_ = 0;
  Random random_;
  ModuleSettings settings_;
  bool settingsRead_ = false;
  RaceState race_;
  UniverseLock lock_;
  ChangeJournal journal_;

  bool elapsedShown_ = false;
  RollbackReport recovery_;
};

// Makes the Program, runs start-up, the body and the end of the run, and returns the exit code:
// 0, or the code of a FatalExit. An unreadable parameter file ends with its one plain line and
// exit code 0 before anything else is shown.
int RunProgram(const ProgramOptions& options, std::span<const std::string_view> arguments,
               const std::function<void(Program&)>& body);
int RunProgram(const ProgramOptions& options, int argc, const char* const* argv,
               const std::function<void(Program&)>& body);

}  // namespace kald
