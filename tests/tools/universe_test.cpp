/*
 * Tests the universe generator and the record dump helpers. Generated universes of 20 to 5000
 * sectors with fixed seeds are checked for warp validity, at least one one-way warp, and
 * reachability from sector 1 in both directions. They are also checked for enough nebulae free of
 * planets, of sectors 1..10 and of FedSpace, and for free user, ship, planet and corporation
 * records. Two runs with the same seed must write identical files. The dump tests check host file
 * recognition by name and field formatting.
 */
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <set>

#include "hoststore/host_store.h"
#include "hoststore/nebula_names.h"
#include "record_dump.h"
#include "support/host_fixture.h"
#include "universe.h"

namespace kald::tools {
namespace {

// Builds an adjacency list from each sector's warps, then runs a breadth-first search from `from`.
// With reverse set, the edges are flipped, so the result marks the sectors that can reach `from`.
std::vector<bool> Reachable(const Universe& u, int from, bool reverse) {
  std::vector<std::vector<int>> next(u.sectors.size());
  for (std::size_t s = 1; s < u.sectors.size(); ++s) {
    // Stops at the first empty slot, so warps after a gap are ignored; the test below requires
    // warps to sit at the front.
    for (int k = 1; k <= 6 && u.sectors[s].Warp(k) != 0; ++k) {
      auto w = static_cast<std::size_t>(u.sectors[s].Warp(k));
      if (reverse) {
        next[w].push_back(static_cast<int>(s));
      } else {
        next[s].push_back(static_cast<int>(w));
      }
    }
  }
  std::vector<bool> seen(u.sectors.size(), false);
  std::deque<int> queue{from};
  seen[static_cast<std::size_t>(from)] = true;
  while (!queue.empty()) {
    int s = queue.front();
    queue.pop_front();
    for (int w : next[static_cast<std::size_t>(s)]) {
      if (!seen[static_cast<std::size_t>(w)]) {
        seen[static_cast<std::size_t>(w)] = true;
        queue.push_back(w);
      }
    }
  }
  return seen;
}

// The parameter is a pair of sector count and seed.
class Generated : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(Generated, IsAValidStronglyConnectedUniverse) {
  auto [sectors, seed] = GetParam();
  Universe u = GenerateUniverse({sectors, static_cast<std::uint64_t>(seed)});
  // Index 0 is not a sector, so the vector holds sectors + 1 entries.
  ASSERT_EQ(u.sectors.size(), static_cast<std::size_t>(sectors) + 1);
  EXPECT_EQ(u.config.get(GameConfig::MaxSectors), sectors);

