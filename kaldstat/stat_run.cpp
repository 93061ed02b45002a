/*
 * Runs one kaldstat pass through a single StatRun object. Run reads the module settings to learn
 * the host directory, takes the shared universe lock, reads the host snapshot and the module's own
 * files, and releases the lock. It then builds the race status and writes each output the options
 * ask for, so a writing program only waits for the reads. A failure in settings, locking or
 * reading returns its statexit code at once. Output failures are only recorded, so later outputs
 * are still tried. The map drawing is cached, so the SVG file and the web page share one Graphviz
 * layout.
 */
#include "kaldstat/stat_run.h"

#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <thread>

#include "config/race_state.h"
#include "config/settings_loader.h"
#include "console/console.h"
#include "hoststore/host_store.h"
#include "kaldstat/bulletin.h"
#include "kaldstat/options.h"
#include "kaldstat/space_map.h"
#include "kaldstat/status_json.h"
#include "kaldstat/status_text.h"
#include "kaldstat/web_page.h"
#include "navigation/navigator.h"
#include "runtime/fatal_exit.h"
#include "runtime/module_file.h"
#include "runtime/random.h"
#include "runtime/rollback_journal.h"
#include "runtime/universe_lock.h"

namespace kald::stat {

namespace {

// Pause between lock attempts: at most about ten attempts for each second of waitSeconds.
constexpr auto kLockPoll = std::chrono::milliseconds(100);

class StatRun {
 public:
  // host_ is given report_, which is declared before it and so is already constructed when host_
  // is initialised.
  StatRun(const StatOptions& options, const StatContext& context)
      : options_(options),
        context_(context),
        report_(Console::Output::Plain, &context.err),
        host_(report_) {
    // The reports go to standard error once, so standard output stays the document asked for.
    report_.SetFailureStream(nullptr);
  }

  // Settings come first because they set the host directory that the lock and the reads use. The
  // lock is released before the status is built, so building and writing run unlocked.
  int Run() {
    ReadSettings();
    if (const int code = Lock(); code != statexit::kDone) return code;
    if (const int code = ReadUniverse(); code != statexit::kDone) return code;
    lock_.Release();
    status_ = BuildRaceStatus(snapshot_, files_, options_.days);
    return WriteOutputs();
  }

 private:
  // With an empty moduleDir the bare name is returned, so it resolves against the current
  // directory.
  std::string ModuleFile(std::string_view name) const {
    if (context_.moduleDir.empty()) return std::string(name);
    return (std::filesystem::path(context_.moduleDir) / name).string();
  }

  // The settings load with a silent console, so nothing reaches standard output or standard error.
  // Only PathToTW is taken from them.
  void ReadSettings() {
    Console quiet(Console::Output::None);
    Random random;
    ModuleSettings settings;
    LoadModuleSettings(settings, quiet, random, TodayWeekday(), ModuleFile(kSettingsFileName));
    host_.SetHostDirectory(settings.PathToTW);
  }

  // The shared lock: a writing program that holds the universe is waited for, a while.
  int Lock() {
    // The deadline is fixed once before the loop. With waitSeconds 0, a held lock gets a single
    // attempt and then kRunInProgress.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(options_.waitSeconds);
    for (;;) {
      // Each attempt pairs the module's lock file with the host's TWCFIG.DAT, whose name is
      // appended directly to Directory().
      const LockOutcome outcome = lock_.Acquire(
          ModuleFile(kLockFileName), host_.Directory() + "TWCFIG.DAT", UniverseLock::Mode::Shared);
      // Only Taken ends the wait successfully and Failed ends it with an error. Any other outcome
      // means another program holds the lock, so the loop retries until the deadline.
      if (outcome.kind == LockOutcome::Kind::Taken) return statexit::kDone;
      if (outcome.kind == LockOutcome::Kind::Failed) {
        context_.err << "kaldstat: unable to lock " << outcome.file << ": "
                     << std::strerror(outcome.error) << ".  Unable to continue..." << std::endl;
        return statexit::kUnreadable;
      }
      if (std::chrono::steady_clock::now() >= deadline) {
        // A holder of 0 or less means the holding process is unknown, so the message names no
        // process.
        const std::string holder =
            outcome.holder > 0 ? "process " + std::to_string(outcome.holder) : "another program";
        context_.err << "kaldstat: a run is in progress (" << holder << " holds " << outcome.file
                     << "); nothing is shown, try again later." << std::endl;
        return statexit::kRunInProgress;
      }
      std::this_thread::sleep_for(kLockPoll);
    }
  }

