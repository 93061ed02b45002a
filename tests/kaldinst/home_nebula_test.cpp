// Choosing the race's nebula and home sector, and converting the nebula.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/race_identity.h"
#include "console/colours.h"
#include "hoststore/nebula_names.h"
#include "kaldinst/home_nebula.h"
#include "kaldinst/install_fixture.h"
#include "runtime/fatal_exit.h"

namespace kald {
namespace {

using test::kMarkText;

// Uses a 40-sector host. Name labels a sector range as one nebula, and Choose opens the
// installation with the given lanes and returns the home sector chosen.
class HomeNebula : public testing::Test {
 protected:
  HomeNebula() : f_(test::HostOfSectors(40)) {}

  void Name(int first, int last, std::string_view nebula) { f_.NameNebula(first, last, nebula); }
  int Choose(const std::vector<int>& lanes = {}) {
    f_.Open(lanes);
    InstallContext context = f_.Context();
    return ChooseHomeNebulaAndSector(context);
  }
  // The program's end with its exit code, and the sector file as it was.
  void ExpectCannotInstall(const std::string& line) {
    // The sector file is read first so the check after the failed search can show that nothing was
    // written.
    const std::string sectorsBefore = test::ReadFileBytes(f_.host.File(HostFile::Sector));
    try {
      Choose();
      ADD_FAILURE() << "the search ended with a home sector";
    } catch (const FatalExit& fatal) {
      EXPECT_EQ(fatal.code, 1);
    }
    EXPECT_TRUE(f_.Shows("CANNOT INSTALL!\n\n")) << f_.Transcript();
    EXPECT_TRUE(f_.Shows(line)) << f_.Transcript();
    EXPECT_EQ(test::ReadFileBytes(f_.host.File(HostFile::Sector)), sectorsBefore);
    EXPECT_EQ(f_.UninstallText(), "");
  }

