#include "kaldris/daily_driver.h"

#include <string>

#include "console/colours.h"
#include "console/sound.h"
#include "kaldris/record_passes.h"
#include "kaldris/restock.h"
#include "kaldris/round.h"
#include "kaldris/run_state.h"
#include "navigation/navigator.h"
#include "process/program.h"
#include "runtime/fatal_exit.h"

namespace kald {
namespace {

constexpr int kLastScrollRow = 23;
constexpr int kScreenColumns = 80;

void Show(Console& console, const std::string& colour, const std::string& text) {
  console.ShowLine(colour + std::string(kGuillemet) + " " + text);
}

// Lanes first; the special sectors are checked only when the lanes could be loaded.
void LoadLanesOrStop(Program& program, Navigator& navigator) {
  if (navigator.LoadSpaceLanes() && navigator.CheckSpecialSectors()) return;
  program.host().CloseHostFiles();
  program.console().ShowFailure(LightRed() + "Unable to continue...");
  throw FatalExit{exitcode::kNavigation};
}

// Every move of a round starts from or returns to the home sector, so on a day to run it must be
// a sector of this universe (and of the warp table). A day without a run touches nothing and
// ends normally whatever KALDRIS.DAT names.
void CheckHomeSector(Program& program, const RunState& run) {
  if (!run.settings.RunToday || run.IsMovableSector(run.homeSector)) return;
  program.console().ShowFailure(Red() + "Home sector " + LightRed() +
                                std::to_string(run.homeSector) + Red() + " of " + LightRed() +
                                std::string(kRaceStateFileName) + Red() +
                                " is not a sector of this universe.  Unable to continue...");
  throw FatalExit{1};
}

}  // namespace

bool IsRacePlayer(const UserRecord& user) {
  return IsRacePlayerLogin(user.get(UserRecord::LoginName));
}

void WalkRacePlayers(RunState& run) {
  ForEachUserWhere(run, IsRacePlayer, [&](int u) {
    run.SetPlayer(u);
    RunRound(run, u);
    return true;
  });
}

void RunDailyDriver(RunState& run) {
  Console& console = run.console;
  Show(console, White(), "Checking Day... ");
  if (!run.settings.RunToday) {
    Show(console, Green(), "Today is not the day to run...");
    return;
  }
  console.SetWindow(1, console.WhereY(), kScreenColumns, kLastScrollRow);
  console.ShowLine("");
  Show(console, Green(), "Reading Sector data for course plotting...");
  run.navigator.LoadWarpTable();
  if (run.settings.RestockToday) RunRestockPhases(run);
  WalkRacePlayers(run);
  Show(console, White(), "Finished... ");
}

void RunKaldris(Program& program, std::istream& answers) {
  // /ROLLBACK: the start-up has rolled back whatever a run that died left; no day is run.
  if (program.switches().rollbackOnly) {
    if (!program.Recovery().found)
      Show(program.console(), Green(), "No unfinished run to roll back...");
    return;
  }
  program.host().OpenHostFiles();
  Navigator navigator(program.warps(), program.host(), program.console(), program.settings(),
                      answers, program.ModuleFile(""));
  LoadLanesOrStop(program, navigator);
  program.ReadRaceState();
  std::unique_ptr<ToneGenerator> tone = OpenToneGenerator();
  RunState run(program.host(), program.console(), program.settings(), program.random(), navigator,
               *tone, program.race().homeSector, program.race().raceCorp);
  run.moduleDir = program.ModuleFile("");
  CheckHomeSector(program, run);
  RunDailyDriver(run);
  program.ShowElapsedTime();
}

}  // namespace kald
