/*
 * Runs one module program. Program gathers the options, command line, parameters, console and host
 * store, makes the warp table and seeds the random source. RunProgram then calls StartUp, the
 * caller's body and Finish in that order. StartUp loads settings, takes the universe lock, rolls
 * back any journal left by a dead run and starts a new journal before anything changes. Finish
 * commits that journal after the host files close. A FatalExit from these steps rolls back the
 * journal's changes, closes the log and restores the screen, and its code becomes the exit code.
 */
#include "process/program.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <vector>

#include "config/rollback_lines.h"
#include "config/settings_loader.h"
#include "config/uninstall_file.h"
#include "console/colours.h"
#include "navigation/navigator.h"
#include "navigation/warp_array.h"
#include "runtime/fatal_exit.h"
#include "runtime/text.h"

namespace kald {

namespace {

constexpr int kBannerWidth = 79;
constexpr int kFriday = 6;

std::ostream& OutputStream(const ProgramOptions& options) {
  // A null `out` in the options sends output to standard output.
  return options.out != nullptr ? *options.out : std::cout;
}

std::uint64_t SeedOf(const ProgramOptions& options, const CommandLineSwitches& switches) {
  // A seed on the command line comes before the clock; with neither, the fixed seed is used, so
  // runs repeat.
  if (switches.seed) return *switches.seed;
  if (options.seedFromClock)
    return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  return kFixedSeed;
}

}  // namespace

std::string SeparatorLine() {
  std::string line;
  // The two-character pattern runs past the width and is then cut: 40 pairs give 80 characters,
  // which are cut to 79, ending in "-".
  while (static_cast<int>(line.size()) < kBannerWidth)
    line += "-=";
  line.resize(kBannerWidth);
  return line;
}

void ShowBanner(Console& console, bool installationBanner) {
  std::string title = "THE KALDRIS  v2.0.";
  if (installationBanner) title += "  INSTALLATION UTILITY";
  console.ShowLine(LightBlue() + SeparatorLine(), true, false);
  console.ShowLine(LightGreen() + Center(title, kBannerWidth), true, false);
  console.ShowLine(
      Green() + Center("Part of the NEXARIS Series of v2 add-ons modules.", kBannerWidth), true,
      false);
  console.ShowLine(LightBlue() + SeparatorLine(), true, false);
  // The system schedules the programs itself: no multitasker is ever detected, so the banner
  // has no line for one.
  console.ShowLine("", true, false);
}

void ShowElapsedTime(Console& console, double milliseconds) {
  console.ShowLine(Red() + std::string(kGuillemet) + " Elapsed Time: " + LightRed() +
                   RealToStrCommas(milliseconds, 0, 2) + Red() + " milliseconds...");
}

Program::Program(const ProgramOptions& programOptions, std::span<const std::string_view> arguments)
    : options_(programOptions),
      switches_(ReadCommandLineSwitches(arguments)),
      parameters_(options_.readParameters ? ReadParameters(arguments) : Parameters{}),
      console_(options_.output, options_.out),
      host_(console_) {
  if (options_.extendFileHandles) ExtendFileHandles();
  // An allocation failure here throws FatalExit{1} out of the constructor, so RunProgram's outer
  // handler returns it before any journal exists.
  warps_ = CreateWarpArray(OutputStream(options_));
  startTime_ = timer_.ReadTimer();
  random_.Seed(SeedOf(options_, switches_));
}

Program::~Program() {
  CloseLog();
}

std::string Program::ModuleFile(std::string_view name) const {
  if (options_.moduleDir.empty()) return std::string(name);
  return (std::filesystem::path(options_.moduleDir) / name).string();
}

void Program::StartUp() {
  // RunToday is preset to whether today's weekday number equals kFriday (6).
  if (options_.runOnFridays) settings_.RunToday = TodayWeekday() == kFriday;
  settingsRead_ = LoadModuleSettings(settings_, console_, random_, TodayWeekday(),
                                     ModuleFile(kSettingsFileName));
  host_.SetHostDirectory(settings_.PathToTW);
  // The lock is taken before the dead run is recovered, so no other program is writing the files
  // that the rollback restores.
  if (options_.lockUniverse) {
    LockUniverse();
    RecoverDeadRun();
  }
  console_.ClearScreen();
  ShowBanner(console_, options_.installationBanner);
  // Recovery lines go to the screen here, and to the log only after the log is opened below.
  ShowRecovery(false);
  // A journal_ that could not be rolled back stays: nothing may change before it is.
  if (options_.lockUniverse && recovery_.error == 0) StartJournal();
  if (!host_.OpenConfig()) throw FatalExit{1};
  if (settings_.EnableLogging) OpenLog();
  ShowRecovery(true);
  // A dead run whose rollback did not finish stops the program before the body runs, with the
  // rollback exit code.
  if (recovery_.found && !recovery_.clean()) throw FatalExit{exitcode::kRollback};
}

void Program::RecoverDeadRun() {
  recovery_ = RollBackJournal(ModuleFile(kJournalFileName));
  // Under the lock_ no other writing program is replacing these; the editor's KALDRIS.INI is
  // left alone, as it may be saving right now.
  RemoveLeftoverTemporaries(
      options_.moduleDir,
      {std::string(kRaceStateFileName), std::string(kUninstallFileName),
       std::string(kSpaceLanesFile), std::string(kPortsFile), std::string(kMaxHopsFile)});
}

void Program::ShowRecovery(bool toLog) {
  for (const RollbackLine& line : DeadRunRollbackLines(recovery_)) {
    if (toLog) {
      if (log_.IsOpen()) log_.WriteLine(line.text);
    } else if (line.failure) {
      console_.ShowFailure(line.text, false);
    } else {
      console_.ShowLine(line.text, true, false);
    }
  }
}

void Program::StartJournal() {
  journal_.Start(ModuleFile(kJournalFileName), switches_.sync);
  host_.AttachJournal(&journal_);
}

void Program::RollBackFailedRun() {
  // With no recorded changes there is nothing to undo, so neither the host files nor the journal
  // are touched.
  if (!journal_.HasChanges()) return;
  // The journal is detached before the host files close, and it is closed before RollBackJournal
  // reads it back from its path.
  host_.AttachJournal(nullptr);
  try {
    host_.CloseHostFiles();
  } catch (const FatalExit&) {
    // Already failing: the rollback below opens the files anew.
  }
  journal_.Close();
  for (const RollbackLine& line : FailedRunRollbackLines(RollBackJournal(journal_.Path())))
    console_.ShowFailure(line.text);
}

void Program::LockUniverse() {
  const LockOutcome outcome = lock_.Acquire(
      ModuleFile(kLockFileName), host_.Directory() + "TWCFIG.DAT", UniverseLock::Mode::Exclusive);
  // Only Held gets the short message on standard error; any other lock failure is shown as a
  // failure with the system's error text.
  if (outcome.kind == LockOutcome::Kind::Taken) return;
  const std::string program = program_invocation_short_name;
  if (outcome.kind == LockOutcome::Kind::Held) {
    // Nothing has been written yet, not even the log_: the other program's run stays whole.
    const std::string holder =
        outcome.holder > 0 ? " (process " + std::to_string(outcome.holder) + ")" : "";
    // Standard output is flushed first, so the message on standard error comes after what was
    // already shown.
    std::cout.flush();
    std::cerr << program << ": another module program" << holder << " holds this universe ("
              << outcome.file << "); nothing was changed." << std::endl;
    throw FatalExit{exitcode::kLockHeld};
  }
  console_.ShowFailure(Red() + "Unable to lock_ " + LightRed() + outcome.file + Red() + ": " +
                       std::strerror(outcome.error) + ".  Unable to continue...");
  throw FatalExit{exitcode::kGeneral};
}

void Program::OpenLog() {
  OpenLog(options_.freshLog);
}

void Program::OpenLog(bool fresh) {
  // The log is attached to the console only when it opened, so a failed open leaves console output
  // unlogged.
  if (log_.Open(ModuleFile(kLogFileName), fresh, settings_.ANSIInLog, host_.DateText(),
                host_.TimeText()))
    console_.AttachLog(&log_);
}

void Program::CloseLog() {
  // Finish, the fatal path and the destructor all call this; IsOpen stops a second call from
  // closing the log again.
  console_.AttachLog(nullptr);
  if (log_.IsOpen()) log_.Close();
}

void Program::ReadRaceState() {
  race_ = kald::ReadRaceState(console_, host_, ModuleFile(kRaceStateFileName));
}

double Program::ElapsedMs() const {
  return timer_.ElapsedMs(startTime_, timer_.ReadTimer());
}

void Program::ShowElapsedTime() {
  kald::ShowElapsedTime(console_, ElapsedMs());
  elapsedShown_ = true;
}

void Program::Finish() {
  // The host files close while the journal is still attached, and the journal is detached before
  // Commit.
  host_.CloseHostFiles();
  host_.AttachJournal(nullptr);
  // The run is complete only once its journal_ is gone; a journal_ that stays is rolled back by
  // the next program, as for a run that died.
  if (const int error = journal_.Commit(); error != 0) {
    console_.ShowFailure(Red() + "Unable to delete " + LightRed() + kJournalFileName + Red() +
                         ": " + std::strerror(error) + ".");
    throw FatalExit{exitcode::kModuleFile};
  }
  // Elapsed time is shown once per run: if the body already called ShowElapsedTime, it is not
  // shown again.
  if (!elapsedShown_) ShowElapsedTime();
  CloseLog();
  console_.RestoreFullScreen();
}

int RunProgram(const ProgramOptions& options, std::span<const std::string_view> arguments,
               const std::function<void(Program&)>& body) {
  try {
    Program program(options, arguments);
    // Parameters that cannot be read are reported and the run ends with code 0 before StartUp, so
    // no lock, journal or log is touched.
    if (!program.parameters().ok()) {
      program.console().WriteLine(ParameterFileError(program.parameters()));
      return 0;
    }
    try {
      program.StartUp();
      body(program);
      program.Finish();
      return 0;
    } catch (const FatalExit& fatal) {
      program.RollBackFailedRun();
      // The log still gets its footer and the screen its full window on a fatal end.
      program.CloseLog();
      program.console().RestoreFullScreen();
      return fatal.code;
    }
  } catch (const FatalExit& fatal) {
    // Only a FatalExit from the constructor reaches this handler, so there is no journal to roll
    // back.
    return fatal.code;
  }
}

int RunProgram(const ProgramOptions& options, int argc, const char* const* argv,
               const std::function<void(Program&)>& body) {
  // Skips the first argument, the program's name; an argc of 0 or less gives an empty list.
  std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + std::max(argc, 0));
  return RunProgram(options, arguments, body);
}

}  // namespace kald
