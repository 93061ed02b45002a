#pragma once

// The race at a glance, gathered from a host snapshot and the module's own files: what every
// output of kaldstat shows. Texts from records stay code page 437 here.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kaldstat/host_snapshot.h"

namespace kald::stat {

struct PlayerStatus {
  int user = 0;
  std::string name;
  int ship = 0;            // the user's ship number (0: none)
  bool shipFound = false;  // the number names a ship record of this universe
  int shipClass = -1;      // -1 without a ship record
  std::string className;   // the host's name, or "class N" outside its table
  int sector = 0;          // the user's sector (0 while out of the game)
  int shipSector = 0;      // where the ship stands (the user's sector without a ship record)
  int turns = 0;
  std::int32_t fighters = 0, shields = 0;  // of the ship
  int deathDelayDays = 0;  // days until the player may play again; 0 when it waits none
};

struct PlanetStatus {
  int record = 0;
  std::string name;
  int sector = 0;
  int type = 0;
  int citadel = 0;
  int citadelDays = 0;  // days to the citadel's next level; 0 when none is being built
  std::int32_t fighters = 0;
  int shields = 0;
};

struct Defences {
  std::int64_t fighters = 0, armids = 0, limpets = 0;
  int sectors = 0;  // sectors holding any of them
};

struct LoggedRun {
  std::string date;  // "MM/DD/YY", the host's date
  std::string time;  // "HH:MM:SS AM"
};

struct JournalEvent {
  std::string date, time;
  std::string text;  // with the host's colour codes
};

struct RaceStatus {
  std::string hostDirectory;
  int today = 0;
  std::string todayDate;
  std::optional<LoggedRun> lastRun;  // the last daily run in KALDRIS.LOG
  bool unfinishedRun = false;        // KALDRIS.JNL: a run died and was not rolled back yet

  int maxSectors = 0;
  int homeSector = 0;
  bool homeInUniverse = false;
  std::string homeNebula;
  int corp = 0;
  std::string corpName;

  std::vector<PlayerStatus> players;
  std::vector<PlanetStatus> planets;

  std::vector<int> raceSpace;  // ascending
  Defences defences;           // the race's, deployed in race space
  Defences elsewhere;          // the race's, deployed outside it

  bool lanesKnown = false;  // FEDSPACE.DAT could be read
  std::vector<int> laneSectors;
  std::optional<int> maxHops;  // MAXHOPS.DAT

  int days = 1;
  std::vector<std::string> dates;    // the journal dates of those days, today first
  std::vector<JournalEvent> events;  // oldest first
  std::vector<std::string> notes;

  std::int64_t TotalFighters() const;
};

// The module files kaldstat reads, already read (empty contents when missing).
struct ModuleFiles {
  int homeSector = 0;
  int corp = 0;
  std::string log;  // KALDRIS.LOG
  bool journalPresent = false;
  bool lanesRead = false;
  std::string lanes;  // FEDSPACE.DAT
  bool maxHopsRead = false;
  std::string maxHops;  // MAXHOPS.DAT
};

RaceStatus BuildRaceStatus(const HostSnapshot& host, const ModuleFiles& files, int days);

// The last daily run's header in a run log (CR LF or LF, with or without colour sequences).
std::optional<LoggedRun> LastDailyRun(std::string_view log);

}  // namespace kald::stat