  test::InstallFixture f_;
};

// Sorts by size ascending and keeps the table order for equal sizes: A stays before C and B before
// E, giving DBEAC.
TEST(NebulaSort, AscendingAndEqualSizesKeepTheirTableOrder) {
  std::vector<NebulaSize> nebulae = {{"A", 5}, {"B", 3}, {"C", 5}, {"D", 0}, {"E", 3}};
  SortNebulaeBySize(nebulae);
  std::string order;
  for (const NebulaSize& n : nebulae)
    order += n.name;
  EXPECT_EQ(order, "DBEAC");
}

// Both nebulae have 12 sectors. The later table entry, Cymbeline, is scanned first and passes, so
// Ahmat Gragn is only listed by size, never scanned, and home is Cymbeline's sector 23.
TEST_F(HomeNebula, OfTwoEqualNebulaeTheLaterTableEntryIsTriedFirstAndChosen) {
  Name(11, 22, kNebulaNames[2]);   // entry 3, Ahmat Gragn
  Name(23, 34, kNebulaNames[19]);  // entry 20, Cymbeline
  EXPECT_EQ(Choose(), 23);
  EXPECT_TRUE(f_.Shows("  " + kMarkText + " Ahmat Gragn is comprised of 12 sectors...\n"));
  EXPECT_TRUE(f_.Shows("  " + kMarkText + " Scanning Cymbeline for existing planets...\n    " +
                       kMarkText + " Cymbeline passed!\n" + kMarkText +
                       " Cymbeline will become the Morhavel Nebulae with 12 sectors...\n\n"))
      << f_.Transcript();
  EXPECT_FALSE(f_.Shows("Scanning Ahmat Gragn"));
}

// One case: a change made to the host, the lanes passed to Open, and the home sector expected.
struct Disqualifier {
  const char* what;
  void (*apply)(test::HostFixture& host);
  std::vector<int> lanes;
  int home;  // Vesta (11..25) disqualified: Titus (30..35) gives 30
};

class NebulaTests : public HomeNebula, public testing::WithParamInterface<Disqualifier> {};

// Vesta has 15 sectors and Titus 6. The larger one, Vesta, is tried first, so home is 11 when
// Vesta passes and Titus's 30 when it is disqualified.
TEST_P(NebulaTests, TheLargerNebulaFailsOnlyForAPlanetInUseFedSpaceOrALane) {
  Name(11, 25, "Vesta");
  Name(30, 35, "Titus");
  GetParam().apply(f_.host);
  EXPECT_EQ(Choose(GetParam().lanes), GetParam().home) << GetParam().what;
  if (GetParam().home == 30) {
    EXPECT_TRUE(f_.Shows("    " + kMarkText +
                         " Vesta failed because it either contains existing planets,\n"
                         "is located in FedSpace or in a Major Space Lane...\n"));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NebulaTests,
    testing::Values(Disqualifier{"a planet in use",
                                 [](test::HostFixture& h) { h.PutPlanet(4, "Terra", 1, 17); },
                                 {},
                                 30},
                    Disqualifier{"a planet record not in use",
                                 [](test::HostFixture& h) {
                                   // A planet record in sector 17 with InUse cleared does not
                                   // count, so Vesta stays eligible and home is 11.
                                   PlanetRecord p = test::MakePlanet("Gone", 1, 17);
                                   p.set(PlanetRecord::InUse, 0);
                                   h.Write(4, p);
                                 },
                                 {},
                                 11},
                    Disqualifier{"FedSpace sector 1 to 10",
                                 [](test::HostFixture& h) { h.SetNebula(9, "Vesta"); },
                                 {},
                                 30},
                    Disqualifier{"a special sector",
                                 [](test::HostFixture& h) {
                                   // Special sector 2 set to 20, a sector inside Vesta,
                                   // disqualifies Vesta.
                                   GameConfig c = h.Config();
                                   c.set(GameConfig::SpecialSector2, 20);
                                   h.WriteConfig(c);
                                 },
                                 {},
                                 30},
                    Disqualifier{"a lane sector", [](test::HostFixture&) {}, {3, 24}, 30},
                    Disqualifier{"nothing", [](test::HostFixture&) {}, {3, 28}, 11}));

// Linking each sector 30..35 to a sector from 11 to 16 gives each three warps. The search tries 1
// and 2 warps without a match, then finds 30 at 3.
TEST_F(HomeNebula, WarpCountLinesUpToTheFewestWarpsOfTheNebula) {
  Name(30, 35, "Titus");
  for (int s = 30; s <= 35; ++s)
    f_.host.Link(s, s - 19);  // three warps each
  EXPECT_EQ(Choose(), 30);
  const std::string lines =
      " " + kMarkText + " Scanning for a home sector with only 1 warp(s)...  Not Found...\n " +
      kMarkText + " Scanning for a home sector with only 2 warp(s)...  Not Found...\n " +
      kMarkText + " Scanning for a home sector with only 3 warp(s)...  Found One!\n" + kMarkText +
      " Making 30 the Home Sector...\n\n";
  EXPECT_TRUE(f_.Shows(lines)) << f_.Transcript();
}

TEST_F(HomeNebula, HomeSectorFirstInTheUninstallFileAndOnlyTheNebulaConverted) {
  Name(30, 35, "Titus");
  // Leaving 32 with warps to 31 only makes it the single one-warp sector, so it is chosen on the
  // first count. Sector 36, outside Titus, loses its nebula name and must not be touched.
  f_.host.SetWarps(32, {31});  // the only sector with one warp
  f_.host.SetNebula(36, "");
  const SectorRecord before31 = f_.host.Read<SectorRecord>(31);
  const SectorRecord before36 = f_.host.Read<SectorRecord>(36);

  EXPECT_EQ(Choose(), 32);
  // The home sector comes first and the rest follow in order, each number padded to four
  // characters, followed by its old nebula name and CR LF.
  EXPECT_EQ(f_.UninstallText(),
            "  32Titus\r\n  30Titus\r\n  31Titus\r\n  33Titus\r\n  34Titus\r\n  35Titus\r\n");
  const SectorRecord home = f_.host.Read<SectorRecord>(32);
  EXPECT_EQ(home.get(SectorRecord::Nebula), race::kHomeNebula);
  EXPECT_EQ(home.get(SectorRecord::Beacon), race::kHomeBeacon);
  SectorRecord after31 = f_.host.Read<SectorRecord>(31);
  EXPECT_EQ(after31.get(SectorRecord::Nebula), race::kHomeNebula);
  EXPECT_EQ(after31.get(SectorRecord::Beacon), race::kSpaceBeacon);
  // Only the two names change: warps, port and defences stay as they were.
  after31.set(SectorRecord::Nebula, "Titus");
  after31.set(SectorRecord::Beacon, "");
  EXPECT_TRUE(
      std::equal(after31.bytes.begin() + 84, after31.bytes.end(), before31.bytes.begin() + 84));
  EXPECT_EQ(f_.host.Read<SectorRecord>(36), before36);
  EXPECT_TRUE(
      f_.Shows("  " + kMarkText + " Converting sector 35 in Titus to Morhavel Nebulae...\n\n\n"));
}

// Planets in sector 12, inside Vesta, and sector 33, inside Titus, disqualify both named nebulae;
// the colour log is captured to check the colours as well.
TEST_F(HomeNebula, NoQualifyingNebulaEndsTheProgramWithNothingWritten) {
  Name(11, 15, "Vesta");
  Name(30, 35, "Titus");
  f_.host.PutPlanet(1, "Terra", 1, 12);
  f_.host.PutPlanet(2, "Mars", 1, 33);
  test::ColourCapture colours(f_.console, f_.module / "COLOURS.LOG");
  ExpectCannotInstall(
      "There are no nebulaes available to convert to the Morhavel Nebulae, because\n"
      "they all either contain existing planets, or the ones that do not are in\n"
      "FedSpace or a Major Space Lane.  Either move a players existing home sector\n"
      "elsewhere or do a BIGBANG...\n\n");
  // The last entry tried (entry 1 of the sorted table) shows no failure lines.
  EXPECT_TRUE(f_.Shows("  " + kMarkText + " Scanning Actacon for existing planets...\nCANNOT"));
  // The colour log has CR LF line ends, and the nebula name is in light red inside a red line.
  EXPECT_TRUE(colours.Holds(Red() + "    " + kMarkText + " " + LightRed() + "Titus" + Red() +
                            " failed because it either contains existing planets,\r\n" + Red() +
                            "is located in FedSpace or in a Major Space Lane...\r\n"));
  EXPECT_TRUE(colours.Holds(LightRed() + "CANNOT INSTALL!\r\n\r\n" + Red() +
                            "There are no nebulaes available to convert to the Morhavel Nebulae, "
                            "because\r\n" +
                            Red() + "they all either"))
      << StripAnsi(colours.Text());
}

// All three Titus sectors have no warps. The search goes on past 6 warps without a match and then
// ends with CANNOT INSTALL and the named line rather than looping.
TEST_F(HomeNebula, ANebulaWithoutWarpsEndsTheSearchInsteadOfLooping) {
  Name(30, 32, "Titus");
  for (int s = 30; s <= 32; ++s)
    f_.host.SetWarps(s, {});
  ExpectCannotInstall("No sector of Titus has a warp");
  EXPECT_TRUE(f_.Shows("with only 6 warp(s)...  Not Found...\n"));
}

}  // namespace
}  // namespace kald
