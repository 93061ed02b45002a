// The round of one race player, step by step.

#include <algorithm>
#include <string>

#include "config/module_settings.h"
#include "config/race_ships.h"
#include "console/colours.h"
#include "console/console.h"
#include "hoststore/host_store.h"
#include "kaldris/limpet_sweep.h"
#include "kaldris/round.h"
#include "kaldris/run_state.h"
#include "navigation/navigator.h"
#include "reporting/message_cleanup.h"
#include "reporting/reports.h"

namespace kald {
namespace {

// A Sector outside the universe (wild host data) is taken as the home sector, so that no
// sector record outside the file is read and the ship still finds its way.
void KeepPlayerInUniverse(RunState& run) {
  // Sector 0 is left as it is: LookAtShip finds such a player unplaced, and the ship replacement
  // then sets the home sector.
  int sector = run.PlayerSector();
  if (sector != 0 && !run.IsMovableSector(sector)) {
    run.user.set(UserRecord::Sector, static_cast<std::int16_t>(run.homeSector));
  }
}

// A player plays only with Turns above 0 and a PlayDay not after today. Example: PlayDay 12 on day
// 10 shows "cannot play for 2 days" whatever the turns, while PlayDay 9 with Turns 0 shows the
// out-of-turns line.
bool MayPlay(RunState& run) {
  int today = run.store.Today();
  int playDay = run.user.get(UserRecord::PlayDay);
  if (run.user.get(UserRecord::Turns) > 0 && playDay <= today) return true;
  if (playDay > today) {
    run.ShowStep(
        "", run.PlayerNameText() + " cannot play for " + NumberText(playDay - today) + " days...");
  } else {
    run.ShowStep("", run.PlayerNameText() + " is out of turns for today...");
  }
  return false;
}

// The report is made while the user record still names the ship. After the delete the player has
// no ship, DeadFlag -2, no turns, one more death and the home sector, and RunRound ends the round
// right after without EndRound.
void SelfDestruct(RunState& run, int u) {
  run.ShowStep("", run.PlayerNameText() + "'s in an Escape Pod, [" + NumberText(run.PlayerShip()) +
                       "], Initiating Self Destruct Sequence... ");
  ReportSelfDestruct(run.reports, run.user);
  run.store.DeleteShip(run.PlayerShip(), run.ship);
  // The working ship copy was handed to DeleteShip, so shipHeld now names the deleted record.
  run.shipHeld = run.PlayerShip();
  UserRecord& user = run.user;
  user.set(UserRecord::Ship, 0);
  user.set(UserRecord::DeadFlag, -2);
  // Example: day 100 with a DeathDelay of 3 gives PlayDay 103, and MayPlay refuses the player
  // until then.
  user.setClamped(UserRecord::PlayDay,
                  run.store.Today() + run.store.Config().get(GameConfig::DeathDelay));
  user.set(UserRecord::Turns, 0);
  user.setClamped(UserRecord::Deaths, user.get(UserRecord::Deaths) + 1);
  user.set(UserRecord::Sector, static_cast<std::int16_t>(run.homeSector));
  run.WriteUser(u);
}

// False when no ship record was free.
bool ReplaceLostShip(RunState& run, int u) {
  run.ShowStep("",
               run.PlayerNameText() + "'s Ship was " + LightRed() + "destroyed" + Green() + "...");
  // Record 0 is no entity, so 0 stands for a full ship file; the user keeps the lost ship number
  // and RunRound ends the round.
  int q = run.store.FirstFreeShip();
  if (q == 0) {
    run.ShowStep("  ", "No Ship records currently available...");
    return false;
  }
  run.ShowStep("  ",
               "Creating a new ship, [" + NumberText(q) + "] for " + run.PlayerNameText() + "...");
  // The new ship is built in the working ship copy at the initial class and written to record q
  // before the user points at it; e.g. q 17 names it the prefix followed by 17.
  NewRaceShip(run.settings.InitialShipClass, run.ship, run.store, run.settings, run.random);
  run.ship.set(ShipRecord::Name, std::string(race::kShipPrefix) + std::to_string(q));
  run.ship.set(ShipRecord::Owner, run.PlayerOwner());
  run.ship.set(ShipRecord::Sector, static_cast<std::int16_t>(run.homeSector));
  run.WriteShip(q);
  run.user.set(UserRecord::DeadFlag, 0);
  run.user.set(UserRecord::Ship, static_cast<std::int16_t>(q));
  run.user.set(UserRecord::Sector, static_cast<std::int16_t>(run.homeSector));
  run.WriteUser(u);
  run.newShip = true;
  return true;
}

enum class ShipCondition { Fine, EscapePod, Lost };

// Checked in order: status nonzero, class nonzero and both sectors set is Fine; class 0 with
// status 1 is an escape pod even when placed; a placed ship of class 0 with another nonzero status
// is still Fine; status 0 or either sector 0 is Lost.
ShipCondition LookAtShip(const RunState& run) {
  // Ship record 0 is no entity, and a number outside the file names no ship either.
  if (run.PlayerShipRecord() == 0) return ShipCondition::Lost;
  const ShipRecord& ship = run.ship;
  bool placed = ship.get(ShipRecord::Sector) != 0 && run.PlayerSector() != 0;
  bool exists = ship.get(ShipRecord::Status) != 0;
  if (exists && ship.get(ShipRecord::Class) != 0 && placed) return ShipCondition::Fine;
  if (ship.get(ShipRecord::Class) == 0 && ship.get(ShipRecord::Status) == 1) {
    return ShipCondition::EscapePod;
  }
  if (exists && placed) return ShipCondition::Fine;
  return ShipCondition::Lost;
}

// Refills to TurnsPerDay only on a day other than PlayDay and only with turns left. EndRound sets
// PlayDay to today, so a second round on the same day keeps the turns already spent.
void GiveFreshTurns(RunState& run) {
  if (run.user.get(UserRecord::PlayDay) != run.store.Today() &&
      run.user.get(UserRecord::Turns) > 0) {
    run.user.setClamped(UserRecord::Turns, run.settings.TurnsPerDay);
  }
}

void ReturnHome(RunState& run, int u) {
  if (run.PlayerSector() == run.homeSector) return;
  run.ShowStep("  ", run.PlayerNameText() + " returns to his home sector...");
  // WholeCourse asks for the turns of the whole trip before every step, so a player short of them
  // may stop partway and hunt from there.
  GoHome(run, u, CourseCheck::WholeCourse);
}

void DeleteMessages(RunState& run, int u) {
  if (!run.settings.KillMessages) return;
  run.ShowStep("", "Deleting " + run.PlayerNameText() + "'s Messages...");
  DeletePlayerMessages(run.store, run.console, static_cast<std::int16_t>(u));
}

void UpgradeShip(RunState& run) {
  // Only a ship still at the initial class, and not made in this round, is raised to
  // BestShipClass.
  if (run.ship.get(ShipRecord::Class) != run.settings.InitialShipClass || run.newShip) return;
  run.ShowStep("", "Upgrading " + run.PlayerNameText() + "'s Ship...");
  run.ship.set(ShipRecord::Class, run.settings.BestShipClass);
  run.WriteRaceShip();
}

void RestockShip(RunState& run) {
  run.ShowStep("", "Restocking " + run.PlayerNameText() + "'s Ship...");
  RefitShip(run.ship.get(ShipRecord::Class), run.ship, run.random);
  run.WriteRaceShip();
}

// A loss during the round has set PlayDay to Today + DeathDelay; the end of the round keeps
// that, or the death delay would never happen.
void EndRound(RunState& run, int u) {
  int today = run.store.Today();
  run.user.set(UserRecord::PlayDay,
               static_cast<std::int16_t>(std::max<int>(run.user.get(UserRecord::PlayDay), today)));
  run.WriteUser(u);
  // Steps such as the limpet sweep or an encounter may leave another ship in the working copy.
  // Rereading the player's record makes the sector below land on the right ship, and WriteRaceShip
  // skips record 0.
  if (run.shipHeld != run.PlayerShip()) run.ReadShip(run.PlayerShipRecord());
  run.ship.set(ShipRecord::Sector, run.user.get(UserRecord::Sector));
  run.WriteRaceShip();
}

}  // namespace

void RunRound(RunState& run, int u) {
  run.console.ShowLine("");
  if (!MayPlay(run)) return;
  // Cleared for each round, since RunState carries it over from the previous player.
  run.newShip = false;
  KeepPlayerInUniverse(run);
  run.ReadShip(run.PlayerShipRecord());
  switch (LookAtShip(run)) {
    case ShipCondition::Fine:
      break;
    case ShipCondition::EscapePod:
      SelfDestruct(run, u);
      return;
    case ShipCondition::Lost:
      // Without a free ship record the round ends here, before fresh turns or EndRound.
      if (!ReplaceLostShip(run, u)) return;
      break;
  }
  GiveFreshTurns(run);
  run.ShowStep("", run.PlayerNameText() + " begins his rounds with " +
                       NumberText(run.user.get(UserRecord::Turns)) + " turns...");
  ReturnHome(run, u);
  DeleteMessages(run, u);
  UpgradeShip(run);
  // The hull is scanned before the refit clears LimpetOwner, so that a limpet picked up
  // yesterday is found and its owner gets the taunt.
  ScanShipForLimpets(run, u);
  RestockShip(run);
  HuntActivatedLimpets(run, u);
  if (run.user.get(UserRecord::Turns) > 0) {
    // Reread because the limpet phases can leave another ship in the working copy, and Hunt moves
    // the player's own ship.
    run.ReadShip(run.PlayerShipRecord());
    Hunt(run, u);
  }
  EndRound(run, u);
}

}  // namespace kald
