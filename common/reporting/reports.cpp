/*
 * Composes the host-markup texts of the daily run's events and sends each one to the owner named
 * by an owner code through DeliverToOwner, to the daily journal through the store's WriteJournal,
 * or to both. A green progress line goes to the console before most of these steps. The small
 * helpers build the recurring phrases (player, planet, ship class, time and date) from host colour
 * codes, so a change to one phrase reaches every report that uses it. Time and date are read from
 * the store when each text is composed. A corporation delivery reloads context.currentPlayer
 * before any later text is built.
 */
#include "reporting/reports.h"

#include <string>

#include "console/colours.h"
#include "console/console.h"
#include "hoststore/host_store.h"
#include "reporting/host_colours.h"
#include "runtime/text.h"

namespace kald {

namespace {

// The journal progress line most reports share.
constexpr std::string_view kShipDestroyedJournalLine =
    "Writing Ship Destroyed Message to Daily Journal...";

// A green progress line: indent, "» ", the text and a closing space.
void ShowProgress(ReportContext& context, std::string_view text, int indent = 6) {
  // The indent defaults to 6. Only ReportLimpetActivated passes 8, so its line starts two columns
  // further in.
  std::string line = Green() + std::string(static_cast<std::size_t>(indent), ' ');
  line += kGuillemet;
  line += ' ';
  line += text;
  line += ' ';
  context.console.ShowLine(line);
}

// Gives a foreground on black. 140 lies in the blinking range, so C(140) is foreground 12 with the
// blink code and no background code.
std::string C(int colour) {
  return HostColour(colour);
}

// "{C11}{player}"
std::string PlayerText(const UserRecord& player) {
  return C(11) + TrimRight(player.get(UserRecord::Name));
}

// "{C5}{planet}"
std::string PlanetText(const PlanetRecord& planet) {
  return C(5) + TrimRight(planet.get(PlanetRecord::Name));
}

// "{class colour}{class name}", with or without the name's trailing spaces.
std::string ClassText(int shipClass) {
  // ClassText keeps the host's padding, so for class 1 "Merchant Cruiser   " ends with three
  // spaces before whatever follows. TrimmedClassText cuts those spaces. Both give just the empty
  // colour for a class outside the table.
  return ShipClassColour(shipClass) + std::string(ShipClassName(shipClass));
}
std::string TrimmedClassText(int shipClass) {
  return ShipClassColour(shipClass) + std::string(ShipClassNameTrimmed(shipClass));
}

// "{C11}{player}{C2}'s {class colour}{class name}"
std::string PlayersShip(const UserRecord& player, const std::string& classText) {
  return PlayerText(player) + C(2) + "'s " + classText;
}

// "{C140} DESTROYED {C11}{player}{C2}'s {class colour}{class name}": the owner's side of a kill.
std::string DestroyedPlayersShip(const UserRecord& player, const std::string& classText) {
  // The leading space of " DESTROYED " separates it from the phrase placed before it, which ends
  // in a sector number or a planet name.
  return C(140) + " DESTROYED " + PlayersShip(player, classText);
}

// "{C11}{player}{C2}'s {class colour}{class name}{C2} was {C140}DESTROYED{C2}": the journal's.
std::string PlayersShipWasDestroyed(const UserRecord& player, const std::string& classText) {
  // Ends on C(2), so the cause each caller appends (" by some mines at ", " by a Quasar Cannon!")
  // is shown in that colour.
  return PlayersShip(player, classText) + C(2) + " was " + C(140) + "DESTROYED" + C(2);
}

// The digits go through InsertCommas. This is used for damage, points, shields and planet
// fighters, while the other counts here use plain std::to_string.
std::string WithCommas(std::int32_t value) {
  return InsertCommas(std::to_string(value));
}

// "{C14}{time}{C2} on {C14}{date}", read from the clock now.
std::string TimeAndDate(const HostStore& store) {
  // Each call reads the store's clock afresh, so two texts composed at different moments can carry
  // different times.
  return C(14) + store.TimeText() + C(2) + " on " + C(14) + store.DateText();
}

// "{C2} at {C14}{time}{C2} on {C14}{date}"
std::string AtTimeAndDate(const HostStore& store) {
  return C(2) + " at " + TimeAndDate(store);
}

// "{C2}Your {kind} in sector {C14}{sector}"
std::string YourDefencesIn(std::string_view kind, std::int16_t sector) {
  // Builds only the opening; the callers add " did ..." or the destroyed phrase after it.
  return C(2) + "Your " + std::string(kind) + " in sector " + C(14) + std::to_string(sector);
}

// What a sector's mines or fighters did to the race ship, to the minute.
std::string DamageDoneToShip(const ReportContext& context, std::string_view kind,
                             std::int16_t sector, std::int32_t damage, const UserRecord& player,
                             int shipClass) {
  // Mine and fighter damage share this text, and only kind differs. For example, kind "mines" and
  // sector 12 begin it with "Your mines in sector 12 did ", followed by the damage, the padded
  // class text, " at " and the time.
  return YourDefencesIn(kind, sector) + C(2) + " did " + C(12) + WithCommas(damage) + C(2) +
         " points damage to " + PlayersShip(player, ClassText(shipClass)) +
         AtTimeAndDate(context.store);
}

}  // namespace

// Journal only: no owner code is taken, so nothing is delivered.
void ReportSelfDestruct(ReportContext& context, const UserRecord& racePlayer) {
  ShowProgress(context, "Writing Self Destruct Message to Daily Journal...");
  context.store.WriteJournal(PlayerText(racePlayer) + C(2) + " self-destructed at " +
                             TimeAndDate(context.store));
}

// The owner's message carries the time and date, while the journal line, composed after the
// delivery, has none.
void ReportPlanetDestroyed(ReportContext& context, std::int16_t previousOwner,
                           const PlanetRecord& planet, const UserRecord& racePlayer) {
  ShowProgress(context, "Sending Message to PREVIOUS Planet Owner...");
  DeliverToOwner(context, sender::kOrdinary, previousOwner,
                 PlayerText(racePlayer) + C(140) + " DESTROYED " + C(2) + " the planet " +
                     PlanetText(planet) + C(2) + " with an " + C(12) + "atomic detonator " + C(2) +
                     "at " + TimeAndDate(context.store));
  ShowProgress(context, "Writing Planet Destroyed Message to Daily Journal...");
  context.store.WriteJournal(PlayerText(racePlayer) + C(140) + " DESTROYED " + C(2) +
                             " the planet " + PlanetText(planet));
}

void ReportPlanetCaptured(ReportContext& context, std::int16_t previousOwner,
                          const PlanetRecord& planet, const UserRecord& racePlayer) {
  // The same text is composed twice, once for each destination. Each composition reads the clock
  // at its own moment, and the journal text is built after any reload of context.currentPlayer
  // done by the delivery.
  auto compose = [&] {
    return PlayerText(racePlayer) + C(140) + " CAPTURED " + C(2) + " the planet " +
           PlanetText(planet) + AtTimeAndDate(context.store);
  };
  ShowProgress(context, "Sending Message to PREVIOUS Planet Owner...");
  DeliverToOwner(context, sender::kOrdinary, previousOwner, compose());
  ShowProgress(context, "Writing Message to Daily Journal...");
  context.store.WriteJournal(compose());
}

void ReportPortDestroyed(ReportContext& context, std::int16_t sector,
                         const UserRecord& racePlayer) {
  ShowProgress(context, "Writing Port Destroyed Message to Daily Journal...");
  context.store.WriteJournal(PlayerText(racePlayer) + C(140) + " DESTROYED" + C(2) +
                             " the Star Port in sector " + C(14) + std::to_string(sector) +
                             AtTimeAndDate(context.store));
}

// Writes the journal line without showing a progress line, unlike the other journal reports here.
void ReportPhotonLaunched(ReportContext& context, const UserRecord& racePlayer) {
  context.store.WriteJournal(PlayerText(racePlayer) + C(2) +
                             " launched a Photon Missle somewhere at " +
                             TimeAndDate(context.store));
}

// Journal only, with no owner code. The padded class name runs straight into " was ".
void ReportHazardDestruction(ReportContext& context, const UserRecord& racePlayer, int shipClass) {
  ShowProgress(context, kShipDestroyedJournalLine);
  context.store.WriteJournal(PlayersShip(racePlayer, ClassText(shipClass)) + C(2) + " was " +
                             C(140) + "destroyed" + C(2) +
                             " by collision with a Navigational Hazzard!");
}

// Sent with the limpet-or-fighter-kill sender code and an indent of 8. The sector number follows
// "in" without the word sector.
void ReportLimpetActivated(ReportContext& context, std::int16_t ownerCode, std::int16_t sector) {
  ShowProgress(context, "Sending Message to Limpet Owner...", 8);
  DeliverToOwner(context, sender::kLimpetOrFighterKill, ownerCode,
                 C(2) + "Limpet mine activated in " + C(14) + std::to_string(sector) +
                     AtTimeAndDate(context.store));
}

// No time or date is added to this message.
void ReportMinesDisrupted(ReportContext& context, std::int16_t ownerCode, std::int16_t count,
                          std::int16_t sector, const UserRecord& racePlayer) {
  ShowProgress(context, "Sending Mines Disrupted Message to Mine Owner...");
  DeliverToOwner(context, sender::kOrdinary, ownerCode,
                 PlayerText(racePlayer) + C(12) + " disrupted " + C(14) + std::to_string(count) +
                     C(2) + " of your mines in sector " + C(14) + std::to_string(sector));
}

void ReportMineDamage(ReportContext& context, std::int16_t ownerCode, std::int16_t sector,
                      std::int32_t damage, const UserRecord& racePlayer, int shipClass) {
  ShowProgress(context, "Sending Damage Message to Mine Owner...");
  DeliverToOwner(context, sender::kOrdinary, ownerCode,
                 DamageDoneToShip(context, "mines", sector, damage, racePlayer, shipClass));
}

// Builds two texts. The owner's text has the padded class name and the time. The journal's text
// has the padded class name and the time after " by some mines at ".
void ReportShipDestroyedByMines(ReportContext& context, std::int16_t ownerCode, std::int16_t sector,
                                const UserRecord& racePlayer, int shipClass) {
  ShowProgress(context, "Sending Ship Destroyed Message to Mine Owner...");
  DeliverToOwner(context, sender::kOrdinary, ownerCode,
                 YourDefencesIn("mines", sector) +
                     DestroyedPlayersShip(racePlayer, ClassText(shipClass)) +
                     AtTimeAndDate(context.store));
  ShowProgress(context, kShipDestroyedJournalLine);
  context.store.WriteJournal(PlayersShipWasDestroyed(racePlayer, ClassText(shipClass)) +
                             " by some mines at " + TimeAndDate(context.store));
}

// level picks the tag in brackets: QuasarLevel::Sector gives "sect", and any other level gives
// "atmos". The journal line names neither the planet nor the points.
void ReportQuasarBlast(ReportContext& context, std::int16_t ownerCode, const PlanetRecord& planet,
                       const UserRecord& racePlayer, std::int32_t points, QuasarLevel level) {
  ShowProgress(context, "Sending Quasar Message to Planet Owner...");
  DeliverToOwner(context, sender::kOrdinary, ownerCode,
                 C(2) + "Quasar Cannon on planet " + PlanetText(planet) + C(12) + " blasted " +
                     PlayerText(racePlayer) + C(2) + " for " + C(12) + WithCommas(points) + C(2) +
                     " points(" + (level == QuasarLevel::Sector ? "sect" : "atmos") + ") at " +
                     TimeAndDate(context.store));
  ShowProgress(context, "Writing Quasar Message to Daily Journal...");
  context.store.WriteJournal(PlayerText(racePlayer) + C(2) + " was blasted by a Quasar Cannon!");
}

// The owner's text puts the destroyed phrase straight after the planet name, as in "...on planet
// Name DESTROYED ...".
void ReportShipDestroyedByQuasar(ReportContext& context, std::int16_t ownerCode,
                                 const PlanetRecord& planet, const UserRecord& racePlayer,
                                 int shipClass) {
  ShowProgress(context, "Sending Ship Destroyed Message to Planet Owner...");
  DeliverToOwner(context, sender::kOrdinary, ownerCode,
                 C(2) + "Quasar Cannon on planet " + PlanetText(planet) +
                     DestroyedPlayersShip(racePlayer, ClassText(shipClass)) +
                     AtTimeAndDate(context.store));
  ShowProgress(context, kShipDestroyedJournalLine);
  context.store.WriteJournal(PlayersShipWasDestroyed(racePlayer, ClassText(shipClass)) +
                             " by a Quasar Cannon!");
}

// Fighter damage uses the deployed-fighters sender code, while the kill report below uses the
// limpet-or-fighter-kill code.
void ReportFighterDamage(ReportContext& context, std::int16_t ownerCode, std::int16_t sector,
                         std::int32_t damage, const UserRecord& racePlayer, int shipClass) {
  ShowProgress(context, "Sending Fighter Attack Message to Fighter Owner...");
  DeliverToOwner(context, sender::kDeployedFighters, ownerCode,
                 DamageDoneToShip(context, "fighters", sector, damage, racePlayer, shipClass));
}

// Sends an owner message only, with no time and date and no journal line;
// ReportShipDestroyedByPlanetFighters writes both.
void ReportShipDestroyedByFighters(ReportContext& context, std::int16_t ownerCode,
                                   std::int16_t sector, const UserRecord& racePlayer,
                                   int shipClass) {
  ShowProgress(context, "Sending Ship Destroyed Message to Fighter Owner...");
  DeliverToOwner(
      context, sender::kLimpetOrFighterKill, ownerCode,
      YourDefencesIn("fighters", sector) + DestroyedPlayersShip(racePlayer, ClassText(shipClass)));
}

// count is written with std::to_string, so no commas appear.
void ReportFightersDestroyed(ReportContext& context, std::int16_t ownerCode,
                             const UserRecord& racePlayer, std::int32_t count) {
  ShowProgress(context, "Sending Fighters Destroyed Message to Fighter Owner...");
  DeliverToOwner(context, sender::kDeployedFighters, ownerCode,
                 PlayerText(racePlayer) + C(140) + " DESTROYED " + C(14) + std::to_string(count) +
                     C(2) + " of your fighters at " + TimeAndDate(context.store));
}

// Journal only, naming no target.
void ReportFedSpaceAttack(ReportContext& context, const UserRecord& racePlayer) {
  ShowProgress(context, "Writing Ship Attack Message to Daily Journal...");
  context.store.WriteJournal(PlayerText(racePlayer) + C(2) +
                             " attacked someone in the Federation at " +
                             TimeAndDate(context.store));
}

// target is trimmed on the right and shown in the player colour, after the word attacking.
void ReportRadiationDamage(ReportContext& context, const UserRecord& racePlayer,
                           std::string_view target) {
  ShowProgress(context, "Writing Radiation Damage Message to Daily Journal...");
  context.store.WriteJournal(PlayerText(racePlayer) + C(2) + " took radiation damage attacking " +
                             C(11) + TrimRight(target));
}

// The owner reads "your" with the trimmed class. The journal names the victim instead, so victim
// is used only there.
void ReportShipDestroyed(ReportContext& context, std::int16_t victimOwner,
                         const UserRecord& racePlayer, std::string_view victim,
                         int victimShipClass) {
  ShowProgress(context, "Sending Destroyed Ship Message to Ship Owner...");
  DeliverToOwner(context, sender::kOrdinary, victimOwner,
                 PlayerText(racePlayer) + C(140) + " DESTROYED" + C(2) + " your " +
                     TrimmedClassText(victimShipClass) + AtTimeAndDate(context.store));
  ShowProgress(context, "Writing Destroyed Ship Message to Daily Journal...");
  context.store.WriteJournal(PlayerText(racePlayer) + C(140) + " DESTROYED " + C(11) +
                             TrimRight(victim) + C(2) + "'s " + TrimmedClassText(victimShipClass) +
                             AtTimeAndDate(context.store));
}

void ReportAttackerDestroyed(ReportContext& context, std::int16_t victimOwner,
                             const UserRecord& racePlayer, std::string_view victim,
                             int raceShipClass, int victimShipClass) {
  // Both texts open with the attacker's loss. The owner's text ends in the victim's class and the
  // time; the journal's ends in the victim's name and class, with no time.
  auto attackerLost = [&] {
    return PlayersShipWasDestroyed(racePlayer, TrimmedClassText(raceShipClass)) +
           " while attacking ";
  };
  ShowProgress(context, "Sending Ship Destroyed Message to Ship Owner...");
  DeliverToOwner(
      context, sender::kOrdinary, victimOwner,
      attackerLost() + "your " + TrimmedClassText(victimShipClass) + AtTimeAndDate(context.store));
  ShowProgress(context, kShipDestroyedJournalLine);
  context.store.WriteJournal(attackerLost() + C(11) + TrimRight(victim) + C(2) + "'s " +
                             TrimmedClassText(victimShipClass));
}

// Only the owner's message carries the time and date.
void ReportPlanetInvaded(ReportContext& context, std::int16_t ownerCode,
                         const UserRecord& racePlayer, const PlanetRecord& planet) {
  ShowProgress(context, "Sending Planet Attack Message to Planet Owner...");
  DeliverToOwner(context, sender::kOrdinary, ownerCode,
                 PlayerText(racePlayer) + C(140) + " invaded " + PlanetText(planet) +
                     AtTimeAndDate(context.store));
  ShowProgress(context, "Writing Planet Attack Message to Daily Journal...");
  context.store.WriteJournal(PlayerText(racePlayer) + C(140) + " invaded " + PlanetText(planet));
}

// Journal only: the planet owner gets no message when an invasion fails.
void ReportInvasionRepelled(ReportContext& context, const UserRecord& racePlayer,
                            const PlanetRecord& planet) {
  ShowProgress(context, "Writing Retreat Message to Daily Journal...");
  context.store.WriteJournal(PlayerText(racePlayer) + C(2) + " was defeated invading " +
                             PlanetText(planet));
}

void ReportShieldsDestroyed(ReportContext& context, std::int16_t ownerCode,
                            const UserRecord& racePlayer, const PlanetRecord& planet,
                            std::int32_t shields) {
  ShowProgress(context, "Sending Planetary Shields Destroyed Message to Planet Owner...");
  DeliverToOwner(context, sender::kOrdinary, ownerCode,
                 PlayerText(racePlayer) + C(140) + " DESTROYED " + C(14) + WithCommas(shields) +
                     C(2) + " shields on " + PlanetText(planet) + AtTimeAndDate(context.store));
}

// The text ends with " on planet " before the name, where the shields text above says only " on ".
void ReportPlanetFightersDestroyed(ReportContext& context, std::int16_t ownerCode,
                                   const UserRecord& racePlayer, const PlanetRecord& planet,
                                   std::int32_t fighters) {
  ShowProgress(context, "Sending Fighters Destroyed Message to Planet Owner...");
  DeliverToOwner(context, sender::kOrdinary, ownerCode,
                 PlayerText(racePlayer) + C(140) + " DESTROYED " + C(14) + WithCommas(fighters) +
                     C(2) + " of your fighters on planet " + PlanetText(planet) +
                     AtTimeAndDate(context.store));
}

// Uses the trimmed class name in both texts, unlike the mine and quasar kill reports, which pass
// the padded one.
void ReportShipDestroyedByPlanetFighters(ReportContext& context, std::int16_t ownerCode,
                                         const UserRecord& racePlayer, const PlanetRecord& planet,
                                         int shipClass) {
  ShowProgress(context, "Sending Ship Destroyed Message to Planet Owner...");
  DeliverToOwner(context, sender::kOrdinary, ownerCode,
                 C(2) + "Your fighters on " + PlanetText(planet) +
                     DestroyedPlayersShip(racePlayer, TrimmedClassText(shipClass)) +
                     AtTimeAndDate(context.store));
  ShowProgress(context, kShipDestroyedJournalLine);
  context.store.WriteJournal(PlayersShipWasDestroyed(racePlayer, TrimmedClassText(shipClass)) +
                             " by some fighters!");
}

}  // namespace kald