  int ReadUniverse() {
    // A returned failure is reported through host_.IoCheck before the run stops with kUnreadable.
    if (auto failure = ReadHostSnapshot(host_.Directory(), snapshot_)) {
      host_.IoCheck(failure->code, failure->context);
      return statexit::kUnreadable;
    }
    // ReadRaceState signals failure by throwing FatalExit, which is turned into kUnreadable here.
    try {
      const RaceState race = ReadRaceState(report_, host_, ModuleFile(kRaceStateFileName));
      files_.homeSector = race.homeSector;
      files_.corp = race.raceCorp;
    } catch (const FatalExit&) {
      return statexit::kUnreadable;
    }
    // The log, the lanes file and the MaxHops file are optional. A failed read leaves the contents
    // empty and the matching Read flag false, and the run goes on.
    if (const ModuleFileRead log = ReadModuleFile(ModuleFile("KALDRIS.LOG")); log.ok())
      files_.log = log.contents;
    files_.journalPresent = ModuleNameTaken(ModuleFile(kJournalFileName));
    if (const ModuleFileRead lanes = ReadModuleFile(ModuleFile(kSpaceLanesFile)); lanes.ok()) {
      files_.lanesRead = true;
      files_.lanes = lanes.contents;
    }
    if (const ModuleFileRead hops = ReadModuleFile(ModuleFile(kMaxHopsFile)); hops.ok()) {
      files_.maxHopsRead = true;
      files_.maxHops = hops.contents;
    }
    return statexit::kDone;
  }

  // Reports the errno text on standard error and returns false on failure. The success line is
  // printed only when standard output carries neither the status table nor JSON, so those stay
  // clean documents.
  bool Write(const std::string& path, const std::string& contents, std::string_view what) {
    if (const int error = ReplaceModuleFile(path, contents); error != 0) {
      context_.err << "kaldstat: unable to write " << path << ": " << std::strerror(error) << "."
                   << std::endl;
      return false;
    }
    if (!options_.StatusTable() && !options_.json)
      context_.out << "kaldstat: " << what << " written to " << path << "\n";
    return true;
  }

  // The map is drawn once for the SVG file and the page.
  const MapDrawing& Map() {
    // Selecting and laying out the map happens at most once per run, on first use.
    if (!drawn_) {
      drawing_ = DrawSpaceMap(SelectSpaceMap(snapshot_, status_), status_);
      drawn_ = true;
    }
    return drawing_;
  }

  // Every requested output is attempted even after an earlier one fails; fail only records
  // kOutputFailed. When both the table and JSON are asked for, both go to standard output, table
  // first.
  int WriteOutputs() {
    int code = statexit::kDone;
    auto fail = [&code] { code = statexit::kOutputFailed; };
    if (options_.StatusTable()) context_.out << StatusText(status_, context_.terminal);
    // Indent of 2 with ensure_ascii false keeps UTF-8 text as it is. The replace handler
    // substitutes invalid UTF-8 instead of throwing during dump.
    if (options_.json)
      context_.out << StatusJson(status_).dump(2, ' ', false,
                                               nlohmann::ordered_json::error_handler_t::replace)
                   << "\n";
    if (!options_.bulletin.empty() &&
        !Write(options_.bulletin, Bulletin(status_, BulletinKind::Ansi), "bulletin"))
      fail();
    if (!options_.bulletinAscii.empty() &&
        !Write(options_.bulletinAscii, Bulletin(status_, BulletinKind::Ascii), "plain bulletin"))
      fail();
    if (!options_.map.empty()) {
      // An empty svg means the layout failed, and error then holds what Graphviz reported.
      if (Map().svg.empty()) {
        context_.err << "kaldstat: the map could not be drawn: " << Map().error << std::endl;
        fail();
      } else if (!Write(options_.map, Map().svg, "map")) {
        fail();
      }
    }
    if (!options_.html.empty() && !WritePage()) fail();
    context_.out.flush();
    return code;
  }

  bool WritePage() {
    const std::filesystem::path dir(options_.html);
    // mkdir creates only the last path level, with mode 0777 subject to the umask; an existing
    // entry of that name is accepted.
    if (::mkdir(dir.c_str(), 0777) != 0 && errno != EEXIST) {
      context_.err << "kaldstat: unable to create " << dir.string() << ": " << std::strerror(errno)
                   << "." << std::endl;
      return false;
    }
    const MapDrawing& map = Map();
    // The page is written even when the map failed; WebPage receives both the empty svg and the
    // error.
    return Write((dir / "index.html").string(), WebPage(status_, map.svg, map.error), "web page");
  }

  const StatOptions& options_;
  const StatContext& context_;
  Console report_;
  HostStore host_;
  UniverseLock lock_;
  HostSnapshot snapshot_;
  ModuleFiles files_;
  RaceStatus status_;
  MapDrawing drawing_;
  bool drawn_ = false;
};

}  // namespace

int RunKaldstat(std::span<const std::string_view> arguments, const StatContext& context) {
  const ParsedOptions parsed = ParseStatOptions(arguments);
  if (!parsed.options) {
    context.err << "kaldstat: " << parsed.error << "; kaldstat --help lists the switches."
                << std::endl;
    return statexit::kUsage;
  }
  StatRun run(*parsed.options, context);
  return run.Run();
}

}  // namespace kald::stat
