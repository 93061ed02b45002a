// How a race ship travels: steps along a course, the hunt, and the choice of a warp while it
// roams.

#include <string>

#include "config/module_settings.h"
#include "console/colours.h"
#include "console/console.h"
#include "hoststore/host_store.h"
#include "kaldris/round.h"
#include "kaldris/run_state.h"
#include "navigation/navigator.h"
#include "runtime/random.h"

namespace kald {
namespace {

// Tries of ChooseWarp in one roaming warp before SelectWarp gives up on the neighbourhood (a
// sector whose only warp leads to itself, or outside the universe, would repeat forever).
constexpr int kChooseWarpAttempts = 100;
// Random draws of a jump before the sectors are searched in order.
constexpr int kJumpDraws = 1000;
// ChooseWarp keeps drawing while tries stays at most 50, so it makes up to 51 draws before it
// turns to a random jump.
constexpr int kChooseWarpTries = 50;
// Hunt roams Turns / C minus these warps; e.g. 40 turns at 2 per warp give 14 roaming warps, which
// keeps about six warps of turns for the way home.
constexpr int kWarpsKeptForHome = 6;

void ShowWarpLine(RunState& run, int w) {
  run.ShowStep("    ", run.PlayerNameText() + " warps to sector " + NumberText(w, Yellow()) + ", " +
                           NumberText(run.user.get(UserRecord::Turns), LightBlue()) +
                           " turns left...");
}

bool MayEnter(RunState& run, int w) {
  return run.settings.AllowFedSpace ||
         (!run.store.IsFedSpace(w) && !run.navigator.IsOnSpaceLane(w));
}

// Warp slot k of the working sector; a warp outside the universe counts as none.
int WarpOfSector(const RunState& run, int k) {
  int w = run.sector.Warp(k);
  return run.IsMovableSector(w) ? w : 0;
}

// Shows the raw warp slots, with unexplored ones in light red brackets; a slot outside the
// universe is still listed here, though WarpOfSector ignores it.
void ShowWarpChoices(RunState& run) {
  run.console.ShowLine(StepText("  ", run.PlayerNameText() + " selects a warp: "), false);
  for (int k = 1; k <= SectorRecord::kWarpSlots; ++k) {
    int w = run.sector.Warp(k);
    if (w == 0) continue;
    if (run.store.SectorExplored(run.user, w)) {
      run.console.ShowLine(" " + Yellow() + std::to_string(w), false);
    } else {
      run.console.ShowLine(" " + LightRed() + "(" + std::to_string(w) + ")", false);
    }
  }
  run.console.ShowLine("");
}

}  // namespace

// Turns are spent and the user is written before the encounter. The player's ship is reread first
// because the working copy may hold another ship from the last encounter.
void TravelStep(RunState& run, int u, int w) {
  run.user.set(UserRecord::Sector, static_cast<std::int16_t>(w));
  run.store.MarkSectorExplored(run.user, w);
  run.ReadShip(run.PlayerShip());
  run.ship.set(ShipRecord::Sector, static_cast<std::int16_t>(w));
  run.WriteRaceShip();
  run.SpendTurns(run.ShipTurnsPerWarp());
  run.WriteUser(u);
  ShowWarpLine(run, w);
  Encounter(run, w, u);
}

bool CourseFound(const RunState& run) {
  const std::string& text = run.navigator.CourseText();
  return !text.empty() && text[0] >= '1' && text[0] <= '9';
}

// BestCourse(1) is the starting sector, so steps go from 2 to hops + 1; with 0 hops nothing runs
// and the result is true. Example under WholeCourse: 3 hops at 2 turns need 8 turns before each
// step, so 9 turns allow one step (leaving 7) and then stop.
bool FollowCourse(RunState& run, int u, CourseCheck check, const std::string& stopLine) {
  int hops = run.navigator.CourseHops();
  bool found = CourseFound(run);
  for (int k = 2; k <= hops + 1; ++k) {
    run.Idle();
    int c = run.ShipTurnsPerWarp();
    int needed = check == CourseCheck::WholeCourse ? c * (hops + 1) : c;
    if (!found || run.user.get(UserRecord::Turns) < needed) {
      run.console.ShowLine(stopLine);
      return false;
    }
    TravelStep(run, u, run.navigator.BestCourse(k));
  }
  return true;
}

void GoHome(RunState& run, int u, CourseCheck check) {
  run.navigator.PlotCourse(run.PlayerSector(), run.homeSector, run.ship.get(ShipRecord::Class));
  FollowCourse(run, u, check,
               StepText("  ", run.PlayerNameText() + " did not have enough turns to get home..."));
}

void Hunt(RunState& run, int u) {
  run.ShowStep("", run.PlayerNameText() + " goes hunting...");
  int c = run.ShipTurnsPerWarp();
  // Computed once; if turns run low during the loop, the remaining iterations are skipped rather
  // than the loop being left.
  int warps = run.user.get(UserRecord::Turns) / c - kWarpsKeptForHome;
  for (int i = 0; i < warps; ++i) {
    if (run.user.get(UserRecord::Turns) < c) continue;
    run.Idle();
    if (!SelectWarp(run, u)) break;
    // SelectWarp moves without an encounter, so the hunt runs it here in the new sector.
    Encounter(run, run.PlayerSector(), u);
  }
  if (run.user.get(UserRecord::Turns) <= 0 || run.PlayerSector() == run.homeSector) return;
  run.ShowStep("  ", run.PlayerNameText() + " has " +
                         NumberText(run.user.get(UserRecord::Turns), Yellow()) +
                         " turns left;  Attempting to get home...");
  // EachStep needs only one warp's turns per step, so the ship gets as far toward home as it can.
  GoHome(run, u, CourseCheck::EachStep);
}

bool SelectWarp(RunState& run, int u) {
  int here = run.PlayerSector();
  // ChooseWarp reads the working sector record, so it must hold the current sector.
  run.ReadSector(here);
  ShowWarpChoices(run);
  auto usable = [&](int v) { return run.IsMovableSector(v) && v != here; };
  int v = 0;
  // v starts at 0, which is never usable, so ChooseWarp runs at least once; a warp back to here is
  // rejected and drawn again.
  for (int attempt = 0; attempt < kChooseWarpAttempts && !usable(v); ++attempt) {
    v = ChooseWarp(run);
  }
  if (!usable(v)) v = RandomJump(run, here);
  if (v == 0) return false;
  run.user.set(UserRecord::Sector, static_cast<std::int16_t>(v));
  run.store.MarkSectorExplored(run.user, v);
  run.SpendTurns(run.ShipTurnsPerWarp());
  run.WriteUser(u);
  run.ship.set(ShipRecord::Sector, static_cast<std::int16_t>(v));
  run.WriteRaceShip();
  ShowWarpLine(run, v);
  return true;
}

int ChooseWarp(RunState& run) {
  int w = 0;
  int tries = 0;
  do {
    run.Idle();
    int m = WarpCount(run.sector);
    // A lone warp is taken even when it is explored or forbidden; among several, an explored or
    // forbidden pick is drawn again.
    if (m == 1) {
      w = WarpOfSector(run, 1);
    } else {
      w = WarpOfSector(run, run.random(m) + 1);
      if (w != 0 && (run.store.SectorExplored(run.user, w) || !MayEnter(run, w))) w = 0;
    }
    ++tries;
  } while (w == 0 && tries <= kChooseWarpTries);
  if (tries <= kChooseWarpTries) return w;
  return RandomJump(run);
}

// Three passes: random draws, then the lowest qualifying sector, then any sector but avoid.
// Example: with a limit of 1 and avoid 1, nothing is left and 0 comes back.
int RandomJump(RunState& run, int avoid) {
  int limit = run.SectorLimit();
  if (limit < 1) return 0;
  auto qualifies = [&](int w) { return w != avoid && MayEnter(run, w); };
  for (int draw = 0; draw < kJumpDraws; ++draw) {
    int w = run.random(limit) + 1;
    if (qualifies(w)) return w;
  }
  for (int w = 1; w <= limit; ++w) {
    if (qualifies(w)) return w;
  }
  for (int w = 1; w <= limit; ++w) {
    if (w != avoid) return w;
  }
  return 0;
}

}  // namespace kald
