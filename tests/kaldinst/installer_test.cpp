// The installation's steps in-process: the room check, the race's records, its defences, its
// two files and its journal entries.

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <string>

#include "config/race_identity.h"
#include "console/colours.h"
#include "hoststore/planet_tables.h"
#include "kaldinst/install_fixture.h"
#include "kaldinst/installer.h"
#include "kaldinst/race_records.h"
#include "runtime/fatal_exit.h"

namespace kald {
namespace {

using test::kMarkText;

// A record image written straight from the layout's offsets, all zero but for what is put in.
template <std::size_t N>
struct Image {
  // Zero-initialised, so any byte the test does not write is expected to be zero in the record it
  // is compared with.
  std::array<std::uint8_t, N> bytes{};
  void Byte(std::size_t at, int v) { bytes[at] = static_cast<std::uint8_t>(v); }
  void Int16(std::size_t at, int v) { Int(at, v, 2); }
  void Int32(std::size_t at, std::int64_t v) { Int(at, v, 4); }
  // Writes `width` bytes little-endian, lowest first: Int16(84, 399) puts 0x8F at 84 and 0x01 at
  // 85, and bits of v above the width are dropped.
  void Int(std::size_t at, std::int64_t v, int width) {
    for (int k = 0; k < width; ++k)
      bytes[at + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(v >> (8 * k));
  }
  // Stores the double's IEEE bit pattern, taken through bit_cast, as eight little-endian bytes.
  void Double(std::size_t at, double v) { Int(at, std::bit_cast<std::int64_t>(v), 8); }
  // A length-prefixed string: the length byte at `at` and the characters after it, so Str(0,
  // "Dorav") puts 5 at 0 and the letters at 1 to 5; the text must fit one length byte and the
  // array.
  void Str(std::size_t at, std::string_view text) {
    bytes[at] = static_cast<std::uint8_t>(text.size());
    std::memcpy(&bytes[at + 1], text.data(), text.size());
  }
  // Copies the bytes exactly as given, for a field the integer and double writers cannot express.
  void Raw(std::size_t at, std::initializer_list<std::uint8_t> raw) {
    std::copy(raw.begin(), raw.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
  }
};

// A free record slot as a host game may leave it: not in use, every other byte 0xEE.
template <typename R>
R Leftovers(std::size_t inUseByte) {
  R record;
  // Every byte is 0xEE first, so any field the installer leaves unwritten differs from an image
  // built on zeros.
  record.bytes.fill(0xEE);
  // Only the in-use byte is cleared, which is what makes the slot count as free.
  record.bytes[inUseByte] = 0;
  return record;
}

// The race's nebula is Titus, sectors 30 to 35; its home sector 30.
void NameTitus(test::InstallFixture& f) {
  // Six sectors, 30 to 35 inclusive; the colour test expects Titus to be reported as six sectors.
  f.NameNebula(30, 35, "Titus");
}

class Installer : public testing::Test {
 protected:
  // The constructor only prepares the host; Install opens it later, so a test may still change
  // settings or records first.
  Installer() : f_(test::HostOfSectors(40)) {
    NameTitus(f_);
    // Three players: with this value the tests below expect three users, three ships and three
    // planets.
    f_.settings.AllowAllToPlay = 3;
  }

  // Runs the installation; returns the exit code of a fatal end, 0 otherwise.
  int Install() {
    // Open writes an empty lane file, opens the host and creates KALDRIS.UI, so whatever was set
    // up before this call is what the installer sees.
    f_.Open();
    InstallContext context = f_.Context();
    // A fatal end throws FatalExit instead of leaving the process, so its code can be returned and
    // checked.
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
    // Corporations are counted against HostStore::kCorpCount, not the host setup.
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
  // With two players the cases show 2 users, 6 ships, 3 planets and 1 corporation required.
  f_.settings.AllowAllToPlay = 2;
  LeaveFree(s.users, s.ships, s.planets, s.corps);
  // Read before the run, to show that a refused installation leaves the sector file byte for byte
  // as it was.
  const std::string sectorsBefore = test::ReadFileBytes(f_.host.File(HostFile::Sector));
  EXPECT_EQ(Install(), 99);
  EXPECT_TRUE(f_.Shows(std::string(s.line) +
                       "\n\nSORRY- CANNOT INSTALL!\n\n"
                       "THE KALDRIS could not be installed, due to an insufficient number of "
                       "empty\nrecords available.  Try deleting some old users that do not play "
                       "often,\nor do a BIGBANG and specify a larger number of records for either "
                       "Players,\nShips, Planets or Corporations.\n"))
      << f_.Transcript();
  // The room check ends the run before the state file is written.
  EXPECT_FALSE(std::filesystem::exists(StateFile()));
  EXPECT_EQ(test::ReadFileBytes(f_.host.File(HostFile::Sector)), sectorsBefore);
}

// The second case is short of both ships (4 of 6) and planets (2 of 3) and expects the planet
// line, so planets are checked before ships; the other cases each lack one kind only.
INSTANTIATE_TEST_SUITE_P(
    Cases, RoomCheck,
    testing::Values(
        Shortage{5, 4, 3, 1, "Insufficient Empty Ship Records:  4 available,  6 required."},
        Shortage{5, 4, 2, 1, "Insufficient Empty Planet Records:  2 available,  3 required."},
        Shortage{1, 6, 3, 1, "Insufficient Empty User Records:  1 available,  2 required."},
        Shortage{5, 6, 3, 0, "Insufficient Empty Corporate Records:  0 available,  1 required."}));

TEST_F(Installer, StateFileThatCannotBeCreatedEndsWithExitCode99) {
  // A directory in the state file's place makes creating KALDRIS.DAT fail.
  std::filesystem::create_directory(StateFile());
  const std::string sectorsBefore = test::ReadFileBytes(f_.host.File(HostFile::Sector));
  EXPECT_EQ(Install(), 99);
  EXPECT_TRUE(
      f_.Shows("This error occurred: creating: KALDRIS.DAT\n\nSORRY- CANNOT INSTALL!\n\n"
               "THE KALDRIS could not be installed, due to the inability to create the "
               "data\nfile KALDRIS.DAT.\n"))
      << f_.Transcript();
  // The failure comes before the room check reports success, so the state file is created before
  // that line is shown.
  EXPECT_FALSE(f_.Shows("Sufficient empty records found"));
  EXPECT_EQ(test::ReadFileBytes(f_.host.File(HostFile::Sector)), sectorsBefore);
}

TEST_F(Installer, MaxCorpMembersRaisedOnlyWhenBelowThePlayers) {
  // 2 is below the three players and must be raised to 3; 4 is already enough and must be left
  // alone.
  for (int members : {2, 4}) {
    SCOPED_TRACE(members);
    // A fresh fixture per round, since each round needs its own config written before Open.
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
      // The file must equal the old config with only MaxCorpMembers set to 3, so no other config
      // byte is touched.
      EXPECT_EQ(after, std::string(reinterpret_cast<const char*>(config.data()), config.kSize));
    } else {
      // At 4 members the config file is not rewritten at all.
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
  // Ships and planets are owned through the code of the corporation in slot 1, the first free one
  // here.
  const std::int16_t owner = CorpOwnerCode(1);

  const char* logins[] = {"KALDRI1", "KALDRI2", "KALDRI3"};
  const char* names[] = {"Dorav", "Ravesh", "Thalun"};
  for (int i = 0; i < 3; ++i) {
    // User 1 is taken, so the users fill slots 2 to 4 and their ships slots 3 to 5; each ship is
    // named after its own slot number.
    const UserRecord user = f_.host.Read<UserRecord>(2 + i);
    EXPECT_EQ(user.get(UserRecord::LoginName), logins[i]);
    EXPECT_EQ(user.get(UserRecord::Name), names[i]);
    EXPECT_EQ(user.get(UserRecord::Ship), 3 + i);
    EXPECT_EQ(user.get(UserRecord::Sector), home);
    EXPECT_EQ(user.get(UserRecord::Corp), 1);
    // The day before the fixture's current day and a full day of turns, as the next test's image
    // spells out.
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
  // Ravesh is i = 1: user 3, ship 4, hence Velkaran-4.
  EXPECT_TRUE(f_.Shows("  " + kMarkText + " Creating Ravesh's Current Ship, Velkaran-4...\n"));

  // No planet was taken, so the planets fill slots 1 to 3 in this order.
  const char* planets[] = {"KALDRI", "KALDRANE", "KELVAR III"};
  for (int p = 1; p <= 3; ++p) {
    const PlanetRecord planet = f_.host.Read<PlanetRecord>(p);
    EXPECT_EQ(planet.get(PlanetRecord::Name), planets[p - 1]);
    EXPECT_EQ(planet.get(PlanetRecord::Sector), home);
    EXPECT_EQ(planet.get(PlanetRecord::Owner), owner);
    EXPECT_EQ(planet.get(PlanetRecord::CorpName), race::kCorpName);
    EXPECT_EQ(planet.get(PlanetRecord::InUse), 1);
  }
  // The message shows the name in mixed case while the record holds KELVAR III.
  EXPECT_TRUE(f_.Shows(kMarkText + " Creating Home Planet Kelvar III in sector 30...\n"));

  const CorpRecord corp = f_.host.Read<CorpRecord>(1);
  EXPECT_EQ(corp.get(CorpRecord::Name), race::kCorpName);
  EXPECT_EQ(corp.get(CorpRecord::CeoName), "Dorav");
  EXPECT_EQ(corp.get(CorpRecord::Password), "secret12");
  // The creation date is the store's own date text, not a clock read by the test.
  EXPECT_EQ(corp.get(CorpRecord::Created), f_.store.DateText());

  // Two CRLF-ended lines, the first the home sector.
  EXPECT_EQ(test::ReadFileBytes(StateFile()), "30\r\n1\r\n");
  const auto journal = f_.host.JournalEntries();
  // Exactly two entries: the installation adds nothing else to the journal.
  ASSERT_EQ(journal.size(), 2u);
  EXPECT_EQ(journal[0].get(JournalRecord::Text),
            "~B~iTHE KALDRIS~b~i have been unleashed in this universe...");
  EXPECT_EQ(journal[1].get(JournalRecord::Text), "~B~iTraders Beware...");
}

TEST_F(Installer, RecordsAreBuiltFromNothingOverWhatTheFreeSlotsHeld) {
  // Slots 1 to 3 of users, ships and planets all hold leftovers, and the race takes exactly those
  // slots.
  for (int n = 1; n <= 3; ++n) {
    f_.host.Write(n, Leftovers<UserRecord>(1405));   // Active
    f_.host.Write(n, Leftovers<ShipRecord>(88));     // Status
    f_.host.Write(n, Leftovers<PlanetRecord>(123));  // InUse
  }
  f_.host.Write(1, Leftovers<CorpRecord>(0));  // an empty Name
  ModuleSettings& s = f_.settings;
  // Distinct values, so each setting can be found at its own offset below.
  s.InitialPlanetFuelOre = 11;
  s.InitialPlanetOrganics = 12;
  s.InitialPlanetEquipment = 13;
  s.InitialPlanetFighters = 14;
  s.InitialPlanetColonists = 15;
  s.InitialCitadelCredits = 16;
  s.InitialPlanetShieldLevel = 17;
  s.InitialPlanetCitadel = 3;
  ASSERT_EQ(Install(), 0) << f_.Transcript();
  const int home = 30;

  const char* names[] = {"Dorav", "Ravesh", "Thalun"};
  const char* planetNames[] = {"KALDRI", "KALDRANE", "KELVAR III"};
  for (int i = 1; i <= 3; ++i) {
    SCOPED_TRACE(i);
    const UserRecord user = f_.host.Read<UserRecord>(i);
    // Alignment and experience are random; they are checked against their ranges and then copied
    // into the image, so only their place is compared exactly.
    const std::int32_t alignment = user.get(UserRecord::Alignment);
    const std::int32_t experience = user.get(UserRecord::Experience);
    EXPECT_TRUE(alignment >= -511 && alignment <= 512) << alignment;
    EXPECT_TRUE(experience >= 512 && experience <= 1535) << experience;
    // Every byte outside the fields written below must be zero, proving no 0xEE leftover survives.
    Image<UserRecord::kSize> expected;
    expected.Str(0, names[i - 1]);
    expected.Str(42, "KALDRI" + std::to_string(i));
    expected.Int16(84, 399);  // Today - 1
    expected.Int16(88, 250);  // HostTurnsPerDay
    expected.Double(1363, 500000.0);
    expected.Int16(1401, home);
    expected.Byte(1404, 1);
    expected.Byte(1405, 1);
    expected.Int16(1408, home);
    expected.Int32(1410, alignment);
    expected.Int32(1414, experience);
    expected.Int16(1418, i);
    expected.Raw(1420, {0x91, 0x00, 0x00, 0x00, 0x50, 0x43});  // 100000.0
    EXPECT_EQ(user.bytes, expected.bytes);

    const PlanetRecord planet = f_.host.Read<PlanetRecord>(i);
    // The planet type is random, 0 to 6, and is copied into the image with the citadel days that
    // depend on it.
    const int type = planet.get(PlanetRecord::Type);
    EXPECT_TRUE(type >= 0 && type <= 6) << type;
    Image<PlanetRecord::kSize> place;
    place.Str(0, planetNames[i - 1]);
    place.Str(42, "THE KALDRI HIGH COUNCIL");
    place.Int16(84, 400);
    place.Int16(86, 400);
    // The colonist setting, 15, lands in three fields at 88, 92 and 96; fuel ore, organics and
    // equipment follow at 100 to 108.
    place.Int32(88, 15);
    place.Int32(92, 15);
    place.Int32(96, 15);
    place.Int32(100, 11);
    place.Int32(104, 12);
    place.Int32(108, 13);
    place.Byte(113, 100);
    place.Byte(115, type);
    place.Int32(116, 14);
    place.Byte(120, 3);
    place.Int16(121, home);
    place.Byte(123, 1);
    // Worked out by the same table function the installer uses, for this planet's type and level
    // 3.
    place.Int16(124, CitadelConstructionDays(type, 3));
    place.Int16(126, CorpOwnerCode(1));
    place.Int16(128, 17);
    // InitialCitadelCredits 16 is stored as a double.
    place.Double(130, 16.0);
    place.Int16(138, 50);
    place.Byte(140, 1);
    EXPECT_EQ(planet.bytes, place.bytes);
  }

  // The corporation slot, name byte 0 but every other byte 0xEE, must likewise hold only these
  // fields.
  Image<CorpRecord::kSize> corp;
  corp.Str(0, "THE KALDRI HIGH COUNCIL");
  corp.Str(42, "Dorav");
  corp.Str(84, f_.store.DateText());
  corp.Str(93, "71849105");
  EXPECT_EQ(f_.host.Read<CorpRecord>(1).bytes, corp.bytes);

  // The ships are the ones a universe without leftovers gets (the registration time aside).
  test::InstallFixture clean(test::HostOfSectors(40));
  NameTitus(clean);
  // Same settings, and both fixtures seed Random with kFixedSeed, so the two runs' ships can be
  // compared.
  clean.settings = f_.settings;
  clean.Open();
  InstallContext context = clean.Context();
  kald::Install(context, (clean.module / "KALDRIS.DAT").string());
  for (int i = 1; i <= 3; ++i) {
    ShipRecord ship = f_.host.Read<ShipRecord>(i);
    ShipRecord cleanShip = clean.host.Read<ShipRecord>(i);
    // The registration field and bytes 47 up to 77 are cleared on both sides, leaving them out of
    // the comparison.
    ship.set(ShipRecord::Registered, "");
    cleanShip.set(ShipRecord::Registered, "");
    std::fill(ship.bytes.begin() + 47, ship.bytes.begin() + 77, 0);
    std::fill(cleanShip.bytes.begin() + 47, cleanShip.bytes.begin() + 77, 0);
    EXPECT_EQ(ship.bytes, cleanShip.bytes) << i;
  }
}

TEST_F(Installer, FixedWordsGreenNamesAndNumbersLightGreen) {
  GameConfig config = f_.host.Config();
  // Two members, below the three players, so the Updating Configuration line is written and can be
  // checked.
  config.set(GameConfig::MaxCorpMembers, 2);
  f_.host.WriteConfig(config);
  // Attached before Install, so every line of the run reaches COLOURS.LOG with its colour
  // sequences and CRLF line ends.
  test::ColourCapture colours(f_.console, f_.module / "COLOURS.LOG");
  ASSERT_EQ(Install(), 0) << f_.Transcript();
  const std::string m = kMarkText;
  const std::string g = Green();
  const std::string lg = LightGreen();
  // Fixed words are green, names and numbers light green with a switch back to green after each;
  // the home-sector search shows Not Found in light red for one warp and Found One! in light green
  // for two, and the User line ends still in light green.
  for (const std::string& line : {
           g + m + " Checking for sufficient empty records...\r\n",
           g + "  " + m + " Sufficient empty records found, beginning installation...\r\n",
           g + m + " Calculating Nebulae Sizes...\r\n",
           g + "  " + m + " " + lg + "Titus" + g + " is comprised of " + lg + "6" + g +
               " sectors...\r\n",
           g + m + " Sorting Nebulaes...\r\n",
           g + m + " Searching for a Nebulae...\r\n",
           g + "  " + m + " Scanning " + lg + "Titus" + g + " for existing planets...\r\n",
           g + "    " + m + " " + lg + "Titus" + g + " passed!\r\n",
           g + m + " " + lg + "Titus" + g + " will become the Morhavel Nebulae with " + lg + " 6" +
               g + " sectors...\r\n",
           g + " " + m + " Scanning for a home sector with only " + lg + "1" + g + " warp(s)...  " +
               LightRed() + "Not Found...\r\n",
           g + " " + m + " Scanning for a home sector with only " + lg + "2" + g + " warp(s)...  " +
               lg + "Found One!\r\n",
           g + m + " Making " + lg + "30" + g + " the Home Sector...\r\n",
           g + m + " Creating the rest of Morhavel Nebulae...\r\n",
           g + "  " + m + " Converting sector " + lg + "31" + g + " in " + lg + "Titus" + g +
               " to Morhavel Nebulae...\r\n",
           g + m + " Creating THE KALDRI HIGH COUNCIL Corporation...\r\n",
           g + "  " + m + " Updating Configuration - Allowing " + lg + "3" + g +
               " members on each corporation...\r\n",
           g + m + " Creating User " + lg + "Dorav\r\n",
           g + "  " + m + " Creating " + lg + "Dorav" + g + "'s Current Ship, " + lg +
               "Velkaran-1" + g + "...\r\n",
           g + m + " Creating Home Planet " + lg + "Kelvar III" + g + " in sector " + lg + "30" +
               g + "...\r\n",
           g + m + " Setting up default Morhavel Nebulae defenses...\r\n",
           g + m + " Setting up default Home Sector Defenses...\r\n",
           g + m + " Beefing Up Defenses in Warps leading into Home Sector...\r\n",
       })
    EXPECT_TRUE(colours.Holds(line)) << StripAnsi(line);
}

TEST_F(Installer, ShortageLineRedWithItsNumbersLightRed) {
  // The first RoomCheck case again: 4 ships free of 6 needed.
  LeaveFree(5, 4, 3, 1);
  f_.settings.AllowAllToPlay = 2;
  test::ColourCapture colours(f_.console, f_.module / "COLOURS.LOG");
  ASSERT_EQ(Install(), 99);
  // The numbers keep their leading space inside the light red, and the text switches back to red
  // after each.
  EXPECT_TRUE(colours.Holds(Red() + "Insufficient Empty Ship Records: " + LightRed() + " 4" +
                            Red() + " available, " + LightRed() + " 6" + Red() +
                            " required.\r\n\r\n" + Green() + "SORRY- CANNOT INSTALL!\r\n\r\n" +
                            Green() + "THE KALDRIS could not be installed"))
      << StripAnsi(colours.Text());
}

TEST_F(Installer, NeighboursOfTheHomeSectorAreBeefedUp) {
  // 2001 territorial fighters per nebula sector; the armids and limpets go to the home sector's
  // neighbours.
  f_.settings.InitialTerritorialFighters = 2001;
  f_.settings.InitialHomeSectorArmids = 7;
  f_.settings.InitialHomeSectorLimpets = 8;
  const std::int16_t owner = CorpOwnerCode(1);
  f_.host.SetFighters(29, 100, owner, 2);  // outside the nebula
  f_.host.SetFighters(31, 100, owner, 2);  // inside it
  ASSERT_EQ(Install(), 0);
  const SectorRecord outside = f_.host.Read<SectorRecord>(29);
  // 29 is warped to from home: its 100 fighters become 1100 and its mode 2 becomes 0.
  EXPECT_EQ(outside.get(SectorRecord::Fighters), 1100);
  EXPECT_EQ(outside.get(SectorRecord::FighterOwner), owner);
  EXPECT_EQ(outside.get(SectorRecord::FighterMode), 0);
  EXPECT_EQ(outside.get(SectorRecord::Armids), 7);
  EXPECT_EQ(outside.get(SectorRecord::Limpets), 8);
  EXPECT_EQ(outside.get(SectorRecord::MineOwner), owner);
  // 31 is both a nebula sector and a neighbour: it ends 1000 above the 2001 that 35, a nebula
  // sector off the home's warps, gets.
  EXPECT_EQ(f_.host.Read<SectorRecord>(31).get(SectorRecord::Fighters), 3001);
  EXPECT_EQ(f_.host.Read<SectorRecord>(35).get(SectorRecord::Fighters), 2001);
  // The home sector holds 100000; 28 is neither in the nebula nor next to home and stays empty.
  EXPECT_EQ(f_.host.Read<SectorRecord>(30).get(SectorRecord::Fighters), 100000);
  EXPECT_EQ(f_.host.Read<SectorRecord>(28).get(SectorRecord::Fighters), 0);
}

TEST_F(Installer, FightersOfAWildNeighbourStopAtTheFieldsLimit) {
  // Just below the int32 maximum, so adding 1000 would overflow.
  f_.host.SetFighters(29, 2147483600, 1);
  f_.host.SetWarps(30, {29, 4000});  // still the lowest with two warps
  ASSERT_EQ(Install(), 0);
  // Held at 2147483647, the int32 maximum, instead of wrapping.
  EXPECT_EQ(f_.host.Read<SectorRecord>(29).get(SectorRecord::Fighters), 2147483647);
  // 4000 lies beyond the 40 sectors, so that warp is skipped with a message rather than read.
  EXPECT_TRUE(
      f_.Shows("  " + kMarkText + " Warp to sector 4000 lies outside the universe, skipped...\n"));
}

TEST_F(Installer, PlanetSettingsOutsideTheirFieldsAreMetSoundly) {
  // 70000 does not fit a 16-bit field, and level 0 is outside the citadel table.
  f_.settings.InitialPlanetShieldLevel = 70000;
  f_.settings.InitialPlanetCitadel = 0;
  ASSERT_EQ(Install(), 0);
  const PlanetRecord planet = f_.host.Read<PlanetRecord>(1);
  // Stored as 65535, the 16-bit maximum.
  EXPECT_EQ(planet.get(PlanetRecord::ShieldLevel), 65535);
  // Level 0 gives 0 days, as the table test below shows.
  EXPECT_EQ(planet.get(PlanetRecord::CitadelDays), 0);
}

TEST(CitadelDays, TableLevelsOneToSixOnlyAndNothingOutsideTheTable) {
  // The table covers planet types 0 to 6 and levels 1 to 6: type 0 level 1 takes 4 days, type 5
  // level 6 takes 18, type 6 level 3 takes 5.
  EXPECT_EQ(CitadelConstructionDays(0, 1), 4);
  EXPECT_EQ(CitadelConstructionDays(5, 6), 18);
  EXPECT_EQ(CitadelConstructionDays(6, 3), 5);
  // Level 0, levels above 6 and types above 6 all give 0 rather than a table entry.
  for (auto [type, level] : {std::pair{0, 0}, {3, 7}, {3, 9}, {7, 2}, {255, 1}})
    EXPECT_EQ(CitadelConstructionDays(type, level), 0) << type << " " << level;
}

TEST_F(Installer, PlayerCountOutsideTheTablesIsBroughtWithinThem) {
  // AllowAllToPlay 0 is raised to 1 player and 9 lowered to 6, each with a message naming both
  // numbers.
  for (auto [setting, players] : {std::pair{0, 1}, {9, 6}}) {
    test::InstallFixture f(test::HostOfSectors(40));
    NameTitus(f);
    f.settings.AllowAllToPlay = static_cast<std::uint8_t>(setting);
    f.Open();
    InstallContext context = f.Context();
    kald::Install(context, (f.module / "KALDRIS.DAT").string());
    // After the run RacePlayerCount gives the in-range count.
    EXPECT_EQ(RacePlayerCount(f.settings), players);
    EXPECT_TRUE(f.Shows("AllowAllToPlay is " + std::to_string(setting) +
                        ", outside 1 to 6; installing " + std::to_string(players) + " players"));
    // The last race user is slot `players` and the next slot stays empty: for 9, users 1 to 6
    // exist and slot 7 is empty.
    EXPECT_EQ(f.host.Read<UserRecord>(players).get(UserRecord::LoginName),
              "KALDRI" + std::to_string(players));
    EXPECT_EQ(f.host.Read<UserRecord>(players + 1).get(UserRecord::LoginName), "");
  }
}

}  // namespace
}  // namespace kald
