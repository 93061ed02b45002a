// A whole restock day and the rounds of two race players on a universe where every sector has
// one warp (s to s + 1, 30 to 1): nothing is left to chance but the planet name and the cloak,
// and those come from a fixed seed. The progress lines and the resulting records are compared
// with a reviewed transcript (data/one_warp_day.txt).

#include <gtest/gtest.h>

#include <sstream>

#include "console/colours.h"
#include "console/run_log.h"
#include "kaldris/daily_driver.h"
#include "run_harness.h"

namespace kald::test {
namespace {

// The race's owner code, given to Kaldra Prime.
const std::int16_t kRace = CorpOwnerCode(1);

// Dumps users 1 to 3, ships 1 and 2, planets 1 to 3, sectors 20 to 23, every journal entry and
// message, and the bytes of KALDRIS.UI, one line each, so any change in the records shows up as a
// difference from the reviewed transcript.
std::string RecordSummary(const RunHarness& h) {
  std::ostringstream out;
  out << "--- records\n";
  for (int u = 1; u <= 3; ++u) {
    UserRecord user = h.Read<UserRecord>(u);
    out << "user " << u << ": sector " << user.get(UserRecord::Sector) << ", turns "
        << user.get(UserRecord::Turns) << ", play day " << user.get(UserRecord::PlayDay)
        << ", ship " << user.get(UserRecord::Ship) << "\n";
  }
  for (int n = 1; n <= 2; ++n) {
    ShipRecord ship = h.Read<ShipRecord>(n);
    // Byte fields go through int{} so they print as numbers, not as characters.
    out << "ship " << n << ": " << ship.get(ShipRecord::Name) << ", sector "
        << ship.get(ShipRecord::Sector) << ", class " << int{ship.get(ShipRecord::Class)}
        << ", fighters " << ship.get(ShipRecord::Fighters) << ", shields "
        << ship.get(ShipRecord::Shields) << ", cloaked " << int{ship.get(ShipRecord::Cloaked)}
        << "\n";
  }
  for (int p = 1; p <= 3; ++p) {
    PlanetRecord planet = h.Read<PlanetRecord>(p);
    out << "planet " << p << ": " << planet.get(PlanetRecord::Name) << ", sector "
        << planet.get(PlanetRecord::Sector) << ", owner " << planet.get(PlanetRecord::Owner)
        << ", in use " << int{planet.get(PlanetRecord::InUse)} << ", type "
        << int{planet.get(PlanetRecord::Type)} << ", citadel "
        << int{planet.get(PlanetRecord::Citadel)} << ", fighters "
        << planet.get(PlanetRecord::Fighters) << "\n";
  }
  for (int s = 20; s <= 23; ++s) {
    SectorRecord sector = h.Read<SectorRecord>(s);
    out << "sector " << s << ": " << sector.get(SectorRecord::Nebula) << " / "
        << sector.get(SectorRecord::Beacon) << ", fighters " << sector.get(SectorRecord::Fighters)
        << ", navhaz " << int{sector.get(SectorRecord::NavHaz)} << "\n";
  }
  for (const JournalRecord& entry : h.host.JournalEntries()) {
    out << "journal: " << entry.get(JournalRecord::Text) << "\n";
  }
  for (const MessageRecord& message : h.host.Messages()) {
    out << "message to " << message.get(MessageRecord::ToUser) << ": "
        << message.get(MessageRecord::Text) << "\n";
  }
  out << "KALDRIS.UI: " << ReadFileBytes(h.moduleDir.path() / "KALDRIS.UI");
  return out.str();
}

class OneWarpDay : public ::testing::Test {
 protected:
  OneWarpDay() : h(HostSetup{.ringWarps = false}, RaceSetup{.raceSpace = {21}}) {
    // Sector 30 wraps to 1, so every sector has exactly one way out, and race space is sector 21
    // alone.
    for (int s = 1; s <= 30; ++s)
      h.host.SetWarps(s, {s == 30 ? 1 : s + 1});
    h.settings.TurnsPerDay = 40;
    h.settings.InitialShipClass = 10;
    h.settings.BestShipClass = 10;
    h.settings.PlanetCreationOdds = 100;
    // Turned back on from QuietSettings, so the day's lines include the message handling.
    h.settings.KillMessages = true;
    // The race's planet in home sector 20, restocked during the day.
    h.host.PutPlanet(1, "Kaldra Prime", kRace, 20, 2, 6);
    PlanetRecord prime = h.Read<PlanetRecord>(1);
    prime.set(PlanetRecord::CorpName, race::kCorpName);
    h.host.Write(1, prime);
    // A planet of user 3 in race space, sector 21; the day's scan destroys it.
    h.host.PutPlanet(2, "Squatter", 3, 21);
    h.host.PutUser(3, "Human", "human", 5);
    h.host.AppendMessage(MakeMessage(1, "Leave our space!"));
    UserRecord waiting = h.Read<UserRecord>(2);
    // With Today at 400, user 2 waits, and the transcript shows "Kaldri2 cannot play for 1 days".
    waiting.set(UserRecord::PlayDay, 401);
    h.host.Write(2, waiting);
  }

