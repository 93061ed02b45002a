/*
 * Builds the RaceStatus that every output shows, from one HostSnapshot and the module's own files.
 * BuildRaceStatus copies the date and notes and checks the home sector and corporation against the
 * snapshot. It then runs the readers in order: players first, because the journal filter matches
 * their names, then planets, sectors with their defences, the space lanes, and last the journal
 * events of the requested days. LastDailyRun separately finds the newest daily run in the run
 * log's text.
 */
#include "kaldstat/race_status.h"

#include <algorithm>
#include <regex>
#include <set>

#include "config/race_identity.h"
#include "console/colours.h"
#include "hoststore/host_store.h"
#include "kaldstat/texts.h"
#include "navigation/navigation_files.h"
#include "reporting/host_colours.h"
#include "runtime/text.h"

namespace kald::stat {

namespace {

std::string ClassName(int shipClass) {
  const std::string_view name = ShipClassNameTrimmed(shipClass);
  // A class without a name in the host's table is shown as "class N", for example "class 12".
  return name.empty() ? "class " + std::to_string(shipClass) : std::string(name);
}

void ReadPlayers(const HostSnapshot& host, RaceStatus& status) {
  // The loop stops at the first record the snapshot lacks, since the vectors can only end early.
  // Logins that are not the race's are skipped.
  for (int u = 1; u <= host.maxUsers; ++u) {
    const UserRecord* user = host.User(u);
    if (user == nullptr) break;
    if (!IsRacePlayerLogin(user->get(UserRecord::LoginName))) continue;
    PlayerStatus player;
    player.user = u;
    player.name = TrimRight(user->get(UserRecord::Name));
    player.ship = user->get(UserRecord::Ship);
    player.sector = user->get(UserRecord::Sector);
    player.shipSector = player.sector;
    player.turns = user->get(UserRecord::Turns);
    const int playDay = user->get(UserRecord::PlayDay);
    // A play day after today counts as days of delay. For example, play day 105 on day 102 gives
    // 3, and a play day at or before today gives 0.
    player.deathDelayDays = std::max(0, playDay - status.today);
    // Ship 0 is excluded explicitly. The ship's own sector replaces the user's sector only when
    // ShipInUse holds.
    if (const ShipRecord* ship = host.Ship(player.ship); ship != nullptr && player.ship > 0) {
      player.shipFound = true;
      player.shipClass = ship->get(ShipRecord::Class);
      player.className = ClassName(player.shipClass);
      player.fighters = ship->get(ShipRecord::Fighters);
      player.shields = ship->get(ShipRecord::Shields);
      if (ShipInUse(*ship)) player.shipSector = ship->get(ShipRecord::Sector);
    }
    status.players.push_back(player);
  }
}

void ReadPlanets(const HostSnapshot& host, RaceStatus& status) {
  // A planet belongs to the race when its owner field holds the corporation's owner code.
  const std::int16_t owner = CorpOwnerCode(status.corp);
  for (int p = 1; p <= host.maxPlanets; ++p) {
    const PlanetRecord* record = host.Planet(p);
    if (record == nullptr) break;
    if (record->get(PlanetRecord::Owner) != owner || !PlanetInUse(*record)) continue;
    PlanetStatus planet;
    planet.record = p;
    planet.name = TrimRight(record->get(PlanetRecord::Name));
    planet.sector = record->get(PlanetRecord::Sector);
    planet.type = record->get(PlanetRecord::Type);
    planet.citadel = record->get(PlanetRecord::Citadel);
    planet.citadelDays = std::max<int>(0, record->get(PlanetRecord::CitadelDays));
    planet.fighters = record->get(PlanetRecord::Fighters);
    planet.shields = record->get(PlanetRecord::ShieldLevel);
    status.planets.push_back(planet);
  }
}

void Add(Defences& defences, const SectorRecord& sector, std::int16_t owner) {
  // Fighters count only where the race owns them and there are more than zero. Armids and limpets
  // are added whenever the race owns the mines. A sector adds to `sectors` only if one of the
  // three is above zero.
  bool any = false;
  if (sector.get(SectorRecord::FighterOwner) == owner && sector.get(SectorRecord::Fighters) > 0) {
    defences.fighters += sector.get(SectorRecord::Fighters);
    any = true;
  }
  if (sector.get(SectorRecord::MineOwner) == owner) {
    defences.armids += sector.get(SectorRecord::Armids);
    defences.limpets += sector.get(SectorRecord::Limpets);
    any = any || sector.get(SectorRecord::Armids) > 0 || sector.get(SectorRecord::Limpets) > 0;
  }
  if (any) ++defences.sectors;
}

void ReadRaceSpace(const HostSnapshot& host, RaceStatus& status) {
  const std::int16_t owner = CorpOwnerCode(status.corp);
  for (int s = 1; s <= host.maxSectors; ++s) {
    const SectorRecord* sector = host.Sector(s);
    if (sector == nullptr) break;
    // Race space is every sector whose nebula equals race::kHomeNebula. Its defences go to
    // `defences`, and those of all other sectors to `elsewhere`. Sectors are visited in ascending
    // order, so raceSpace comes out ascending.
    const bool race = sector->get(SectorRecord::Nebula) == race::kHomeNebula;
    if (race) status.raceSpace.push_back(s);
    Add(race ? status.defences : status.elsewhere, *sector, owner);
  }
}

void ReadLanes(const ModuleFiles& files, RaceStatus& status) {
  status.lanesKnown = files.lanesRead;
  if (files.lanesRead) {
    for (std::uint16_t s : ParseSpaceLanes(files.lanes))
      status.laneSectors.push_back(s);
  }
  // maxHops stays empty when MAXHOPS.DAT could not be read.
  if (files.maxHopsRead) status.maxHops = ParseMaxHops(files.maxHops);
}

// The names by which the journal speaks of the race.
std::vector<std::string> RaceNames(const RaceStatus& status) {
  // The list holds the race's name, its corporation's fixed name, the corporation record's name
  // when one was found, and each player's name. ReadEvents matches journal texts against all of
  // them.
  std::vector<std::string> names = {std::string(race::kName), std::string(race::kCorpName)};
  if (!status.corpName.empty()) names.push_back(status.corpName);
  for (const PlayerStatus& player : status.players)
    names.push_back(player.name);
  return names;
}

void ReadEvents(const HostSnapshot& host, RaceStatus& status) {
  // One date per day, counting back from today. For example, 3 days on day 200 give the dates of
  // days 200, 199 and 198.
  for (int k = 0; k < status.days; ++k)
    status.dates.push_back(HostDateText(static_cast<std::int16_t>(status.today - k)));
  const std::set<std::string> dates(status.dates.begin(), status.dates.end());
  const std::vector<std::string> names = RaceNames(status);
  for (const JournalRecord& entry : host.journal) {
    const std::string date = entry.get(JournalRecord::Date);
    if (!dates.contains(date)) continue;
    const std::string text = entry.get(JournalRecord::Text);
    // Names are matched against the text with the host's colour codes stripped, but the event
    // keeps the text with its colours.
    if (!NamesAny(StripHostColours(text), names)) continue;
    status.events.push_back({date, TrimRight(entry.get(JournalRecord::Time)), text});
  }
}

}  // namespace

std::int64_t RaceStatus::TotalFighters() const {
  // Negative fighter counts of planets and ships add nothing, while sector defences are summed as
  // they are.
  std::int64_t total = defences.fighters + elsewhere.fighters;
  for (const PlanetStatus& planet : planets)
    total += std::max(0, planet.fighters);
  for (const PlayerStatus& player : players)
    total += std::max(0, player.fighters);
  return total;
}

std::optional<LoggedRun> LastDailyRun(std::string_view log) {
  // A run's header: the frame line, "MM/DD/YY - HH:MM:SS AM", the frame line; a daily run's
  // first line after it is "Checking Day".
  static const std::regex header(R"(^(\d\d/\d\d/\d\d) - (\d\d:\d\d:\d\d [AP]M)$)");
  std::vector<std::string> lines;
  std::size_t start = 0;
  // Splits the log on LF. Colour sequences are stripped first, then a CR and trailing spaces are
  // cut, so CR LF and LF logs give the same lines.
  while (start < log.size()) {
    std::size_t end = log.find('\n', start);
    if (end == log.npos) end = log.size();
    std::string line = StripAnsi(log.substr(start, end - start));
    while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
      line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  std::optional<LoggedRun> last;
  // A header needs a frame line before and after it, and "Checking Day" on the line after the
  // second frame. So i runs from 1 up to three lines before the end. Each match replaces the
  // previous one, which leaves the last daily run in the log.
  for (std::size_t i = 1; i + 2 < lines.size(); ++i) {
    std::smatch match;
    if (!lines[i - 1].starts_with("-=-=") || !lines[i + 1].starts_with("-=-=")) continue;
    if (!std::regex_match(lines[i], match, header)) continue;
    if (lines[i + 2].find("Checking Day") == std::string::npos) continue;
    last = LoggedRun{match[1], match[2]};
  }
  return last;
}

RaceStatus BuildRaceStatus(const HostSnapshot& host, const ModuleFiles& files, int days) {
  RaceStatus status;
  status.hostDirectory = host.directory;
  status.today = host.today;
  status.todayDate = HostDateText(host.today);
  status.maxSectors = host.maxSectors;
  status.unfinishedRun = files.journalPresent;
  status.lastRun = LastDailyRun(files.log);
  status.notes = host.notes;

  status.homeSector = files.homeSector;
  // A home sector outside 1..maxSectors, or beyond the sectors read, gives a note and leaves
  // homeInUniverse false. The map checks this flag before walking out from home.
  if (const SectorRecord* home = host.Sector(files.homeSector)) {
    status.homeInUniverse = true;
    status.homeNebula = home->get(SectorRecord::Nebula);
  } else {
    status.notes.push_back("The home sector " + std::to_string(files.homeSector) +
                           " of KALDRIS.DAT is not a sector of this universe (1 to " +
                           std::to_string(host.maxSectors) + ").");
  }
  status.corp = files.corp;
  if (const CorpRecord* corp = host.Corp(files.corp)) {
    status.corpName = TrimRight(corp->get(CorpRecord::Name));
  } else {
    status.notes.push_back("The corporation " + std::to_string(files.corp) +
                           " of KALDRIS.DAT is not a corporation record (1 to " +
                           std::to_string(kCorpRecords) + ").");
  }

  ReadPlayers(host, status);
  ReadPlanets(host, status);
  ReadRaceSpace(host, status);
  ReadLanes(files, status);
  // Days below 1 are raised to 1, so today's events are always looked for.
  status.days = std::max(1, days);
  ReadEvents(host, status);
  return status;
}

}  // namespace kald::stat
