/*
 * Builds the race's corporation, its players with one ship each, and its home planets, and writes
 * each one to the first free record of its kind in the host store. Each public creator finds a
 * free record, has a private builder fill a fresh record, and writes it. The corporation number
 * that CreateCorporation returns becomes the owner code and corp of every player, ship and planet.
 * Each player draws from the shared generator twice and each planet draws once; ships draw from a
 * copy, so the call order fixes the whole random sequence.
 */
#include "kaldinst/race_records.h"

#include <algorithm>
#include <string>

#include "config/module_settings.h"
#include "config/race_ships.h"
#include "console/colours.h"
#include "console/console.h"
#include "hoststore/host_store.h"
#include "hoststore/planet_tables.h"
#include "kaldinst/install_context.h"
#include "kaldinst/race_content.h"
#include "runtime/random.h"
#include "runtime/text.h"

namespace kald {

namespace {

constexpr double kStartingDouble1363 = 500000.0;
constexpr double kStartingReal1420 = 100000.0;
constexpr int kAlignmentSpread = 1024;
constexpr int kExperienceBase = 512;
constexpr std::int16_t kPlanetInt138 = 50;

// `i` is 1-based: player 1 is kRacePlayerNames[0], "Dorav". Callers keep it within
// 1..RacePlayerCount, which is at most 6.
std::string_view PlayerName(int i) {
  return kRacePlayerNames[static_cast<std::size_t>(i - 1)];
}

// Only raises the limit and never lowers it, and writes the configuration only when it changes.
// With the limit at 4 and 6 members it becomes 6; with the limit at 6 nothing is shown or written.
void RaiseMaxCorpMembers(InstallContext& context, int members) {
  GameConfig& config = context.host.Config();
  if (config.get(GameConfig::MaxCorpMembers) >= members) return;
  context.console.ShowLine(Green() + "  " + Mark() + " Updating Configuration - Allowing " +
                           LightGreen() + IntToStr(members) + Green() +
                           " members on each corporation...");
  // `members` comes from RacePlayerCount, so it is at most 6 and fits the byte.
  config.set(GameConfig::MaxCorpMembers, static_cast<std::uint8_t>(members));
  context.host.WriteConfig();
}

UserRecord MakeRacePlayer(InstallContext& context, int i, int raceCorp, int homeSector, int ship) {
  HostStore& host = context.host;
  UserRecord user;
  user.set(UserRecord::LoginName, std::string(race::kPlayerMarker) + std::to_string(i));
  user.set(UserRecord::Name, PlayerName(i));
  // The play day is set one before the host's day: with Today() at 200 it is 199.
  user.set(UserRecord::PlayDay, static_cast<std::int16_t>(host.Today() - 1));
  user.set(UserRecord::DeadFlag, 0);
  user.set(UserRecord::Turns, host.Config().get(GameConfig::HostTurnsPerDay));
  user.set(UserRecord::Double1363, kStartingDouble1363);
  user.set(UserRecord::Sector, static_cast<std::int16_t>(homeSector));
  user.set(UserRecord::Corp, static_cast<std::uint8_t>(raceCorp));
  user.set(UserRecord::Active, 1);
  user.set(UserRecord::Int1408, static_cast<std::int16_t>(homeSector));
  // Alignment draws first and experience second. With a draw of 100, alignment is 512 - 100 = 412;
  // a second draw of 30 gives experience 542.
  user.set(UserRecord::Alignment, kExperienceBase - context.random(kAlignmentSpread));
  user.set(UserRecord::Experience, context.random(kAlignmentSpread) + kExperienceBase);
  user.set(UserRecord::Ship, static_cast<std::int16_t>(ship));
  user.set(UserRecord::Real1420, kStartingReal1420);
  return user;
}

// A daily-run ship with the installer's three differences: never cloaked, byte 120 at 10 and
// byte 152 at 0. The daily run draws a number for the cloak; the installer draws none, so the
// shared factory gets a copy of the generator and the run's own sequence stays where it was.
ShipRecord MakeRaceShip(InstallContext& context, int i, int ship, int raceCorp, int homeSector) {
  ShipRecord record;
  Random noDraw = context.random;
  NewRaceShip(context.settings.InitialShipClass, record, context.host, context.settings, noDraw);
  record.set(ShipRecord::Cloaked, 0);
  record.set(ShipRecord::Byte120, 10);
  record.set(ShipRecord::Byte152, 0);
  // The ship's own record number follows the prefix, so ship record 42 gets the prefix with 42
  // after it.
  record.set(ShipRecord::Name,
             std::string(kRaceShipPrefixes[static_cast<std::size_t>(i - 1)]) + IntToStr(ship));
  record.set(ShipRecord::Sector, static_cast<std::int16_t>(homeSector));
  record.set(ShipRecord::Owner, CorpOwnerCode(raceCorp));
  return record;
}

PlanetRecord MakeHomePlanet(InstallContext& context, int i, int raceCorp, int homeSector) {
  const ModuleSettings& settings = context.settings;
  const std::int16_t today = context.host.Today();
  PlanetRecord planet;
  // `i` indexes the three home planet names 1-based, and the name is stored in capitals.
  planet.set(PlanetRecord::Name, UpperCase(kHomePlanetNames[static_cast<std::size_t>(i - 1)]));
  planet.set(PlanetRecord::CorpName, race::kCorpName);
  planet.set(PlanetRecord::Day84, today);
  planet.set(PlanetRecord::Day86, today);
  planet.set(PlanetRecord::ColonistsOre, settings.InitialPlanetColonists);
  planet.set(PlanetRecord::ColonistsOrganics, settings.InitialPlanetColonists);
  planet.set(PlanetRecord::ColonistsEquipment, settings.InitialPlanetColonists);
  planet.set(PlanetRecord::FuelOre, settings.InitialPlanetFuelOre);
  planet.set(PlanetRecord::Organics, settings.InitialPlanetOrganics);
  planet.set(PlanetRecord::Equipment, settings.InitialPlanetEquipment);
  planet.set(PlanetRecord::MilitaryReaction, 0);
  planet.set(PlanetRecord::AtmosphereQuasar, 100);
  planet.set(PlanetRecord::SectorQuasar, 0);
  // This is the builder's only draw. The same type also feeds CitadelDays, so the construction
  // days belong to the drawn type.
  const int type = context.random(kPlanetTypeCount);
  planet.set(PlanetRecord::Type, static_cast<std::uint8_t>(type));
  planet.set(PlanetRecord::Fighters, settings.InitialPlanetFighters);
  planet.set(PlanetRecord::Citadel, settings.InitialPlanetCitadel);
  planet.set(PlanetRecord::Sector, static_cast<std::int16_t>(homeSector));
  planet.set(PlanetRecord::InUse, 1);
  planet.set(PlanetRecord::CitadelDays,
             CitadelConstructionDays(type, settings.InitialPlanetCitadel));
  planet.set(PlanetRecord::Owner, CorpOwnerCode(raceCorp));
  // The field holds 0 to 65535: a larger setting stops there instead of wrapping around.
  planet.setClamped(PlanetRecord::ShieldLevel, settings.InitialPlanetShieldLevel);
  planet.set(PlanetRecord::CitadelCredits, static_cast<double>(settings.InitialCitadelCredits));
  planet.set(PlanetRecord::Int138, kPlanetInt138);
  planet.set(PlanetRecord::Byte140, 1);
  return planet;
}

}  // namespace

// AllowAllToPlay 0 or less gives 1, 9 gives 6, and 4 stays 4.
int RacePlayerCount(const ModuleSettings& settings) {
  return std::clamp<int>(settings.AllowAllToPlay, 1, static_cast<int>(kMaxRacePlayers));
}

std::int16_t CitadelConstructionDays(int type, int citadel) {
  // When no requirement is found for the type and level, the pointer is null and the result is 0.
  const CitadelRequirement* requirement = FindCitadelRequirement(type, citadel);
  return requirement != nullptr ? requirement->days : 0;
}

int CreateCorporation(InstallContext& context) {
  context.console.ShowLine(Green() + Mark() + " Creating " + std::string(race::kCorpName) +
                           " Corporation...");
  // The free corporation is found before the configuration is touched. The CEO is player 1, who is
  // also the first player CreatePlayers makes.
  const int corp = context.host.FirstFreeCorp();
  RaiseMaxCorpMembers(context, RacePlayerCount(context.settings));
  CorpRecord record;
  record.set(CorpRecord::Name, race::kCorpName);
  record.set(CorpRecord::CeoName, PlayerName(1));
  record.set(CorpRecord::Created, context.host.DateText());
  record.set(CorpRecord::Password, context.settings.RacePassword);
  record.set(CorpRecord::Int102, 0);
  record.set(CorpRecord::Int106, 0);
  context.host.WriteCorp(corp, record);
  context.console.ShowLine("");
  return corp;
}

// Each pass asks the host for the first free user and ship again, so it depends on the previous
// pass's writes. If users 5 and 7 are free, player 1 takes 5 and player 2 takes 7.
void CreatePlayers(InstallContext& context, int raceCorp, int homeSector) {
  Console& console = context.console;
  for (int i = 1; i <= RacePlayerCount(context.settings); ++i) {
    const int u = context.host.FirstFreeUser();
    const int s = context.host.FirstFreeShip();
    console.ShowLine(Green() + Mark() + " Creating User " + LightGreen() +
                     std::string(PlayerName(i)));
    // The user is built before the ship. The user's Ship field holds `s` before that ship record
    // is written.
    const UserRecord user = MakeRacePlayer(context, i, raceCorp, homeSector, s);
    const ShipRecord ship = MakeRaceShip(context, i, s, raceCorp, homeSector);
    console.ShowLine(Green() + "  " + Mark() + " Creating " + LightGreen() +
                     std::string(PlayerName(i)) + Green() + "'s Current Ship, " + LightGreen() +
                     TrimRight(ship.get(ShipRecord::Name)) + Green() + "...");
    // Both records are written only after both are built. The next pass's FirstFree calls then
    // skip them.
    context.host.WriteUser(u, user);
    context.host.WriteShip(s, ship);
  }
  console.ShowLine("");
}

int CreateHomePlanet(InstallContext& context, int i, int raceCorp, int homeSector) {
  context.console.ShowLine(Green() + Mark() + " Creating Home Planet " + LightGreen() +
                           std::string(kHomePlanetNames[static_cast<std::size_t>(i - 1)]) +
                           Green() + " in sector " + LightGreen() + IntToStr(homeSector) + Green() +
                           "...");
  // The record number is returned so the caller can refer to the planet it placed.
  const int p = context.host.FirstFreePlanet();
  context.host.WritePlanet(p, MakeHomePlanet(context, i, raceCorp, homeSector));
  return p;
}

}  // namespace kald
