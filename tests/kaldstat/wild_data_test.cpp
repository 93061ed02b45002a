// Wild host values, missing and short files, and wrong command lines: a clear message or a safe
// default, never a crash.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "hoststore/records.h"
#include "stat_fixture.h"

namespace kald {
namespace {

using nlohmann::json;

// One damaged universe: a change applied to a fresh StatUniverse, the expected exit code, text
// expected in the output, and extra JSON checks that do nothing by default.
struct WildCase {
  std::string name;
  std::function<void(test::StatUniverse&)> change;
  int code;
  std::string said;  // in standard error (exit code 1) or among the notes (0)
  std::function<void(const json&)> check = [](const json&) {};
};

// gtest finds this overload by argument lookup and prints a failing case by its name instead of
// dumping its bytes.
void PrintTo(const WildCase& c, std::ostream* out) {
  *out << c.name;
}

// The host configuration is read, changed and written back whole, so only the fields the lambda
// sets differ.
void SetConfig(test::StatUniverse& u, const std::function<void(GameConfig&)>& change) {
  GameConfig config = u.host.Config();
  change(config);
  u.host.WriteConfig(config);
}

std::vector<WildCase> WildCases() {
  return {
      {"HomeSectorOutsideTheUniverse",
       [](test::StatUniverse& u) {
         // The first CRLF line of KALDRIS.DAT is the home sector and the second is the
         // corporation. Sector 9999 is outside a 30-sector universe, yet race space is still built
         // from the sector records.
         test::WriteFileBytes(u.Module("KALDRIS.DAT"), "9999\r\n1\r\n");
       },
       0, "home sector 9999 of KALDRIS.DAT is not a sector",
       [](const json& s) {
         EXPECT_EQ(s["home"]["inUniverse"], false);
         EXPECT_EQ(s["raceSpace"]["sectorCount"], 1) << "still read from the sectors";
       }},
      {"CorporationOutsideTheFile",
       [](test::StatUniverse& u) { test::WriteFileBytes(u.Module("KALDRIS.DAT"), "20\r\n-7\r\n"); },
       0, "corporation -7 of KALDRIS.DAT is not a corporation record",
       [](const json& s) { EXPECT_EQ(s["corporation"]["name"], ""); }},
      {"KaldrisDatNotNumbers",
       [](test::StatUniverse& u) { test::WriteFileBytes(u.Module("KALDRIS.DAT"), "home\r\n"); }, 0,
       "home sector 0 of KALDRIS.DAT"},
      {"NegativeCounts",
       [](test::StatUniverse& u) {
         // Negative counts act as zero: no players, no planets and no sectors. The note's range "1
         // to 0" shows an empty span.
         SetConfig(u, [](GameConfig& c) {
           c.set(GameConfig::MaxPlanets, -5);
           c.set(GameConfig::MaxUsers, -1);
           c.set(GameConfig::MaxSectors, -30);
         });
       },
       0, "not a sector of this universe (1 to 0)",
       [](const json& s) {
         EXPECT_EQ(s["players"].size(), 0u);
         EXPECT_EQ(s["planets"].size(), 0u);
         EXPECT_EQ(s["raceSpace"]["sectorCount"], 0);
       }},
      {"MoreSectorsThanTheModuleHandles",
       [](test::StatUniverse& u) {
         // The note weighs the 30 records the file holds against the 5000 the program caps at, not
         // against the configured 32000.
         SetConfig(u, [](GameConfig& c) { c.set(GameConfig::MaxSectors, 32000); });
       },
       0, "TWSECT.DAT holds 30 of 5000 sector records"},
      {"TruncatedSectorFile",
       [](test::StatUniverse& u) {
         // This leaves 10 whole records plus 50 stray bytes, and the note counts 9 sector records.
         // Home sector 20 then falls outside the readable sectors.
         u.host.Resize(HostFile::Sector, 10 * SectorRecord::kSize + 50);
       },
       0, "TWSECT.DAT holds 9 of 30 sector records",
       [](const json& s) { EXPECT_EQ(s["home"]["inUniverse"], false); }},
      {"WildShipAndPlayDay",
       [](test::StatUniverse& u) {
         // Out-of-range values pass through or are clamped. Ship 30000 gives a null class, and
         // PlayDay 32767 gives a delay of 32767 - 400 = 32367. Turns of -4 are kept as they are,
         // while citadel days of -3 floor to 0.
         UserRecord user = u.host.Read<UserRecord>(1);
         user.set(UserRecord::Ship, 30000);
         user.set(UserRecord::PlayDay, 32767);
         user.set(UserRecord::Turns, -4);
         u.host.Write(1, user);
         PlanetRecord planet = test::MakePlanet("Odd", CorpOwnerCode(1), 20, 250, 99);
         planet.set(PlanetRecord::CitadelDays, -3);
         planet.set(PlanetRecord::Fighters, -100);
         u.host.Write(1, planet);
       },
       0, "",
       [](const json& s) {
         EXPECT_EQ(s["players"][0]["shipClass"], nullptr);
         EXPECT_EQ(s["players"][0]["deathDelayDays"], 32767 - 400);
         EXPECT_EQ(s["players"][0]["turns"], -4);
         EXPECT_EQ(s["planets"][0]["type"], 250);
         EXPECT_EQ(s["planets"][0]["citadelDays"], 0);
       }},
      {"NoJournalFile",
       [](test::StatUniverse& u) { std::filesystem::remove(u.host.File(HostFile::Journal)); }, 0,
       "", [](const json& s) { EXPECT_EQ(s["events"]["entries"].size(), 0u); }},
      {"NoNavigationFilesNorLog", [](test::StatUniverse&) {}, 0, "",
       [](const json& s) {
         // A fresh StatUniverse writes no navigation files and no log, so the space lanes are
         // unknown and maxHops and lastRun come out null.
         EXPECT_EQ(s["spaceLanes"]["known"], false);
         EXPECT_EQ(s["spaceLanes"]["maxHops"], nullptr);
         EXPECT_EQ(s["lastRun"], nullptr);
       }},
      {"TruncatedConfiguration",
       [](test::StatUniverse& u) { u.host.Resize(HostFile::Config, 100); }, 1,
       "**ERROR** [100] - Disk read error.\nThis error occurred: Reading "},
      {"MissingUserFile",
       [](test::StatUniverse& u) { std::filesystem::remove(u.host.File(HostFile::User)); }, 1,
       "**ERROR** [2] - File not found.\nThis error occurred: OPENING "},
      {"SectorFileIsAFolder",
       [](test::StatUniverse& u) {
         // A folder where TWSECT.DAT should be must end with exit code 1 and an error that names
         // the file.
         std::filesystem::remove(u.host.File(HostFile::Sector));
         std::filesystem::create_directory(u.host.File(HostFile::Sector));
       },
       1, "TWSECT.DAT"},
      {"MissingKaldrisDat",
       [](test::StatUniverse& u) { std::filesystem::remove(u.Module("KALDRIS.DAT")); }, 1,
       "Unable to open KALDRIS.DAT.  Unable to continue..."},
      {"NoSettingsSoNoHost",
       [](test::StatUniverse& u) { std::filesystem::remove(u.Module("KALDRIS.INI")); }, 1,
       "This error occurred: Opening /TWCFIG.DAT"},
  };
}

class KaldstatWildData : public testing::TestWithParam<WildCase> {};

TEST_P(KaldstatWildData, ClearMessageOrSafeDefault) {
  const WildCase& c = GetParam();
  // Each case starts from its own fresh universe, so one change never leaks into another case.
  test::StatUniverse universe;
  c.change(universe);
  const test::Finished run = universe.Run({"--json"});
  ASSERT_EQ(run.code, c.code) << run.out << run.err;
  // On failure stdout must stay empty, with no partial JSON, and the message must appear on
  // standard error.
  if (c.code != 0) {
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
    return;
  }
  const json status = json::parse(run.out);
  // An empty `said` skips the note check; it does not require the notes to be empty.
  if (!c.said.empty()) {
    EXPECT_NE(status["notes"].dump().find(c.said), std::string::npos) << status["notes"];
  }
  c.check(status);
  // The other outputs cope with the same data.
  test::TempDir out;
  const test::Finished files =
      universe.Run({"--bulletin", (out / "b.ans").string(), "--map", (out / "m.svg").string(),
                    "--html", (out / "web").string()});
  EXPECT_EQ(files.code, 0) << files.err;
  EXPECT_TRUE(std::filesystem::exists(out / "web" / "index.html"));
}

INSTANTIATE_TEST_SUITE_P(Cases, KaldstatWildData, testing::ValuesIn(WildCases()),
                         [](const testing::TestParamInfo<WildCase>& info) {
                           // Case names become test names, so each one must be unique and a valid
                           // identifier.
                           return info.param.name;
                         });

TEST(KaldstatCommandLine, WrongSwitchesEndWith64AndReadNothing) {
  test::StatUniverse universe;
  // Days are accepted only from 1 to 366. A missing or empty value, a value on a switch that takes
  // none, a slash switch and a bare word are all refused.
  for (const std::vector<std::string>& arguments :
       std::vector<std::vector<std::string>>{{"--days", "0"},
                                             {"--days", "367"},
                                             {"--days=x"},
                                             {"--days"},
                                             {"--wait", "-1"},
                                             {"--bulletin"},
                                             {"--html="},
                                             {"--json=1"},
                                             {"/JSON"},
                                             {"status"}}) {
    const test::Finished run = universe.Run(arguments);
    EXPECT_EQ(run.code, 64) << arguments[0];
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("kaldstat --help"), std::string::npos) << run.err;
  }
  // Bad switches are refused before the module folder is touched, so no lock file appears.
  EXPECT_FALSE(std::filesystem::exists(universe.Module("KALDRIS.LCK")));
}

TEST(KaldstatCommandLine, AnOutputThatCannotBeWrittenEndsWith3) {
  test::StatUniverse universe;
  // A folder already stands where the bulletin file should be written.
  std::filesystem::create_directory(universe.Module("taken.ans"));
  const test::Finished run =
      universe.Run({"--bulletin", "taken.ans", "--bulletin-ascii", "missing/dir/b.asc"});
  // The first failed output does not stop the second one from being tried: both are reported, and
  // the exit code is 3.
  EXPECT_EQ(run.code, 3);
  EXPECT_NE(run.err.find("unable to write taken.ans"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("unable to write missing/dir/b.asc"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace kald
