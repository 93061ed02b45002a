// The installation's steps in-process: the room check, the race's records, its defences, its
// two files and its journal entries.

#include <gtest/gtest.h>

#include <string>

#include "config/race_identity.h"
#include "console/fatal_exit.h"
#include "hoststore/planet_tables.h"
#include "kaldinst/install_fixture.h"
#include "kaldinst/installer.h"
#include "kaldinst/race_records.h"

namespace kald {
namespace {

using test::kMarkText;

// The race's nebula is Titus, sectors 30 to 35; its home sector 30.
void NameTitus(test::InstallFixture& f) {
  f.NameNebula(30, 35, "Titus");
}

class Installer : public testing::Test {
 protected:
  Installer() : f_(test::HostOfSectors(40)) {
    NameTitus(f_);
    f_.settings.AllowAllToPlay = 3;
  }

  // Runs the installation; returns the exit code of a fatal end, 0 otherwise.
  int Install() {
    f_.Open();
    InstallContext context = f_.Context();
    try {
      kald::Install(context, StateFile());
    } catch (const FatalExit& fatal) {
      return fatal.code;
    }
    return 0;
  }
  std::string StateFile() const { return (f_.module / "KALDRIS.DAT").string(); }
  // Leaves exactly `free` records of 1..count free by filling the others.
  void LeaveFree(int users, int ships, int planets, int corps) {
    const test::HostSetup& setup = f_.host.setup();
    for (int n = 1; n <= setup.users - users; ++n)
      f_.host.PutUser(n, "Human", "human" + std::to_string(n), 20);
    for (int n = 1; n <= setup.ships - ships; ++n)
      f_.host.PutShip(n, "Hauler", 1, 20);
    for (int n = 1; n <= setup.planets - planets; ++n)
      f_.host.PutPlanet(n, "Terra", 1, 20);
    for (int n = 1; n <= HostStore::kCorpCount - corps; ++n)
      f_.host.PutCorp(n, "Traders", "Human");
  }

