#pragma once

// A small universe with one race player in a race ship, and the daily run's state around it, for
// playing single encounters. Draws that decide a branch are queued on the run's Random.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "config/module_settings.h"
#include "console/console.h"
#include "console/sound.h"
#include "hoststore/host_store.h"
#include "kaldris/encounter.h"
#include "kaldris/outcomes.h"
#include "kaldris/run_state.h"
#include "navigation/navigator.h"
#include "navigation/warp_array.h"
#include "runtime/random.h"
#include "support/host_fixture.h"
#include "support/scripted_random.h"

namespace kald::test {

// Counts the sweeps of the siren and remembers its highest note (pitch 1 reaches 7000 Hz).
class CountingTone : public ToneGenerator {
 public:
  void SetFrequency(int hertz) override { highest = std::max(highest, hertz); }
  void Off() override { ++sweeps; }
  int sweeps = 0;
  int highest = 0;
};

inline constexpr int kRacePlayer = 1;
inline constexpr int kRaceShip = 1;
inline constexpr int kRaceCorp = 3;
inline constexpr std::int16_t kRaceOwner = -13;
inline constexpr int kHome = 20;
inline constexpr int kSector = 5;  // where the race ship meets what waits for it
inline constexpr int kHuman = 5;   // a human player, "Orland"
inline constexpr int kHumanShip = 3;
inline constexpr std::int16_t kToday = 400;
inline constexpr int kDeathDelay = 2;

class EncounterTest : public ::testing::Test {
 protected:
  EncounterTest() {
    store.SetHostDirectory(host.Dir());
    store.OpenConfig();
    store.OpenHostFiles();
    // Drops draw at the end of every encounter; the tests that want them switch them on.
    settings.AllowFighterMineDrop = false;
    host.SetNebula(kHome, race::kHomeNebula);
    host.PutCorp(kRaceCorp, race::kCorpName, "Tovrel");
    host.PutUser(kRacePlayer, "Tovrel", "KALDRI1", kSector, kRaceShip, kRaceCorp);
    PutRaceShip(1000, 1000);
    PutHuman(kHuman, "Orland");
  }

  // The race ship in the encounter sector; class 1 has offensive odds 1.0, so its strength is
  // shields + fighters.
  void PutRaceShip(int fighters, int shields, int shipClass = 1) {
    ShipRecord ship = MakeShip("Velkaran-1", kRaceOwner, kSector, shipClass);
    ship.set(ShipRecord::Fighters, fighters);
    ship.set(ShipRecord::Shields, shields);
    host.Write(kRaceShip, ship);
  }

  void PutHuman(int n, std::string_view name, int corp = 0, int ship = 0) {
    host.PutUser(n, name, "human", 9, ship, corp);
  }

  // An enemy ship of the human player in the encounter sector.
  ShipRecord PutEnemyShip(int fighters, int shields, std::int16_t owner = kHuman,
                          int n = kHumanShip) {
    ShipRecord ship = MakeShip("Raider", owner, kSector, 1);
    ship.set(ShipRecord::Fighters, fighters);
    ship.set(ShipRecord::Shields, shields);
    host.Write(n, ship);
    return ship;
  }

  // A human planet in the encounter sector with no defences of its own.
  PlanetRecord PutPlanet(int n, std::string_view name, std::int16_t owner = kHuman) {
    PlanetRecord planet = MakePlanet(name, owner, kSector);
    planet.set(PlanetRecord::Fighters, 0);
    planet.set(PlanetRecord::CorpName, "Free Traders");
    host.Write(n, planet);
    return planet;
  }

  template <typename R, typename Change>
  void Edit(int n, Change change) {
    R record = host.Read<R>(n);
    change(record);
    host.Write(n, record);
  }

  // The race player enters the sector, as a round's move does. The test may have changed the
  // host files behind the store's back since the last encounter.
  void Enter(int sector = kSector) {
    store.ForgetIndexes();
    run.ReadUser(kRacePlayer);
    run.SetPlayer(kRacePlayer);
    Encounter(run, sector, kRacePlayer);
  }

  // A progress line: `indent` spaces, the guillemet, a space and the text.
  static std::string At(int indent, std::string_view text) {
    return std::string(static_cast<std::size_t>(indent), ' ') +
           "\xAF"
           " " +
           std::string(text);
  }
  bool Shown(std::string_view line) const {
    return console.Transcript().find(std::string(line) + "\n") != std::string::npos;
  }
  bool ShownPart(std::string_view text) const {
    return console.Transcript().find(text) != std::string::npos;
  }
  // For tests that enter several times: what was shown after the mark was taken.
  std::size_t Mark() const { return console.Transcript().size(); }
  bool ShownPartSince(std::size_t mark, std::string_view text) const {
    return console.Transcript().find(text, mark) != std::string::npos;
  }

  std::vector<MessageRecord> MessagesTo(int user) const {
    std::vector<MessageRecord> found;
    for (const MessageRecord& message : host.Messages()) {
      if (message.get(MessageRecord::ToUser) == user) found.push_back(message);
    }
    return found;
  }
  std::vector<std::string> Journal() const {
    std::vector<std::string> texts;
    for (const JournalRecord& entry : host.JournalEntries()) {
      texts.push_back(entry.get(JournalRecord::Text));
    }
    return texts;
  }
  bool JournalHas(std::string_view text) const { return JournalCount(text) > 0; }
  int JournalCount(std::string_view text) const {
    int count = 0;
    for (const std::string& entry : Journal()) {
      if (entry.find(text) != std::string::npos) ++count;
    }
    return count;
  }

  // The race player was put out of the game by `killer`.
  void ExpectShipLost(std::int16_t killer) const {
    UserRecord user = host.Read<UserRecord>(kRacePlayer);
    EXPECT_EQ(user.get(UserRecord::PlayDay), kToday + kDeathDelay);
    EXPECT_EQ(user.get(UserRecord::Turns), 0);
    EXPECT_EQ(user.get(UserRecord::Deaths), 1);
    EXPECT_EQ(user.get(UserRecord::DeadFlag), killer);
    EXPECT_EQ(user.get(UserRecord::Ship), 0);
    EXPECT_EQ(user.get(UserRecord::Sector), 0);
    ShipRecord ship = host.Read<ShipRecord>(kRaceShip);
    EXPECT_EQ(ship.get(ShipRecord::Class), 0);
    EXPECT_EQ(ship.get(ShipRecord::Sector), 0);
    EXPECT_TRUE(ShownPart(" Damage exceeded strength; Tovrel is out of the game for 2 days..."));
  }

  HostFixture host;
  Console console{Console::Output::None};
  HostStore store{console};
  ModuleSettings settings;
  ScriptedRandom random{7};
  WarpArray warps;
  std::istringstream answers;
  Navigator navigator{warps, store, console, settings, answers, host.path()};
  CountingTone tone;
  RunState run{store, console, settings, random, navigator, tone, kHome, kRaceCorp};
};

}  // namespace kald::test
