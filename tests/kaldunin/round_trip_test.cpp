// Install and uninstall on generated universes: at once, the universe is given back byte for
// byte but for what the race touched; after thirty days of the daily run nothing of the race
// remains and every sector it took over has its former nebula name.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "config/race_identity.h"
#include "config/race_state.h"
#include "config/text_lines.h"
#include "config/uninstall_file.h"
#include "hoststore/records.h"
#include "kaldinst/generated_host.h"
#include "runtime/text.h"
#include "support/host_fixture.h"

namespace kald {
namespace {

// Splits one of the generated host's files into records of type R, indexed by record number.
template <typename R>
std::vector<R> Records(const test::GeneratedHost& g, const std::string& file) {
  return test::RecordsOf<R>(g.HostFile(file));
}

// Record numbers of the race's own records, its sectors and their neighbours, after install.
struct RaceFootprint {
  // Home sector and race corporation number, as read from KALDRIS.DAT.
  RaceState state;
  std::set<int> users, ships, planets, sectors;
  // The KALDRIS.UI entries, in file order and possibly with repeated sectors.
  std::vector<UninstallEntry> converted;
};

RaceFootprint Footprint(const test::GeneratedHost& g) {
  RaceFootprint race;
  std::vector<std::string> dat;
  EXPECT_TRUE(ReadTextLines((g.module / "KALDRIS.DAT").string(), dat));
  // Ensures dat[0] and dat[1] exist even if the file holds fewer lines.
  dat.resize(2);
  race.state.homeSector = static_cast<std::int16_t>(StrToInt(dat[0]));
  race.state.raceCorp = static_cast<std::int16_t>(StrToInt(dat[1]));
  EXPECT_GT(race.state.raceCorp, 0);
  const std::int16_t owner = CorpOwnerCode(race.state.raceCorp);
  const auto users = Records<UserRecord>(g, "TWUSER.DAT");
  // A race player is any login that, once uppercased, contains the player marker.
  for (std::size_t u = 1; u < users.size(); ++u)
    if (UpperCase(users[u].get(UserRecord::LoginName)).find(race::kPlayerMarker) !=
        std::string::npos)
      race.users.insert(static_cast<int>(u));
  const auto ships = Records<ShipRecord>(g, "TWSHIP.DAT");
  for (std::size_t s = 1; s < ships.size(); ++s)
    if (ships[s].get(ShipRecord::Owner) == owner) race.ships.insert(static_cast<int>(s));
  const auto planets = Records<PlanetRecord>(g, "TWPLAN.DAT");
  for (std::size_t p = 1; p < planets.size(); ++p)
    if (planets[p].get(PlanetRecord::Owner) == owner) race.planets.insert(static_cast<int>(p));
  EXPECT_TRUE(ReadUninstallFile((g.module / "KALDRIS.UI").string(), race.converted).ok());
  for (const UninstallEntry& entry : race.converted)
    race.sectors.insert(entry.sector);
  const auto sectors = Records<SectorRecord>(g, "TWSECT.DAT");
  for (int k = 1; k <= SectorRecord::kWarpSlots; ++k)
    race.sectors.insert(sectors[static_cast<std::size_t>(race.state.homeSector)].Warp(k));
  return race;
}

// Fails for each record outside the excepted set that differs between the two snapshots, stopping
// after the fifth to keep the output short. The record counts must match first.
template <typename R>
void ExpectSameRecordsBut(const std::string& file, const std::string& before,
                          const std::string& after, const std::set<int>& excepted) {
  const auto old = test::RecordsOf<R>(before);
  const auto now = test::RecordsOf<R>(after);
  ASSERT_EQ(old.size(), now.size()) << file;
  int differing = 0;
  for (std::size_t n = 0; n < old.size(); ++n)
    if (!excepted.contains(static_cast<int>(n)) && !(old[n] == now[n])) {
      ADD_FAILURE() << file << " record " << n << " differs";
      if (++differing == 5) return;
    }
}

// Snapshots every host file, installs, records the race's footprint, uninstalls at once, and then
// requires every record outside that footprint to be unchanged.
TEST(RoundTrip, InstallThenUninstallGivesTheUniverseBack) {
  test::GeneratedHost g(1000, 11);
  auto before = test::GeneratedHost::Files(g.host);
  const test::ProgramRun install = g.Run("kaldinst");
  ASSERT_EQ(install.code, 0) << install.output;
  const RaceFootprint race = Footprint(g);
  // The installer is expected to create six race players and three planets.
  ASSERT_EQ(race.users.size(), 6u);
  ASSERT_EQ(race.planets.size(), 3u);

  const test::ProgramRun uninstall = g.Run("kaldunin");
  ASSERT_EQ(uninstall.code, 0) << uninstall.output;
  auto after = test::GeneratedHost::Files(g.host);

  ExpectSameRecordsBut<UserRecord>("TWUSER.DAT", before["TWUSER.DAT"], after["TWUSER.DAT"],
                                   race.users);
  ExpectSameRecordsBut<ShipRecord>("TWSHIP.DAT", before["TWSHIP.DAT"], after["TWSHIP.DAT"],
                                   race.ships);
  ExpectSameRecordsBut<PlanetRecord>("TWPLAN.DAT", before["TWPLAN.DAT"], after["TWPLAN.DAT"],
                                     race.planets);
  ExpectSameRecordsBut<SectorRecord>("TWSECT.DAT", before["TWSECT.DAT"], after["TWSECT.DAT"],
                                     race.sectors);
  // Corporation record 0 and the race's record are allowed to differ here.
  ExpectSameRecordsBut<CorpRecord>("TWCORP.DAT", before["TWCORP.DAT"], after["TWCORP.DAT"],
                                   {0, race.state.raceCorp});
  // Ports and this file are compared as whole files, byte for byte.
  EXPECT_EQ(after["TWPORT.DAT"], before["TWPORT.DAT"]);
  EXPECT_EQ(after["TWSMF.DAT"], before["TWSMF.DAT"]);
  // The journal only grows: two entries of the installation, one of the removal.
  const std::string& journal = after["TWOPENG.DAT"];
  // The old journal must remain an unchanged prefix of the new one.
  EXPECT_EQ(journal.substr(0, before["TWOPENG.DAT"].size()), before["TWOPENG.DAT"]);
  EXPECT_EQ(journal.size(), before["TWOPENG.DAT"].size() + 3 * JournalRecord::kSize);
  // The uninstaller deletes these module files but keeps the log and the settings.
  for (const char* file :
       {"KALDRIS.DAT", "KALDRIS.UI", "FEDSPACE.DAT", "0&9PORTS.DAT", "MAXHOPS.DAT"})
    EXPECT_FALSE(std::filesystem::exists(g.module / file)) << file;
  EXPECT_TRUE(std::filesystem::exists(g.module / "KALDRIS.LOG"));
  EXPECT_TRUE(std::filesystem::exists(g.module / "KALDRIS.INI"));
}

// Installs, then runs thirty days, each a seeded daily run followed by kaldgen nextday on the host
// folder. It then uninstalls and checks that nothing in use still belongs to the race.
TEST(RoundTrip, AfterThirtyDaysNothingOfTheRaceRemains) {
  test::GeneratedHost g(400, 23);
  ASSERT_EQ(g.Run("kaldinst").code, 0);
  for (int day = 1; day <= 30; ++day) {
    const test::ProgramRun run = g.Run("kaldris", {"/SEED:" + std::to_string(day)});
    ASSERT_EQ(run.code, 0) << "day " << day << "\n" << run.output;
    ASSERT_EQ(test::RunBuiltProgram(std::string(KALD_BIN_DIR) + "/kaldgen", g.module.path(),
                                    {"nextday", g.host.string()})
                  .code,
              0);
  }
  const RaceFootprint race = Footprint(g);
  // At least two converted sectors are needed for the nebula check below to test anything.
  ASSERT_GT(race.converted.size(), 1u);
  const test::ProgramRun uninstall = g.Run("kaldunin");
  ASSERT_EQ(uninstall.code, 0) << uninstall.output;

  const std::int16_t owner = CorpOwnerCode(race.state.raceCorp);
  for (const UserRecord& user : Records<UserRecord>(g, "TWUSER.DAT"))
    EXPECT_EQ(UpperCase(user.get(UserRecord::LoginName)).find(race::kPlayerMarker),
              std::string::npos);
  for (const ShipRecord& ship : Records<ShipRecord>(g, "TWSHIP.DAT")) {
    // Only ships in use are checked.
    if (ship.get(ShipRecord::Status) != 1) continue;
    EXPECT_NE(ship.get(ShipRecord::Owner), owner) << ship.get(ShipRecord::Name);
    // A ship may not be owned by any record number of a former race player.
    EXPECT_FALSE(race.users.contains(ship.get(ShipRecord::Owner))) << ship.get(ShipRecord::Name);
    EXPECT_NE(ship.get(ShipRecord::LimpetOwner), owner);
  }
  for (const PlanetRecord& planet : Records<PlanetRecord>(g, "TWPLAN.DAT")) {
    if (planet.get(PlanetRecord::InUse) != 1) continue;
    EXPECT_NE(planet.get(PlanetRecord::Owner), owner) << planet.get(PlanetRecord::Name);
    EXPECT_NE(planet.get(PlanetRecord::CorpName), race::kCorpName);
  }
  for (const CorpRecord& corp : Records<CorpRecord>(g, "TWCORP.DAT"))
    EXPECT_EQ(corp.get(CorpRecord::Name).find(race::kCorpName), std::string::npos);
  const auto sectors = Records<SectorRecord>(g, "TWSECT.DAT");
  for (std::size_t s = 1; s < sectors.size(); ++s) {
    EXPECT_NE(sectors[s].get(SectorRecord::FighterOwner), owner) << s;
    EXPECT_NE(sectors[s].get(SectorRecord::MineOwner), owner) << s;
  }
  // Each converted sector gets the name it had when the race first took it.
  std::set<int> seen;
  for (const UninstallEntry& entry : race.converted) {
    // Only the first entry for a sector is checked, so later entries for the same sector are
    // ignored. A name starting with '*' stands for no nebula, which leaves the field empty.
    if (!seen.insert(entry.sector).second) continue;
    EXPECT_EQ(sectors[static_cast<std::size_t>(entry.sector)].get(SectorRecord::Nebula),
              entry.nebula.starts_with('*') ? "" : entry.nebula)
        << entry.sector;
  }
}

}  // namespace
}  // namespace kald