  test::InstallFixture f_;
};

struct Shortage {
  int users, ships, planets, corps;
  const char* line;
};

class RoomCheck : public Installer, public testing::WithParamInterface<Shortage> {};

TEST_P(RoomCheck, FirstShortageEndsWithItsLineAndExitCode99) {
  const Shortage& s = GetParam();
  f_.settings.AllowAllToPlay = 2;
  LeaveFree(s.users, s.ships, s.planets, s.corps);
  const std::string sectorsBefore = test::ReadFileBytes(f_.host.File(HostFile::Sector));
  EXPECT_EQ(Install(), 99);
  EXPECT_TRUE(f_.Shows(std::string(s.line) +
                       "\n\nSORRY- CANNOT INSTALL!\n\n"
                       "THE KALDRIS could not be installed, due to an insufficient number of "
                       "empty\nrecords available.  Try deleting some old users that do not play "
                       "often,\nor do a BIGBANG and specify a larger number of records for either "
                       "Players,\nShips, Planets or Corporations.\n"))
      << f_.Transcript();
  EXPECT_FALSE(std::filesystem::exists(StateFile()));
  EXPECT_EQ(test::ReadFileBytes(f_.host.File(HostFile::Sector)), sectorsBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RoomCheck,
    testing::Values(
        Shortage{5, 4, 3, 1, "Insufficient Empty Ship Records:  4 available,  6 required."},
        Shortage{5, 4, 2, 1, "Insufficient Empty Planet Records:  2 available,  3 required."},
        Shortage{1, 6, 3, 1, "Insufficient Empty User Records:  1 available,  2 required."},
        Shortage{5, 6, 3, 0, "Insufficient Empty Corporate Records:  0 available,  1 required."}));

TEST_F(Installer, MaxCorpMembersRaisedOnlyWhenBelowThePlayers) {
  for (int members : {2, 4}) {
    SCOPED_TRACE(members);
    test::InstallFixture f(test::HostOfSectors(40));
    NameTitus(f);
    f.settings.AllowAllToPlay = 3;
    GameConfig config = f.host.Config();
    config.set(GameConfig::MaxCorpMembers, static_cast<std::uint8_t>(members));
    f.host.WriteConfig(config);
    const std::string before = test::ReadFileBytes(f.host.File(HostFile::Config));
    f.Open();
    InstallContext context = f.Context();
    kald::Install(context, (f.module / "KALDRIS.DAT").string());
    const std::string after = test::ReadFileBytes(f.host.File(HostFile::Config));
    if (members == 2) {
      EXPECT_EQ(f.host.Config().get(GameConfig::MaxCorpMembers), 3);
      EXPECT_TRUE(f.Shows("  " + kMarkText +
                          " Updating Configuration - Allowing 3 members on each corporation...\n"));
      config.set(GameConfig::MaxCorpMembers, 3);
      EXPECT_EQ(after, std::string(reinterpret_cast<const char*>(config.data()), config.kSize));
    } else {
      EXPECT_EQ(after, before);
      EXPECT_FALSE(f.Shows("Updating Configuration"));
    }
  }
}

TEST_F(Installer, PlayersShipsPlanetsCorporationAndFiles) {
  LeaveFree(9, 8, 10, 50);  // user 1, ships 1 and 2 and no planet taken
  f_.settings.RacePassword = "secret12";
  f_.settings.InitialShipClass = 16;  // the daily run would set byte 152 for this class
  ASSERT_EQ(Install(), 0) << f_.Transcript();
  const int home = 30;
  const std::int16_t owner = CorpOwnerCode(1);

  const char* logins[] = {"KALDRI1", "KALDRI2", "KALDRI3"};
  const char* names[] = {"Dorav", "Ravesh", "Thalun"};
  for (int i = 0; i < 3; ++i) {
    const UserRecord user = f_.host.Read<UserRecord>(2 + i);
    EXPECT_EQ(user.get(UserRecord::LoginName), logins[i]);
    EXPECT_EQ(user.get(UserRecord::Name), names[i]);
    EXPECT_EQ(user.get(UserRecord::Ship), 3 + i);
    EXPECT_EQ(user.get(UserRecord::Sector), home);
    EXPECT_EQ(user.get(UserRecord::Corp), 1);
    EXPECT_EQ(user.get(UserRecord::PlayDay), 399);
    EXPECT_EQ(user.get(UserRecord::Turns), 250);
    const ShipRecord ship = f_.host.Read<ShipRecord>(3 + i);
    EXPECT_EQ(ship.get(ShipRecord::Name), "Velkaran-" + std::to_string(3 + i));
    EXPECT_EQ(ship.get(ShipRecord::Owner), owner);
    EXPECT_EQ(ship.get(ShipRecord::Sector), home);
    EXPECT_EQ(ship.get(ShipRecord::Password), "secret12");
    EXPECT_EQ(ship.get(ShipRecord::Cloaked), 0);
    EXPECT_EQ(ship.get(ShipRecord::Byte120), 10);
    EXPECT_EQ(ship.get(ShipRecord::Byte152), 0);
  }
  EXPECT_TRUE(f_.Shows("  " + kMarkText + " Creating Ravesh's Current Ship, Velkaran-4...\n"));

  const char* planets[] = {"KALDRI", "KALDRANE", "KELVAR III"};
  for (int p = 1; p <= 3; ++p) {
    const PlanetRecord planet = f_.host.Read<PlanetRecord>(p);
    EXPECT_EQ(planet.get(PlanetRecord::Name), planets[p - 1]);
    EXPECT_EQ(planet.get(PlanetRecord::Sector), home);
    EXPECT_EQ(planet.get(PlanetRecord::Owner), owner);
    EXPECT_EQ(planet.get(PlanetRecord::CorpName), race::kCorpName);
    EXPECT_EQ(planet.get(PlanetRecord::InUse), 1);
  }
  EXPECT_TRUE(f_.Shows(kMarkText + " Creating Home Planet Kelvar III in sector 30...\n"));

  const CorpRecord corp = f_.host.Read<CorpRecord>(1);
  EXPECT_EQ(corp.get(CorpRecord::Name), race::kCorpName);
  EXPECT_EQ(corp.get(CorpRecord::CeoName), "Dorav");
  EXPECT_EQ(corp.get(CorpRecord::Password), "secret12");
  EXPECT_EQ(corp.get(CorpRecord::Created), f_.store.DateText());

  EXPECT_EQ(test::ReadFileBytes(StateFile()), "30\r\n1\r\n");
  const auto journal = f_.host.JournalEntries();
  ASSERT_EQ(journal.size(), 2u);
  EXPECT_EQ(journal[0].get(JournalRecord::Text),
            "~B~iTHE KALDRIS~b~i have been unleashed in this universe...");
  EXPECT_EQ(journal[1].get(JournalRecord::Text), "~B~iTraders Beware...");
}

TEST_F(Installer, NeighboursOfTheHomeSectorAreBeefedUp) {
  f_.settings.InitialTerritorialFighters = 2001;
  f_.settings.InitialHomeSectorArmids = 7;
  f_.settings.InitialHomeSectorLimpets = 8;
  const std::int16_t owner = CorpOwnerCode(1);
  f_.host.SetFighters(29, 100, owner, 2);  // outside the nebula
  f_.host.SetFighters(31, 100, owner, 2);  // inside it
  ASSERT_EQ(Install(), 0);
  const SectorRecord outside = f_.host.Read<SectorRecord>(29);
  EXPECT_EQ(outside.get(SectorRecord::Fighters), 1100);
  EXPECT_EQ(outside.get(SectorRecord::FighterOwner), owner);
  EXPECT_EQ(outside.get(SectorRecord::FighterMode), 0);
  EXPECT_EQ(outside.get(SectorRecord::Armids), 7);
  EXPECT_EQ(outside.get(SectorRecord::Limpets), 8);
  EXPECT_EQ(outside.get(SectorRecord::MineOwner), owner);
  EXPECT_EQ(f_.host.Read<SectorRecord>(31).get(SectorRecord::Fighters), 3001);
  EXPECT_EQ(f_.host.Read<SectorRecord>(35).get(SectorRecord::Fighters), 2001);
  EXPECT_EQ(f_.host.Read<SectorRecord>(30).get(SectorRecord::Fighters), 100000);
  EXPECT_EQ(f_.host.Read<SectorRecord>(28).get(SectorRecord::Fighters), 0);
}

TEST_F(Installer, FightersOfAWildNeighbourStopAtTheFieldsLimit) {
  f_.host.SetFighters(29, 2147483600, 1);
  f_.host.SetWarps(30, {29, 4000});  // still the lowest with two warps
  ASSERT_EQ(Install(), 0);
  EXPECT_EQ(f_.host.Read<SectorRecord>(29).get(SectorRecord::Fighters), 2147483647);
  EXPECT_TRUE(
      f_.Shows("  " + kMarkText + " Warp to sector 4000 lies outside the universe, skipped...\n"));
}

TEST_F(Installer, PlanetSettingsOutsideTheirFieldsAreMetSoundly) {
  f_.settings.InitialPlanetShieldLevel = 70000;
  f_.settings.InitialPlanetCitadel = 0;
  ASSERT_EQ(Install(), 0);
  const PlanetRecord planet = f_.host.Read<PlanetRecord>(1);
  EXPECT_EQ(planet.get(PlanetRecord::ShieldLevel), 65535);
  EXPECT_EQ(planet.get(PlanetRecord::CitadelDays), 0);
}

TEST(CitadelDays, TableLevelsOneToSixOnlyAndNothingOutsideTheTable) {
  EXPECT_EQ(CitadelConstructionDays(0, 1), 4);
  EXPECT_EQ(CitadelConstructionDays(5, 6), 18);
  EXPECT_EQ(CitadelConstructionDays(6, 3), 5);
  for (auto [type, level] : {std::pair{0, 0}, {3, 7}, {3, 9}, {7, 2}, {255, 1}})
    EXPECT_EQ(CitadelConstructionDays(type, level), 0) << type << " " << level;
}

TEST_F(Installer, PlayerCountOutsideTheTablesIsBroughtWithinThem) {
  for (auto [setting, players] : {std::pair{0, 1}, {9, 6}}) {
    test::InstallFixture f(test::HostOfSectors(40));
    NameTitus(f);
    f.settings.AllowAllToPlay = static_cast<std::uint8_t>(setting);
    f.Open();
    InstallContext context = f.Context();
    kald::Install(context, (f.module / "KALDRIS.DAT").string());
    EXPECT_EQ(RacePlayerCount(f.settings), players);
    EXPECT_TRUE(f.Shows("AllowAllToPlay is " + std::to_string(setting) +
                        ", outside 1 to 6; installing " + std::to_string(players) + " players"));
    EXPECT_EQ(f.host.Read<UserRecord>(players).get(UserRecord::LoginName),
              "KALDRI" + std::to_string(players));
    EXPECT_EQ(f.host.Read<UserRecord>(players + 1).get(UserRecord::LoginName), "");
  }
}

}  // namespace
}  // namespace kald
