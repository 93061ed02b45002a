#include "kaldris/limpet_sweep.h"

#include <string>

#include "config/module_settings.h"
#include "console/colours.h"
#include "console/console.h"
#include "console/text.h"
#include "hoststore/host_store.h"
#include "kaldris/round.h"
#include "kaldris/run_state.h"
#include "navigation/navigator.h"
#include "reporting/delivery.h"
#include "reporting/host_colours.h"

namespace kald {
namespace {

constexpr std::string_view kTauntLine1 =
    "Nice try human, but did you really think that with all of our technological";
constexpr std::string_view kTauntLine2 =
    "superiorities, we could not detect one of your lousy Limpet tracking mines?";
constexpr int kTauntWidth = 80;

std::string Number(int n) { return Yellow() + std::to_string(n) + Green(); }

void Show(RunState& run, const std::string& indent, const std::string& text) {
  run.console.ShowLine(Green() + indent + "\xAF" " " + text);
}

// A player gets the taunt in the working message record. A corporation's members get it one
// by one (a negative recipient would be a slot nobody reads or frees); the fan-out reloads the
// race player from the file, so the record is stored first. Other codes name nobody.
void SendTaunt(RunState& run, int u, std::int16_t owner) {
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

bool IsQuarry(const RunState& run, int u) {
  const ShipRecord& ship = run.ship;
  int race = run.PlayerOwner();
  int limpet = ship.get(ShipRecord::LimpetOwner);
  int owner = ship.get(ShipRecord::Owner);
  return (limpet == u || limpet == race) && owner != u && owner != race &&
         ship.get(ShipRecord::Status) == 1;
}

// Chases the quarry in the working ship record. False when the chase used up the turns.
bool ChaseQuarry(RunState& run, int u, int t) {
  int target = run.ship.get(ShipRecord::Sector);
  Show(run, "  ", "Activated Limpet found in Sector " + Number(target) + ", on Ship [" +
                      Number(t) + "]...");
  if (run.store.IsFedSpace(target) && !run.settings.AllowFedSpace) {
    Show(run, "    ", "Lucky for him he's hiding in Fedspace, " + LightCyan() +
                          run.PlayerName() + "~c" + Green() + " thinks to himself...");
    return true;
  }
  Show(run, "    ", run.PlayerNameText() + " plots a course to sector " + Number(target) + "...");
  // A wrecked quarry (sector 0) or a wild sector has no course; the navigator is not asked.
  bool reachable = run.IsMovableSector(target);
  if (reachable) {
    run.navigator.PlotCourse(run.PlayerSector(), target, run.ship.get(ShipRecord::Class));
  }
  run.ReadShip(run.PlayerShipRecord());
  int c = run.ShipTurnsPerWarp();
  int hops = run.navigator.CourseHops();
  if (!reachable || !CourseFound(run) || run.user.get(UserRecord::Turns) < c * (hops + 1)) {
    Show(run, "  ", run.PlayerNameText() + " does not have enough turns left to reach sector " +
                        Number(target) + "...");
    return true;
  }
  FollowCourse(run, u, CourseCheck::EachStep,
               Green() + "    \xAF" " not enough turns to complete this warp...");
  if (run.user.get(UserRecord::Turns) <= 0) return false;
  Show(run, "", run.PlayerNameText() + " has " + Number(run.user.get(UserRecord::Turns)) +
                    " turns left;  Attempting to get home...");
  GoHome(run, u, CourseCheck::EachStep);
  return true;
}

}  // namespace

std::string LimpetTaunt() {
  std::string text = HostColour(9) + Pad(kTauntLine1, kTauntWidth, true) + HostColour(9) +
                     Pad(kTauntLine2, kTauntWidth, true);
  return text.substr(0, MessageRecord::Text.max_length);
}

void ScanShipForLimpets(RunState& run, int u) {
  Show(run, "", "Scanning " + run.PlayerNameText() + "'s Ship for " + LightRed() + "ENEMY " +
                    Green() + "Limpet Mines...");
  int n = run.PlayerShipRecord();
  run.ReadShip(n);
  if (n == 0) return;
  std::int16_t owner = run.ship.get(ShipRecord::LimpetOwner);
  if (owner == 0) return;
  Show(run, "  ", "Removing Limpet Mine from " + run.PlayerNameText() + "'s Ship...");
  Show(run, "  ", "Sending Message to Limpet Owner... ");
  SendTaunt(run, u, owner);
  run.ship.set(ShipRecord::LimpetOwner, 0);
  run.WriteShip(n);
}

void HuntActivatedLimpets(RunState& run, int u) {
  run.console.ShowLine(Green() + "\xAF" " Scanning for Activated Limpets belonging to " +
                       LightCyan() + std::string(race::kCorpName));
  for (int t = 1; t <= run.store.MaxShips(); ++t) {
    run.Idle();
    run.ReadShip(t);
    if (IsQuarry(run, u) && !ChaseQuarry(run, u, t)) return;
  }
}

void LimpetSweep(RunState& run, int u) {
  ScanShipForLimpets(run, u);
  HuntActivatedLimpets(run, u);
}

}  // namespace kald
