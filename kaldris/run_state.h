#pragma once

// The daily run's state: the program context, the race identity, and ONE working copy of each
// host record kind that every phase of the run reads into and writes from. The sharing is
// deliberate and visible: a read replaces the working copy of its kind, so a step that reads
// another ship (the limpet scan, a refit) leaves that ship in `ship`, and a report that re-reads
// the race player replaces `user`. Code that needs a record of its own keeps a local copy.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "config/race_identity.h"
#include "hoststore/records.h"
#include "reporting/delivery.h"

namespace kald {

class HostStore;
class Console;
class Random;
class Navigator;
class ToneGenerator;
struct ModuleSettings;

struct RunState {
  RunState(HostStore& store, Console& console, const ModuleSettings& settings, Random& random,
           Navigator& navigator, ToneGenerator& tone, int homeSector, int raceCorp)
      : store(store),
        console(console),
        settings(settings),
        random(random),
        navigator(navigator),
        tone(tone),
        homeSector(homeSector),
        raceCorp(raceCorp) {}
  RunState(const RunState&) = delete;
  RunState& operator=(const RunState&) = delete;

  // --- program context, owned by main
  HostStore& store;
  Console& console;
  const ModuleSettings& settings;
  Random& random;
  Navigator& navigator;
  ToneGenerator& tone;
  // Where KALDRIS.UI lies (the current directory of the program).
  std::filesystem::path moduleDir = ".";

  // --- race identity from KALDRIS.DAT
  int homeSector;
  int raceCorp;

  // --- the player whose round is running (0 during the restock phases); see SetPlayer
  int player = 0;
  // Set when this round had to give the player a new ship; blocks the upgrade.
  bool newShip = false;

  // --- the working records
  UserRecord user{};
  ShipRecord ship{};
  PlanetRecord planet{};
  CorpRecord corp{};
  SectorRecord sector{};
  PortRecord port{};
  MessageRecord message{};
  // Record number of the ship the working ship record was last read from or written to.
  int shipHeld = 0;

  // What the reports work with: the working user record is their shared current-player record,
  // so a corporation fan-out reloads the race player into `user` from the file.
  ReportContext reports{store, console, user, 0};

  // Owner code of the race in the restock phases (from KALDRIS.DAT).
  std::int16_t RaceOwner() const { return CorpOwnerCode(raceCorp); }
  // Owner code of the race within a round: built from the current player's own Corp.
  std::int16_t PlayerOwner() const { return CorpOwnerCode(user.get(UserRecord::Corp)); }
  // The working user's Name with trailing spaces cut.
  std::string PlayerName() const;
  // The name as progress lines show it: light cyan, then back to the green of the line.
  std::string PlayerNameText() const;
  // Highest sector a race ship may move to: MaxSectors, but never beyond the 5000 sectors the
  // warp table and the explored bitmap hold.
  int SectorLimit() const;
  bool IsMovableSector(int sector) const { return sector >= 1 && sector <= SectorLimit(); }
  // Turns one warp costs in the working ship's class; 1 for a class outside the table or one
  // that would cost 0, so the divisions and loops of a round stay sound on wild host data.
  int ShipTurnsPerWarp() const;

  // Makes u the current race player (also for the reports).
  void SetPlayer(int u);

  // Record transfer through the working copies. Use these rather than the store directly, so
  // that `shipHeld` stays true.
  void ReadUser(int n);
  void WriteUser(int n);
  void ReadShip(int n);
  void WriteShip(int n);
  void ReadPlanet(int n);
  void WritePlanet(int n);
  void ReadSector(int n);
  void WriteSector(int n);
  void ReadPort(int n);
  void WritePort(int n);
  void ReadCorp(int n);
  void WriteCorp(int n);

  // The race player's own ship number and sector, from the working user record.
  int PlayerShip() const { return user.get(UserRecord::Ship); }
  // The ship record to read for the player: its Ship, or record 0 (no entity, only looked at)
  // when it has none or the number lies outside the ship file.
  int PlayerShipRecord() const;
  int PlayerSector() const { return user.get(UserRecord::Sector); }
  // Turns - c, not below 0.
  void SpendTurns(int c);
  // Writes the working ship record as the race player's ship. Ship record 0 is no entity and is
  // never written: a player whose ship was lost in this round has none to store.
  void WriteRaceShip();

  // A progress line in the line's own green: indent, "» ", then the text.
  void ShowStep(std::string_view indent, const std::string& text);

  // The idle hook, once per record in long loops.
  void Idle();
  // The combat sound, when EnableSound is set.
  void Sound(int pitch, int repeats);
};

// A progress line's text in the line's own green: indent, "» ", then the text.
std::string StepText(std::string_view indent, const std::string& text);

// A number as progress lines show it (yellow unless another colour is given), then back to the
// green of the line.
std::string NumberText(int n);
std::string NumberText(int n, const std::string& colour);

// The encounter in sector `sector` of race player `u` (built in encounter.cpp).
void Encounter(RunState& run, int sector, int u);

}  // namespace kald
