// Enemy ships in the sector: each visible one is attacked, and the fight is to the end.

#include <algorithm>
#include <string>

#include "config/module_settings.h"
#include "console/console.h"
#include "hoststore/host_store.h"
#include "kaldris/encounter_combat.h"
#include "kaldris/encounter_rules.h"
#include "kaldris/encounter_text.h"
#include "reporting/host_colours.h"
#include "reporting/reports.h"
#include "runtime/random.h"

namespace kald {

namespace {

// An enemy ship under attack, with what the attack learns about who flies and owns it.
struct Target {
  int number;
  ShipRecord ship;
  UserRecord victim{};  // the pilot once found; else the owning player when named
  CorpRecord corp{};    // the owning corporation when named
  int pilot = 0;        // user number of the pilot; 0 when not found

  std::int16_t Owner() const { return ship.get(ShipRecord::Owner); }
  int Class() const { return ship.get(ShipRecord::Class); }
  // Players and corporations are told; other owner codes name nobody.
  bool OwnerIsTold() const { return Owner() > 0 || Owner() < -10; }
  std::string VictimName() const { return victim.get(UserRecord::Name); }
};

bool IsTarget(const Fight& fight, const ShipRecord& ship) {
  return ship.get(ShipRecord::Sector) == fight.sector && ship.get(ShipRecord::Status) == 1 &&
         ship.get(ShipRecord::Int104) == 0 && !IsRace(fight, ship.get(ShipRecord::Owner)) &&
         ship.get(ShipRecord::Sector) != 0;
}

// "      » {name}{verb} {owner}'s, [{owner number}]{gap}{class}, [{t}]...", reading the owner
// into the target's records; no line for an owner code that names nobody.
void ShowOwnerLine(Fight& fight, Target& target, const std::string& verb, std::string_view gap) {
  OwnerKind kind = ReadOwner(fight, target.Owner(), target.victim, target.corp);
  if (kind == OwnerKind::Nobody) return;
  std::string owner = kind == OwnerKind::Player ? target.victim.get(UserRecord::Name)
                                                : target.corp.get(CorpRecord::Name);
  fight.run.console.ShowLine(LineStart(6) + RaceName(fight.run) + verb + " " + owner + "'s, [" +
                             Count(target.Owner()) + "]" + std::string(gap) +
                             std::string(ShipClassName(target.Class())) + ", [" +
                             Count(target.number) + "]...");
}

void FindPilot(Fight& fight, Target& target) {
  RunState& run = fight.run;
  const int last = run.store.MaxUsers();
  for (int v = run.store.NextRecordWith(RecordKey::UserShip, target.number, 0, last); v != 0;
       v = run.store.NextRecordWith(RecordKey::UserShip, target.number, v, last)) {
    if (v == fight.u) continue;
    run.store.ReadUser(v, target.victim);
    if (target.victim.get(UserRecord::Ship) == target.number) {
      target.pilot = v;
      return;
    }
  }
  // No pilot: the search leaves no player behind, as reading every other user would.
  if (last >= 2 || (last == 1 && fight.u != 1)) target.victim = UserRecord{};
}

void DetonateCorbomite(Fight& fight, Target& target) {
  RunState& run = fight.run;
  std::int16_t devices = target.ship.get(ShipRecord::Corbomite);
  if (devices <= 0) return;
  LoseStrength(fight, 20 * static_cast<std::int64_t>(devices));
  run.console.ShowLine(LineStart(6) + "Enemy ship booby-trapped with Corbomite devices... ");
  if (target.Owner() > 0) {
    ReportRadiationDamage(run.reports, run.user, target.VictimName());
  } else if (target.Owner() < -10) {
    ReportRadiationDamage(
        run.reports, run.user,
        target.corp.get(CorpRecord::Name) + "'s" + std::string(ShipClassName(target.Class())));
  }
  target.ship.set(ShipRecord::Corbomite, 0);
}

// The pilot dies with the ship: the race takes alignment and experience from him, and he is
// out of the game for the death delay or back in sector 1.
void KillPilot(Fight& fight, Target& target) {
  RunState& run = fight.run;
  UserRecord& pilot = target.victim;
  std::int32_t alignment = run.user.get(UserRecord::Alignment);
  run.user.setClamped(UserRecord::Alignment,
                      alignment + PilotKillAlignmentChange(pilot.get(UserRecord::Alignment)));
  run.user.setClamped(UserRecord::Experience,
                      static_cast<std::int64_t>(run.user.get(UserRecord::Experience)) +
                          pilot.get(UserRecord::Experience) / 2);
  if (run.settings.UseDeathDelay) {
    pilot.set(UserRecord::Sector, 0);
    pilot.setClamped(UserRecord::PlayDay,
                     run.store.Today() + run.store.Config().get(GameConfig::DeathDelay));
    pilot.set(UserRecord::Turns, 0);
  } else {
    pilot.set(UserRecord::Sector, 1);
  }
  pilot.setClamped(UserRecord::DeadFlag, fight.u);
  pilot.setClamped(UserRecord::Deaths, pilot.get(UserRecord::Deaths) + 1);
  run.store.WriteUser(target.pilot, pilot);
}

// False when a photon detonation on the wreck ends the encounter.
bool WinShipFight(Fight& fight, Target& target) {
  RunState& run = fight.run;
  if (target.pilot != 0) {
    KillPilot(fight, target);
  } else {
    ShowOwnerLine(fight, target, Alarm(" DESTROYS"), "");
  }
  run.ship.setClamped(ShipRecord::Kills, run.ship.get(ShipRecord::Kills) + 1);
  WriteRaceShip(fight);
  if (target.OwnerIsTold()) {
    ReportShipDestroyed(run.reports, target.Owner(), run.user, target.VictimName(), target.Class());
  }
  bool detonates = target.ship.get(ShipRecord::Photons) > 0;
  if (detonates) {
    run.console.ShowLine(LineStart(6) + "Photon Detonation on Enemy Ship! " + RaceName(run) +
                         " looses remaining turns...");
    run.user.set(UserRecord::Turns, 0);
    run.WriteUser(fight.u);
  }
  run.store.DeleteShip(target.number, target.ship);
  return !detonates;
}

// The enemy ship survives, less what the race ship carried into the fight.
void LoseShipFight(Fight& fight, Target& target, std::int32_t raceFighters,
                   std::int32_t raceShields) {
  RunState& run = fight.run;
  ShipRecord& enemy = target.ship;
  enemy.setClamped(
      ShipRecord::Fighters,
      std::max<std::int64_t>(
          static_cast<std::int64_t>(enemy.get(ShipRecord::Fighters)) - raceFighters, 0));
  enemy.setClamped(ShipRecord::Shields,
                   std::max<std::int64_t>(
                       static_cast<std::int64_t>(enemy.get(ShipRecord::Shields)) - raceShields, 0));
  run.store.WriteShip(target.number, enemy);
  if (target.OwnerIsTold()) {
    ReportAttackerDestroyed(run.reports, target.Owner(), run.user, target.VictimName(),
                            RaceShipClass(fight), target.Class());
  }
  ShipLost(fight, target.Owner());
}

// False when the encounter ends (the race ship lost, or a photon detonation).
bool Attack(Fight& fight, Target& target) {
  RunState& run = fight.run;
  CombatSound(fight);
  ShowOwnerLine(fight, target, " " + Alarm("attacks"), " ");
  ReportFedSpaceAttack(run.reports, run.user);
  FindPilot(fight, target);

  std::int64_t damage = AttackDamage(target.ship.get(ShipRecord::Shields),
                                     target.ship.get(ShipRecord::Fighters), target.Class());
  std::int32_t raceFighters = run.ship.get(ShipRecord::Fighters);
  std::int32_t raceShields = run.ship.get(ShipRecord::Shields);
  ApplyDamage(fight, damage);
  run.console.ShowLine(LineStart(8) + RaceName(run) + " receives " + Damage(damage) +
                       " damage from the attack...");
  DetonateCorbomite(fight, target);

  if (!fight.Destroyed()) return WinShipFight(fight, target);
  LoseShipFight(fight, target, raceFighters, raceShields);
  return false;
}

}  // namespace

bool FightEnemyShips(Fight& fight) {
  RunState& run = fight.run;
  const int last = run.store.MaxShips();
  for (int t = run.store.NextRecordWith(RecordKey::ShipSector, fight.sector, 0, last); t != 0;
       t = run.store.NextRecordWith(RecordKey::ShipSector, fight.sector, t, last)) {
    if (t == run.PlayerShip()) continue;
    Target target{t, {}};
    run.store.ReadShip(t, target.ship);
    if (!IsTarget(fight, target.ship)) continue;
    // The draw is made for every target, cloaked or not.
    bool cloakPierced = run.random.Odds(run.settings.FindCloakedPlayerOdds);
    int cloaked = target.ship.get(ShipRecord::Cloaked);
    if (cloaked != 0 && !(cloaked == 1 && cloakPierced)) continue;
    if (!Attack(fight, target)) return false;
  }
  return true;
}

}  // namespace kald
