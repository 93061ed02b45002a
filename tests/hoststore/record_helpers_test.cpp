/*
 * Tests the HostStore helpers on a fixture of 5000 sectors with special sectors 11, 4000 and 0.
 * The helpers under test are the first-free and count-free searches, the explored-sector bitmap in
 * user records, the Fed space test, and the delete functions. Records filled with 0xAB show which
 * bytes each delete clears.
 */
#include <gtest/gtest.h>

#include "store_test_support.h"

namespace kald::test {
namespace {

class Helpers : public StoreTest {
 protected:
  Helpers()
      : StoreTest({.sectors = 5000,
                   .users = 4,
                   .ships = 4,
                   .planets = 4,
                   .specialSector1 = 11,
                   .specialSector2 = 4000,
                   .specialSector3 = 0}) {}
};

TEST_F(Helpers, FirstAndCountFreeLookOnlyAtRecordsOneToTheCount) {
  host.PutShip(1, "A", 1, 5);
  host.PutShip(3, "B", 1, 5);
  // Ship record 0 is in use but lies outside the searched range of 1 to the count.
  host.PutShip(0, "Zero is no ship", 1, 5);
  host.PutUser(1, "Ann", "ann", 1);
  host.PutUser(2, "Bob", "", 1);  // no login: free
  // A user with an empty login counts as free, so users 2, 3 and 4 give 3 free.
  for (int c = 1; c <= 50; ++c)
    host.PutCorp(c, "Corp", "Ceo");
  Open();
  EXPECT_EQ(store.FirstFreeShip(), 2);
  EXPECT_EQ(store.CountFreeShips(), 2);
  EXPECT_EQ(store.FirstFreeUser(), 2);
  EXPECT_EQ(store.CountFreeUsers(), 3);
  EXPECT_EQ(store.FirstFreePlanet(), 1);
  EXPECT_EQ(store.CountFreePlanets(), 4);
  // With all 50 corps in use, both the first-free search and the count return 0.
  EXPECT_EQ(store.FirstFreeCorp(), 0);
  EXPECT_EQ(store.CountFreeCorps(), 0);
}

TEST_F(Helpers, ExploredBitmapFollowsTheHostsBitOrder) {
  Open();
  UserRecord user;
  // Sector s maps to byte 93 + (s-1)/8 and bit 0x80 >> ((s-1)%8). Sector 8 gives byte 93 with bit
  // 0x01, and sector 9 gives byte 94 with bit 0x80.
  store.MarkSectorExplored(user, 8);
  EXPECT_EQ(user.bytes[93], 0x01);
  store.MarkSectorExplored(user, 9);
  EXPECT_EQ(user.bytes[94], 0x80);
  // For sector 5000: 4999/8 = 624, so byte 717; 4999%8 = 7, so bit 0x01.
  store.MarkSectorExplored(user, 5000);
  EXPECT_EQ(user.bytes[717], 0x01);
  EXPECT_TRUE(store.SectorExplored(user, 9));
  EXPECT_FALSE(store.SectorExplored(user, 10));

  UserRecord untouched = user;
  // Out-of-range sectors are neither marked nor reported, and the record stays unchanged.
  for (int wild : {0, -1, 5001, 32767}) {
    store.MarkSectorExplored(user, wild);
    EXPECT_FALSE(store.SectorExplored(user, wild));
  }
  EXPECT_EQ(user, untouched);
}

TEST(ExploredBitmap, StopsAtMaxSectors) {
  HostFixture host({.sectors = 20});
  Console console(Console::Output::None);
  HostStore store(console);
  store.SetHostDirectory(host.Dir());
  ASSERT_TRUE(store.OpenConfig());
  UserRecord user;
  // The limit is the configured MaxSectors of 20, not the bitmap's size.
  store.MarkSectorExplored(user, 21);
  EXPECT_EQ(user, UserRecord{});
  EXPECT_FALSE(store.SectorExplored(user, 21));
}

TEST_F(Helpers, FedSpaceIsOneToTenAndTheSpecialSectors) {
  Open();
  // Sectors 1 to 10 are always Fed space.
  for (int s = 1; s <= 10; ++s)
    EXPECT_TRUE(store.IsFedSpace(s)) << s;
  EXPECT_TRUE(store.IsFedSpace(11));
  EXPECT_TRUE(store.IsFedSpace(4000));
  EXPECT_FALSE(store.IsFedSpace(12));
  // Adding 65536 takes the number out of Fed space, so the test does not cut sector numbers to 16
  // bits.
  EXPECT_FALSE(store.IsFedSpace(4000 + 65536));  // full sector numbers are compared
}

// Records full of 0xAB show exactly which bytes a clearing operation touches.
template <typename R>
R Filled() {
  R record;
  record.bytes.fill(0xAB);
  return record;
}

TEST_F(Helpers, DeleteShipClearsEverythingButTheTextBytes) {
  Open();
  ShipRecord ship = Filled<ShipRecord>();
  store.DeleteShip(2, ship);
  ShipRecord stored = host.Read<ShipRecord>(2);
  // The caller's record is cleared along with the stored copy.
  EXPECT_EQ(stored, ship);
  for (std::size_t i = 0; i < ShipRecord::kSize; ++i) {
    // Bytes 0, 46 and 77 are zeroed, the bytes between them keep 0xAB, and everything from byte 88
    // on is zeroed.
    bool textByte = (i > 0 && i < 46) || (i > 46 && i < 77) || (i > 77 && i < 88);
    EXPECT_EQ(stored.bytes[i], textByte ? 0xAB : 0) << i;
  }
}

TEST_F(Helpers, DeleteUserClearsTheListedFields) {
  Open();
  UserRecord user = Filled<UserRecord>();
  store.DeleteUser(1, user);
  UserRecord stored = host.Read<UserRecord>(1);
  EXPECT_EQ(stored.get(UserRecord::Name), "");
  // The name is emptied by zeroing only its first byte.
  EXPECT_EQ(stored.bytes[1], 0xAB);
  // PlayDay is set to the configured StartDay of 380.
  EXPECT_EQ(stored.get(UserRecord::PlayDay), 380);  // StartDay
  for (std::size_t i = 86; i < UserRecord::kSize; ++i)
    EXPECT_EQ(stored.bytes[i], 0) << i;
}

TEST_F(Helpers, DeletePlanetAndCorpKeepTheirUnlistedBytes) {
  Open();
  PlanetRecord planet = Filled<PlanetRecord>();
  store.DeletePlanet(1, planet);
  PlanetRecord storedPlanet = host.Read<PlanetRecord>(1);
  // Planet bytes 0 and 42 are cleared, byte 83 is kept, and bytes from 84 on are zeroed.
  EXPECT_EQ(storedPlanet.bytes[0], 0);
  EXPECT_EQ(storedPlanet.bytes[42], 0);
  EXPECT_EQ(storedPlanet.bytes[83], 0xAB);
  for (std::size_t i = 84; i < PlanetRecord::kSize; ++i)
    EXPECT_EQ(storedPlanet.bytes[i], 0) << i;

  CorpRecord corp = Filled<CorpRecord>();
  store.DeleteCorp(0, corp);  // the uninstaller writes into record 0
  CorpRecord storedCorp = host.Read<CorpRecord>(0);
  // Created becomes eight spaces rather than an empty string.
  EXPECT_EQ(storedCorp.get(CorpRecord::Created), "        ");
  EXPECT_EQ(storedCorp.get(CorpRecord::Password), "");
  // Corp byte 94 keeps its 0xAB while the integer fields at 102 and 106 are cleared.
  EXPECT_EQ(storedCorp.bytes[94], 0xAB);
  EXPECT_EQ(storedCorp.get(CorpRecord::Int102), 0);
  EXPECT_EQ(storedCorp.get(CorpRecord::Int106), 0);
}

}  // namespace
}  // namespace kald::test