  void RunTheDay() {
    // Seed 1996 fixes the planet name and the cloak; the warp table is left for the daily driver
    // to load.
    RunState& run = h.Start(1996, false);
    RunDailyDriver(run);
  }

  RunHarness h;
};

TEST_F(OneWarpDay, MatchesTheReviewedTranscript) {
  RunTheDay();
  std::string actual = h.Transcript() + RecordSummary(h);

  std::string expected =
      ReadFileBytes(std::filesystem::path(KALD_SOURCE_DIR) / "tests/kaldris/data/one_warp_day.txt");
  // On a mismatch the actual text is saved in the build directory for a diff, and the check below
  // still fails.
  if (actual != expected) {
    WriteFileBytes(std::filesystem::path(KALD_BIN_DIR) / "one_warp_day.actual.txt", actual);
  }
  EXPECT_EQ(actual, expected) << "actual transcript written to one_warp_day.actual.txt";
}

// The same day through a run log that keeps the colour sequences: the pieces of each kind of
// line in their colours.
TEST_F(OneWarpDay, ProgressLinesCarryTheirColours) {
  const auto logPath = h.moduleDir.path() / "KALDRIS.LOG";
  RunLog log;
  ASSERT_TRUE(log.Open(logPath.string(), true, true, "01/01/96", "12:00:00 PM"));
  // The log receives the console's lines with their colour sequences; it is detached before Close
  // so nothing is written to a closed log.
  h.console.AttachLog(&log);
  RunTheDay();
  h.console.AttachLog(nullptr);
  log.Close();
  const std::string text = ReadFileBytes(logPath);
  // Top-level lines start with a green mark; nested lines start green, with two spaces per level
  // before the mark.
  const std::string g = Green() + Mark() + " ";
  const std::string name = LightCyan() + "Kaldri1" + Green();
  const std::string corp = LightCyan() + "THE KALDRI HIGH COUNCIL" + Green();
  const std::string nebula = Yellow() + "Morhavel Nebulae" + Green();
  // Each entry is a whole or partial line with its colours, and find lets the rest of the line
  // differ. In the warp lines, 21 is unexplored and shown red in parentheses, and the warp costs 3
  // turns: 40 - 3 = 37.
  const std::string lines[] = {
      White() + Mark() + " Checking Day... ",
      g + "Restocking " + corp + "'s Planets...",
      Green() + "  " + Mark() + " Restocking Planet " + Magenta() + "Kaldra Prime" + Green() +
          "...",
      Green() + "    " + Mark() + " Restocking Armid Mines in Sector " + Yellow() + "20" + Green() +
          "...",
      g + "Selecting a Sector in " + nebula + " for a new planet...",
      Green() + "  " + Mark() + " Creating Planet " + Magenta() + "BBC-185" + Green() +
          " in Sector " + Yellow() + "20" + Green() + "...",
      Green() + "  " + Mark() + " Scanning " + nebula + " for " + LightRed() + "ENEMY" + Green() +
          " planets...",
      Green() + "    " + Mark() + " Destroying planet " + Magenta() + "Squatter" + Green() + "...",
      Green() + "    " + Mark() + " Writing Planet " + LightRed() + "Destroyed" + Green() +
          " Message to Daily Journal... ",
      Green() + "  " + Mark() + " Converting sector " + Yellow() + "22" + Green() + " in " +
          DarkGrey() + "*Unexplored*" + Green() + " to " + nebula + "...",
      g + name + " begins his rounds with " + Yellow() + "40" + Green() + " turns...",
      g + "Scanning " + name + "'s Ship for " + LightRed() + "ENEMY " + Green() + "Limpet Mines...",
      g + "Scanning for Activated Limpets belonging to " + LightCyan() +
          "THE KALDRI HIGH COUNCIL\r\n",
      Green() + "  " + Mark() + " " + name + " selects a warp: " + " " + LightRed() + "(21)\r\n",
      Green() + "    " + Mark() + " " + name + " warps to sector " + Yellow() + "21" + Green() +
          ", " + LightBlue() + "37" + Green() + " turns left...",
      Green() + "  " + Mark() + " " + name + " has " + Yellow() + "19" + Green() +
          " turns left;  Attempting to get home...",
      g + LightCyan() + "Kaldri2" + Green() + " cannot play for " + Yellow() + "1" + Green() +
          " days...",
      White() + Mark() + " Finished... ",
  };
  for (const std::string& line : lines) {
    // StripAnsi keeps a failing line readable in the message.
    EXPECT_NE(text.find(line), std::string::npos) << StripAnsi(line);
  }
}

}  // namespace
}  // namespace kald::test
