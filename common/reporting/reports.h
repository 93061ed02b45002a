/*
 * Declares one report function per race event, each taking the ReportContext it delivers through
 * as a mutable first argument. Events are told apart by what they carry. Planet events take the
 * PlanetRecord, sector events take the sector number, and ship losses take the class of the ship
 * lost. Damage, counts, points and shields come as 32-bit values beside 16-bit owner and sector
 * numbers. Owner codes and previous owners arrive as plain numbers beside racePlayer's user
 * record. QuasarLevel is the one type here, and only ReportQuasarBlast takes it.
 */
#pragma once

// The reports of what the race did: a progress line, a message to the player or corporation
// concerned, and for events of public interest a line in the host's daily journal. They describe
// what the caller has already done and decide nothing.
//
// The race player's user number is the context's racePlayer; racePlayer below is the race
// player's user record, whose name is used. Ship classes are host class numbers 0-19.

#include <cstdint>
#include <string_view>

#include "hoststore/records.h"
#include "reporting/delivery.h"

namespace kald {

// The two places a quasar blast can hit; the level argument of ReportQuasarBlast picks which one a
// report is about.
enum class QuasarLevel { Sector, Atmosphere };

void ReportSelfDestruct(ReportContext& context, const UserRecord& racePlayer);
// The owner before the event is passed on its own, apart from the planet record; the capture
// report below takes the same three values.
void ReportPlanetDestroyed(ReportContext& context, std::int16_t previousOwner,
                           const PlanetRecord& planet, const UserRecord& racePlayer);
void ReportPlanetCaptured(ReportContext& context, std::int16_t previousOwner,
                          const PlanetRecord& planet, const UserRecord& racePlayer);
void ReportPortDestroyed(ReportContext& context, std::int16_t sector, const UserRecord& racePlayer);
void ReportPhotonLaunched(ReportContext& context, const UserRecord& racePlayer);
void ReportHazardDestruction(ReportContext& context, const UserRecord& racePlayer, int shipClass);
// Unlike the other hazard reports, this one gets no racePlayer record, only the owner code and the
// sector.
void ReportLimpetActivated(ReportContext& context, std::int16_t ownerCode, std::int16_t sector);
void ReportMinesDisrupted(ReportContext& context, std::int16_t ownerCode, std::int16_t count,
                          std::int16_t sector, const UserRecord& racePlayer);
void ReportMineDamage(ReportContext& context, std::int16_t ownerCode, std::int16_t sector,
                      std::int32_t damage, const UserRecord& racePlayer, int shipClass);
void ReportShipDestroyedByMines(ReportContext& context, std::int16_t ownerCode, std::int16_t sector,
                                const UserRecord& racePlayer, int shipClass);
// One function covers both quasar levels, and the points value is given for either level.
void ReportQuasarBlast(ReportContext& context, std::int16_t ownerCode, const PlanetRecord& planet,
                       const UserRecord& racePlayer, std::int32_t points, QuasarLevel level);
void ReportShipDestroyedByQuasar(ReportContext& context, std::int16_t ownerCode,
                                 const PlanetRecord& planet, const UserRecord& racePlayer,
                                 int shipClass);
void ReportFighterDamage(ReportContext& context, std::int16_t ownerCode, std::int16_t sector,
                         std::int32_t damage, const UserRecord& racePlayer, int shipClass);
void ReportShipDestroyedByFighters(ReportContext& context, std::int16_t ownerCode,
                                   std::int16_t sector, const UserRecord& racePlayer,
                                   int shipClass);
void ReportFightersDestroyed(ReportContext& context, std::int16_t ownerCode,
                             const UserRecord& racePlayer, std::int32_t count);
// Takes nothing but the race player: no sector, owner or ship class.
void ReportFedSpaceAttack(ReportContext& context, const UserRecord& racePlayer);
void ReportRadiationDamage(ReportContext& context, const UserRecord& racePlayer,
                           std::string_view target);
// Only the victim's ship class is passed here, while ReportAttackerDestroyed below takes the same
// values plus raceShipClass, ahead of victimShipClass.
void ReportShipDestroyed(ReportContext& context, std::int16_t victimOwner,
                         const UserRecord& racePlayer, std::string_view victim,
                         int victimShipClass);
void ReportAttackerDestroyed(ReportContext& context, std::int16_t victimOwner,
                             const UserRecord& racePlayer, std::string_view victim,
                             int raceShipClass, int victimShipClass);
void ReportPlanetInvaded(ReportContext& context, std::int16_t ownerCode,
                         const UserRecord& racePlayer, const PlanetRecord& planet);
// The only planet report without an owner code: it takes just the race player and the planet.
void ReportInvasionRepelled(ReportContext& context, const UserRecord& racePlayer,
                            const PlanetRecord& planet);
void ReportShieldsDestroyed(ReportContext& context, std::int16_t ownerCode,
                            const UserRecord& racePlayer, const PlanetRecord& planet,
                            std::int32_t shields);
void ReportPlanetFightersDestroyed(ReportContext& context, std::int16_t ownerCode,
                                   const UserRecord& racePlayer, const PlanetRecord& planet,
                                   std::int32_t fighters);
void ReportShipDestroyedByPlanetFighters(ReportContext& context, std::int16_t ownerCode,
                                         const UserRecord& racePlayer, const PlanetRecord& planet,
                                         int shipClass);

}  // namespace kald
