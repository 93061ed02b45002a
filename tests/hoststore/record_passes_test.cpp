// Passes over a host file in blocks and the store's indexes: a day reads far fewer times, and
// must still see exactly what reading every record in turn would have seen.

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "store_test_support.h"
#include "support/temp_dir.h"

namespace kald::test {
namespace {

class Passes : public StoreTest {
 protected:
  Passes() : StoreTest({.ships = 600, .planets = 300}) {}
};

TEST_F(Passes, ARecordWrittenDuringThePassIsSeenAsWritten) {
  for (int n = 1; n <= 600; ++n)
    host.PutShip(n, "Old", 1, 3);
  Open();
  std::vector<std::string> seen;
  const bool finished =
      store.ForEachRecord<ShipRecord>(1, 600, [&](std::int32_t n, const ShipRecord& ship) {
        // Ahead in the same block, and in the next block.
        if (n == 2) store.WriteShip(5, MakeShip("New", 1, 3));
        if (n == 3) store.WriteShip(590, MakeShip("Later", 1, 3));
        seen.push_back(ship.get(ShipRecord::Name));
        return n < 595;
      });
  EXPECT_FALSE(finished);
  ASSERT_EQ(seen.size(), 595u);
  EXPECT_EQ(seen[4], "New");
  EXPECT_EQ(seen[589], "Later");
  EXPECT_EQ(seen[5], "Old");
}

TEST_F(Passes, ChangesAreMadeOnAFreshCopy) {
  for (int n = 1; n <= 10; ++n)
    host.PutPlanet(n, "World", static_cast<std::int16_t>(n % 2 == 0 ? 7 : 1), 4);
  Open();
  std::vector<int> changed;
  store.ForEachRecordWhere<PlanetRecord>(
      1, 10, [](const PlanetRecord& p) { return p.get(PlanetRecord::Owner) == 7; },
      [&](int n, PlanetRecord& planet) {
        // The host game changed planet 6 after the block was read: the change is kept.
        if (n == 4) host.Write(6, MakePlanet("Renamed", 7, 4));
        planet.set(PlanetRecord::Fighters, 99);
        store.WritePlanet(n, planet);
        changed.push_back(n);
      });
  EXPECT_EQ(changed, (std::vector<int>{2, 4, 6, 8, 10}));
  PlanetRecord six = host.Read<PlanetRecord>(6);
  EXPECT_EQ(six.get(PlanetRecord::Name), "Renamed");
  EXPECT_EQ(six.get(PlanetRecord::Fighters), 99);
}

// Records moved between sectors, appended and emptied through the store, in a random order:
// the index must name exactly the records a plain scan of the file finds.
TEST_F(Passes, TheIndexNamesWhatAPlainScanFinds) {
  std::mt19937 draw(5);
  auto random = [&](int n) { return static_cast<int>(draw() % static_cast<unsigned>(n)); };
  for (int n = 1; n <= 300; ++n)
    host.PutPlanet(n, "World", 1, 1 + random(6));
  Open();
  for (int step = 0; step < 400; ++step) {
    if (random(2) == 0) {
      const int n = 1 + random(300);
      store.WritePlanet(n, MakePlanet("Moved", 1, random(7)));  // sector 0: a planet gone
      continue;
    }
    const int sector = random(7);
    std::vector<int> indexed;
    for (int n = store.NextRecordWith(RecordKey::PlanetSector, sector, 0, 300); n != 0;
         n = store.NextRecordWith(RecordKey::PlanetSector, sector, n, 300))
      indexed.push_back(n);
    std::vector<int> scanned;
    for (int n = 1; n <= 300; ++n)
      if (host.Read<PlanetRecord>(n).get(PlanetRecord::Sector) == sector) scanned.push_back(n);
    ASSERT_EQ(indexed, scanned) << "step " << step;
  }
  // Messages appended at the end of the file are indexed as well.
  store.PostMessage(MakeMessage(42, "to the end"));
  const std::int32_t last = store.MessageFileSize() - 1;
  EXPECT_EQ(store.NextRecordWith(RecordKey::MessageRecipient, 42, 0, last), last);
}

// MaxPlanets says 300, the file holds 20: the index names record 21 whatever is asked, so the
// caller's read of it reports the short file as a pass over every record would.
TEST_F(Passes, TheIndexNamesTheFirstRecordPastTheEnd) {
  host.Resize(HostFile::Planet, 21 * PlanetRecord::kSize);
  host.PutPlanet(7, "World", 1, 3);
  Open();
  EXPECT_EQ(store.NextRecordWith(RecordKey::PlanetSector, 3, 0, 300), 7);
  EXPECT_EQ(store.NextRecordWith(RecordKey::PlanetSector, 3, 7, 300), 21);
  EXPECT_EQ(store.NextRecordWith(RecordKey::PlanetSector, 3, 7, 20), 0);
  PlanetRecord planet;
  EXPECT_EQ(ExitCodeOf([&] { store.ReadPlanet(21, planet); }), 5);
}

}  // namespace
}  // namespace kald::test
