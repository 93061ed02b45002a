#pragma once

// The race's own host records: its corporation, its players with one ship each, and its three
// home planets. Each record is built in a buffer that is all zero but for the fields set here.

#include <cstdint>

#include "hoststore/records.h"

namespace kald {

struct InstallContext;
struct ModuleSettings;

// Number of race players: AllowAllToPlay within 1..6, the size of the race's tables.
int RacePlayerCount(const ModuleSettings& settings);

// Creates the corporation in the first free record and returns its number; raises the host's
// MaxCorpMembers first when it is below the number of race players.
int CreateCorporation(InstallContext& context);

// Player i (1-based) in the first free user record with its ship in the first free ship record.
void CreatePlayers(InstallContext& context, int raceCorp, int homeSector);

// Home planet i (1..3) in the first free planet record, written; returns its record number.
int CreateHomePlanet(InstallContext& context, int i, int raceCorp, int homeSector);

// Days a planet of `type` needs to build citadel level `citadel`; 0 for levels without an entry
// (0 and 7 and above) and for types outside the table.
std::int16_t CitadelConstructionDays(int type, int citadel);

}  // namespace kald
