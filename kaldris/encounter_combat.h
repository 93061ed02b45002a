#pragma once

// What the stages of one encounter share: the fight's own state and the moves every stage
// makes on the race ship. Internal to the encounter.

#include <cstdint>
#include <string_view>

#include "hoststore/records.h"
#include "kaldris/run_state.h"

namespace kald {

struct Fight {
  RunState& run;
  int sector;
  int u;
  // Three or more foreign planets in the sector: photons keep mines, fighters, quasar cannons
  // and military reactions quiet.
  bool photon = false;
  // The race ship's fighting power in this encounter; it only goes down.
  std::int64_t strength = 0;

  bool Destroyed() const { return strength <= 0; }
};

// The owner code is the race player or the race's corporation.
bool IsRace(const Fight& fight, std::int16_t owner);
// Class of the race ship (the working ship record).
int RaceShipClass(const Fight& fight);

// Takes the damage from the race ship's fighters and shields (each not below 0) and from its
// strength.
void ApplyDamage(Fight& fight, std::int64_t damage);
// Takes the damage from strength only.
void LoseStrength(Fight& fight, std::int64_t damage);
// Damage no larger than what is left of the race ship, so mines and cannons alone never carry
// it below 0.
std::int64_t CutToStrength(const Fight& fight, std::int64_t damage);

// Writes the working ship record to the race player's ship, when the player has a valid one.
void WriteRaceShip(Fight& fight);
// User and ship go to the home sector, the ship's fighters to 0; both written.
void SendHome(Fight& fight);

// The combat siren (when EnableSound is set).
void CombatSound(Fight& fight);
// "      » {name} receives {damage} damage from {source}"
void ShowDamageLine(Fight& fight, std::int64_t damage, std::string_view source);

// The race ship was destroyed by `killer`: DamageExceeded with hazard increase 1.
void ShipLost(Fight& fight, std::int16_t killer);

// A value within 32 bits, for the reports' counts.
std::int32_t Clamp32(std::int64_t value);

// Who an owner code names, read into the caller's private records: a user 1..MaxUsers or a
// corporation 1..50. Codes outside those ranges name nobody and read nothing.
enum class OwnerKind { Nobody, Player, Corp };
OwnerKind ReadOwner(Fight& fight, std::int16_t owner, UserRecord& player, CorpRecord& corp);

// The stages kept in files of their own; each returns false when the encounter ends.
bool FightEnemyShips(Fight& fight);
bool InvadeEnemyPlanets(Fight& fight);

// A quasar blast of the planet in the working planet record reaching the race ship: the damage is
// applied; when the ship is destroyed the planet's owner is told and the ship is lost. False
// when the encounter ends.
bool QuasarBlastLands(Fight& fight, std::int64_t blast);
// The planet pays half the blast from its fuel ore; planet p is written.
void PayForBlast(Fight& fight, int p, std::int64_t blast);

}  // namespace kald
