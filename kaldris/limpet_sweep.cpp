/*
 * Removes an enemy limpet mine from the race ship and then hunts the ships that carry the race's
 * own activated limpets. ScanShipForLimpets reads the player's ship and clears its LimpetOwner.
 * Before that clear, SendTaunt tells the mine's owner, either as a single message or fanned out to
 * a corporation. HuntActivatedLimpets walks the ship file through the LimpetOwner index. IsQuarry
 * filters each ship, and ChaseQuarry plots a course, follows it and heads home. Everything passes
 * through RunState's working records (run.ship, run.user, run.message). A false from ChaseQuarry,
 * meaning the turns ran out, ends the whole hunt.
 */
#include "kaldris/limpet_sweep.h"

#include "kaldris/record_passes.h"

#include <string>

#include "config/module_settings.h"
#include "console/colours.h"
#include "console/console.h"
#include "hoststore/host_store.h"
#include "kaldris/round.h"
#include "kaldris/run_state.h"
#include "navigation/navigator.h"
#include "reporting/delivery.h"
#include "reporting/host_colours.h"
#include "runtime/text.h"

namespace kald {
namespace {

constexpr std::string_view kTauntLine1 =
    "Nice try human, but did you really think that with all of our technological";
constexpr std::string_view kTauntLine2 =
    "superiorities, we could not detect one of your lousy Limpet tracking mines?";
// Each line is padded to this width before the two lines are joined, so the second line starts a
// new 80-column row.
constexpr int kTauntWidth = 80;

// A player gets the taunt in the working message record. A corporation's members get it one
// by one (a negative recipient would be a slot nobody reads or frees); the fan-out reloads the
// race player from the file, so the record is stored first. Other codes name nobody.
void SendTaunt(RunState& run, int u, std::int16_t owner) {
  // The sender is the player number u, narrowed to the 16-bit code the message and report fields
  // take.
  auto from = static_cast<std::int16_t>(u);
  if (owner > 0) {
    MessageRecord& message = run.message;
    message.set(MessageRecord::Text, LimpetTaunt());
    message.set(MessageRecord::ToUser, owner);
    message.set(MessageRecord::FromCode, from);
    message.set(MessageRecord::Time, run.store.TimeText());
    message.set(MessageRecord::Date, run.store.DateText());
    run.store.PostMessage(message);
  } else if (owner < -10) {
    run.WriteUser(u);
    SendCorporationMessage(run.reports, from, owner, LimpetTaunt());
  }
}

// A quarry carries a limpet of u or of the player's owner code, is owned by neither of them, and
// has Status 1. Example: u 5, owner code -12. A ship with LimpetOwner -12, Owner 7 and Status 1 is
// a quarry; the same ship with Owner -12 is not.
bool IsQuarry(const RunState& run, int u, const ShipRecord& ship) {
  int race = run.PlayerOwner();
  int limpet = ship.get(ShipRecord::LimpetOwner);
  int owner = ship.get(ShipRecord::Owner);
  return (limpet == u || limpet == race) && owner != u && owner != race &&
         ship.get(ShipRecord::Status) == 1;
}

// Chases the quarry in the working ship record. False when the chase used up the turns.
bool ChaseQuarry(RunState& run, int u, int t) {
  // The quarry's sector comes from run.ship, which the pass has just read fresh for ship t.
  int target = run.ship.get(ShipRecord::Sector);
  run.ShowStep("  ", "Activated Limpet found in Sector " + NumberText(target) + ", on Ship [" +
                         NumberText(t) + "]...");
  // Returning true here skips this quarry but lets the pass go on to the next ship.
  if (run.store.IsFedSpace(target) && !run.settings.AllowFedSpace) {
    run.ShowStep("    ", "Lucky for him he's hiding in Fedspace, " + LightCyan() +
                             run.PlayerName() + "~c" + Green() + " thinks to himself...");
    return true;
  }
  run.ShowStep("    ",
               run.PlayerNameText() + " plots a course to sector " + NumberText(target) + "...");
  // A wrecked quarry (sector 0) or a wild sector has no course; the navigator is not asked.
  bool reachable = run.IsMovableSector(target);
  if (reachable) {
    run.navigator.PlotCourse(run.PlayerSector(), target, run.ship.get(ShipRecord::Class));
  }
  // run.ship is overwritten with the player's own ship, so the turns per warp are those of the
  // chasing ship, not the quarry's. The pass reads the next quarry fresh anyway.
  run.ReadShip(run.PlayerShipRecord());
  int c = run.ShipTurnsPerWarp();
  int hops = run.navigator.CourseHops();
  // A chase needs c turns for each hop plus one more. Example: c 2 and 4 hops need 10 turns, so 9
  // turns skips this quarry and the hunt goes on.
  if (!reachable || !CourseFound(run) || run.user.get(UserRecord::Turns) < c * (hops + 1)) {
    run.ShowStep("  ", run.PlayerNameText() + " does not have enough turns left to reach sector " +
                           NumberText(target) + "...");
    return true;
  }
  FollowCourse(run, u, CourseCheck::EachStep,
               StepText("    ", "not enough turns to complete this warp..."));
  // With no turns left there is no trip home, and the false stops the whole hunt.
  if (run.user.get(UserRecord::Turns) <= 0) return false;
  run.ShowStep("", run.PlayerNameText() + " has " + NumberText(run.user.get(UserRecord::Turns)) +
                       " turns left;  Attempting to get home...");
  GoHome(run, u, CourseCheck::EachStep);
  return true;
}

}  // namespace

std::string LimpetTaunt() {
  std::string text = HostColour(9) + Pad(kTauntLine1, kTauntWidth, true) + HostColour(9) +
                     Pad(kTauntLine2, kTauntWidth, true);
  // The padded text is cut to the message field's length, so the record never holds more than it
  // can store.
  return text.substr(0, MessageRecord::Text.max_length);
}

void ScanShipForLimpets(RunState& run, int u) {
  run.ShowStep("", "Scanning " + run.PlayerNameText() + "'s Ship for " + LightRed() + "ENEMY " +
                       Green() + "Limpet Mines...");
  int n = run.PlayerShipRecord();
  run.ReadShip(n);
  // Ship number 0 means the player has no ship, so there is nothing to scan.
  if (n == 0) return;
  std::int16_t owner = run.ship.get(ShipRecord::LimpetOwner);
  // LimpetOwner 0 means the hull carries no limpet.
  if (owner == 0) return;
  run.ShowStep("  ", "Removing Limpet Mine from " + run.PlayerNameText() + "'s Ship...");
  run.ShowStep("  ", "Sending Message to Limpet Owner... ");
  SendTaunt(run, u, owner);
  run.ship.set(ShipRecord::LimpetOwner, 0);
  run.WriteShip(n);
}

void HuntActivatedLimpets(RunState& run, int u) {
  run.ShowStep("", "Scanning for Activated Limpets belonging to " + LightCyan() +
                       std::string(race::kCorpName));
  ForEachShipWithEither(
      run, RecordKey::ShipLimpetOwner,
      [&] {
        // This is asked before each record is found, so the pair always reflects the current
        // player and owner code.
        return std::pair<int, int>{u, run.PlayerOwner()};
      },
      [&](int t) { return !IsQuarry(run, u, run.ship) || ChaseQuarry(run, u, t); });
}

void LimpetSweep(RunState& run, int u) {
  // The scan runs first, so the player's own hull is cleared before any hunt spends turns.
  ScanShipForLimpets(run, u);
  HuntActivatedLimpets(run, u);
}

}  // namespace kald
