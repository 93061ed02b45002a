#include "kaldturn/turn_reset.h"

#include <cstdint>
#include <string>

#include "config/module_settings.h"
#include "config/race_identity.h"
#include "console/colours.h"
#include "console/console.h"
#include "hoststore/host_store.h"
#include "runtime/fatal_exit.h"
#include "runtime/idle.h"
#include "runtime/text.h"

namespace kald {

namespace {

// Yesterday can only be written for a host day of 1 or more: a lower day would give a last-on
// day that is meaningless (or wraps around the 16-bit field into a long death delay).
void CheckHostDay(Console& console, std::int16_t today) {
  if (today >= 1) return;
  console.ShowFailure(Red() + Mark() + " The host's current day (" + LightRed() + IntToStr(today) +
                      Red() + ") is not valid.  Unable to continue...");
  throw FatalExit{1};
}

void ShowTurnsReset(Console& console, const UserRecord& user, int turns) {
  console.ShowLine(Green() + "  " + Mark() + " " + LightCyan() +
                   TrimRight(user.get(UserRecord::Name)) + Green() +
                   "'s turns left have been reset to " + Yellow() + IntToStr(turns) + Green() +
                   " for today;");
}

// Yesterday as the last-on day, unless the death delay still runs.
void ResetLastOn(Console& console, UserRecord& user, std::int16_t today) {
  if (user.get(UserRecord::PlayDay) > today) {
    console.ShowLine(Green() + "    Player suffered Death Delay, Last on was NOT changed...");
    return;
  }
  const auto yesterday = static_cast<std::int16_t>(today - 1);
  user.set(UserRecord::PlayDay, yesterday);
  console.ShowLine(Green() + "    Last on was also set to " + Yellow() + "1 " + Green() +
                   "day ago, (" + Yellow() + IntToStr(yesterday) + Green() + ")...");
}

}  // namespace

void ResetRaceTurns(Console& console, HostStore& host, const ModuleSettings& settings) {
  const std::int16_t today = host.Today();
  CheckHostDay(console, today);
  console.ShowLine(Green() + Mark() + " Resetting " + std::string(race::kPlayerMarker) +
                   " Players Turns...");
  auto racePlayer = [&](const UserRecord& user) {
    ReleaseTimeSlice(settings.EnableTimeSlices);
    return IsRacePlayerLogin(user.get(UserRecord::LoginName));
  };
  host.ForEachRecordWhere<UserRecord>(1, host.MaxUsers(), racePlayer, [&](int u, UserRecord& user) {
    // Turns is a signed field: a setting above 32767 stops there instead of wrapping negative,
    // which would leave the player out of turns.
    user.setClamped(UserRecord::Turns, settings.TurnsPerDay);
    ShowTurnsReset(console, user, user.get(UserRecord::Turns));
    ResetLastOn(console, user, today);
    host.WriteUser(u, user);
  });
  console.ShowLine(Green() + Mark() + " Done...");
}

}  // namespace kald