  bool oneWay = false;
  for (int s = 1; s <= sectors; ++s) {
    const SectorRecord& sector = u.sectors[static_cast<std::size_t>(s)];
    int count = WarpCount(sector);
    EXPECT_GE(count, 1) << s;
    for (int k = 1; k <= count; ++k) {  // warps at the front, in range, never to itself
      int w = sector.Warp(k);
      EXPECT_TRUE(w >= 1 && w <= sectors && w != s) << s;
      if (w < 1 || w > sectors) continue;
      const SectorRecord& back = u.sectors[static_cast<std::size_t>(w)];
      bool returns = false;
      // Looks through all six slots of the target sector for a warp back to s.
      for (int j = 1; j <= 6; ++j)
        returns = returns || back.Warp(j) == s;
      oneWay = oneWay || !returns;
    }
  }
  // At least one warp somewhere must lack a warp back.
  EXPECT_TRUE(oneWay);
  for (bool reverse : {false, true}) {
    auto seen = Reachable(u, 1, reverse);
    // Reaching every sector forwards and backwards from sector 1 means the graph is strongly
    // connected; seen[0] is left out of the count.
    EXPECT_EQ(std::count(seen.begin() + 1, seen.end(), true), sectors);
  }
}

TEST_P(Generated, LeavesRoomAndPlanetFreeNebulaeForTheRace) {
  auto [sectors, seed] = GetParam();
  Universe u = GenerateUniverse({sectors, static_cast<std::uint64_t>(seed)});
  std::map<std::string, int> nebulaSizes;
  std::set<std::string> spoiled;  // nebulae with a planet or a FedSpace sector
  std::set<int> fedSpace = {u.config.get(GameConfig::SpecialSector1),
                            u.config.get(GameConfig::SpecialSector2),
                            u.config.get(GameConfig::SpecialSector3)};
  for (int s = 1; s <= sectors; ++s) {
    std::string name = u.sectors[static_cast<std::size_t>(s)].get(SectorRecord::Nebula);
    if (name.empty()) continue;
    EXPECT_NE(std::find(kNebulaNames.begin(), kNebulaNames.end(), name), kNebulaNames.end());
    ++nebulaSizes[name];
    // A nebula that touches sectors 1..10 or a FedSpace sector is spoiled.
    if (s <= 10 || fedSpace.count(s)) spoiled.insert(name);
  }
  for (const PlanetRecord& planet : u.planets) {
    if (!PlanetInUse(planet)) continue;
    int s = planet.get(PlanetRecord::Sector);
    std::string name = u.sectors[static_cast<std::size_t>(s)].get(SectorRecord::Nebula);
    // A nebula that holds a planet in use is spoiled as well.
    if (!name.empty()) spoiled.insert(name);
  }
  // A universe of a few dozen sectors may have no room off the lanes.
  if (sectors >= 100) EXPECT_GE(nebulaSizes.size() - spoiled.size(), 2u);

  // Counts the records that are not in use, skipping record 0.
  auto freeCount = [](const auto& records, auto inUse) {
    return std::count_if(records.begin() + 1, records.end(),
                         [&](const auto& r) { return !inUse(r); });
  };
  EXPECT_GE(freeCount(u.users, UserInUse), 6);
  EXPECT_GE(freeCount(u.ships, ShipInUse), 6);
  EXPECT_GE(freeCount(u.planets, PlanetInUse), 20);
  EXPECT_GE(freeCount(u.corps, CorpInUse), 40);
  EXPECT_EQ(u.messages.at(3).get(MessageRecord::ToUser), 0);
}

// 20 and 5000 are the smallest and largest sizes kaldgen accepts.
INSTANTIATE_TEST_SUITE_P(Sizes, Generated,
                         ::testing::Values(std::pair{20, 1}, std::pair{100, 2}, std::pair{1000, 3},
                                           std::pair{5000, 4}));

// Besides identical bytes, each file's length must be a whole number of records.
TEST(Generator, TheSameSeedGivesTheSameFiles) {
  kald::test::TempDir first, second;
  WriteUniverse(GenerateUniverse({300, 11}), first.path());
  WriteUniverse(GenerateUniverse({300, 11}), second.path());
  for (const HostFileInfo& info : kHostFiles) {
    std::string name(info.name);
    EXPECT_EQ(kald::test::ReadFileBytes(first / name), kald::test::ReadFileBytes(second / name))
        << name;
    EXPECT_EQ(kald::test::ReadFileBytes(first / name).size() % info.recordSize, 0u) << name;
  }
}

TEST(RecordDump, NamesFieldsAndShowsTextAsUtf8) {
  // Recognition ignores the directory and letter case; KALDRIS.INI is not a host data file.
  EXPECT_EQ(HostFileFromName("/x/y/twsect.dat"), HostFile::Sector);
  EXPECT_EQ(HostFileFromName("KALDRIS.INI"), std::nullopt);
  SectorRecord sector;
  sector.set(SectorRecord::Nebula, "\xAF Vesta");
  sector.SetWarp(1, 17);
  sector.SetWarp(2, 4);
  std::string text = DumpRecord(HostFile::Sector, sector.bytes);
  // The non-ASCII byte in the name comes out as its two-byte UTF-8 form, inside quotes.
  EXPECT_NE(text.find("  Nebula: \"\xC2\xBB Vesta\"\n"), std::string::npos) << text;
  // All six warp slots are printed, with the empty ones as 0.
  EXPECT_NE(text.find("  Warps: 17 4 0 0 0 0\n"), std::string::npos);
  UserRecord user;
  user.set(UserRecord::Real1420, 100000.0);
  // Reals print with up to ten significant digits and no trailing zeros, so 100000.0 shows as
  // 100000.
  EXPECT_NE(DumpRecord(HostFile::User, user.bytes).find("Real1420: 100000\n"), std::string::npos);
}

}  // namespace
}  // namespace kald::tools
