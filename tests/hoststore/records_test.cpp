/*
 * Pins down the record layer with fixed inputs: six-byte reals against the host's bytes, the
 * ship-class table's odds and lookups, string fields' width and length byte, the compile-time
 * soundness check on field tables, sector warp slots, corporation owner codes and each record
 * type's in-use test. Every test builds its own records or bytes, so the tests share no state and
 * may run in any order.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "hoststore/host_store.h"
#include "hoststore/real6.h"
#include "hoststore/records.h"
#include "hoststore/ship_classes.h"

namespace kald {
namespace {

// Both directions are checked: 100000 must encode to exactly the bytes it was read from, and the
// negative -2.5 must come back unchanged after a round trip.
TEST(Real6, ReadsTheHostsBytes) {
  EXPECT_EQ(Real6ToDouble({0x91, 0x00, 0x00, 0x00, 0x50, 0x43}), 100000.0);
  EXPECT_EQ(Real6ToDouble({0, 0, 0, 0, 0, 0}), 0.0);
  EXPECT_EQ(Real6ToDouble({0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}), 0.0);  // exponent 0 is zero
  EXPECT_EQ(DoubleToReal6(100000.0), (Real6Bytes{0x91, 0x00, 0x00, 0x00, 0x50, 0x43}));
  EXPECT_EQ(Real6ToDouble(DoubleToReal6(-2.5)), -2.5);
}

TEST(ShipClasses, OddsAreTheNearestRealsToTheTableFigures) {
  // Each class's stored real must equal the encoding of its table figure, decode to within 1e-11
  // of that figure, and re-encode to the same six bytes.
  const double figures[kShipClassCount] = {1,   1,   2,   1.3, 1.6, 1.2, 0.6, 0.8, 0.8, 1.5,
                                           1.2, 1.4, 1.4, 1.1, 1,   0.5, 1.2, 1,   1.2, 1.4};
  for (int c = 0; c < kShipClassCount; ++c) {
    SCOPED_TRACE(c);
    EXPECT_EQ(kShipClasses[c].offensiveOddsReal, DoubleToReal6(figures[c]));
    EXPECT_NEAR(kShipClasses[c].OffensiveOdds(), figures[c], 1e-11);
    EXPECT_EQ(DoubleToReal6(kShipClasses[c].OffensiveOdds()), kShipClasses[c].offensiveOddsReal);
    EXPECT_GT(kShipClasses[c].turnsPerWarp, 0);
  }
}

// Lookups accept class numbers 0 to 19 only; 20, 200 and -1 give nullptr, so a caller must check
// the pointer before reading an entry.
TEST(ShipClasses, ClassesOutsideTheTableHaveNoEntry) {
  EXPECT_EQ(FindShipClass(0)->name, "Escape Pod");
  EXPECT_EQ(FindShipClass(16)->fighters, 100000);
  EXPECT_EQ(FindShipClass(19)->name, "Dreadnought");
  EXPECT_EQ(FindShipClass(20), nullptr);
  EXPECT_EQ(FindShipClass(200), nullptr);
  EXPECT_EQ(FindShipClass(-1), nullptr);
}

// Name is 41 characters after its length byte at 0: a 43-character text keeps its first 41 and the
// length byte reads 41. Setting "" afterwards writes only the length byte, so "Terra" still sits
// in bytes 1 to 5 and the 'x' at byte 41 survives.
TEST(StringField, IsCutToItsWidthAndEmptyingKeepsTheBytesBehind) {
  PlanetRecord planet;
  std::string exact(41, 'x');
  planet.set(PlanetRecord::Name, exact + "yz");
  EXPECT_EQ(planet.get(PlanetRecord::Name), exact);
  EXPECT_EQ(planet.bytes[0], 41);
  EXPECT_EQ(planet.bytes[41], 'x');
  EXPECT_EQ(planet.bytes[42], 0);  // CorpName's length byte untouched

  planet.set(PlanetRecord::Name, "Terra");
  planet.set(PlanetRecord::Name, "");
  EXPECT_EQ(planet.bytes[0], 0);
  EXPECT_EQ(std::string(planet.bytes.begin() + 1, planet.bytes.begin() + 6), "Terra");
  EXPECT_EQ(planet.bytes[41], 'x');
}

// A length byte larger than the field's width is clamped on reading: the Str[8] field yields 8
// characters, never bytes of the next field.
TEST(StringField, ALengthByteAboveTheWidthReadsOnlyTheWidth) {
  CorpRecord corp;
  corp.bytes[84] = 200;  // Created is Str[8]
  EXPECT_EQ(corp.get(CorpRecord::Created).size(), 8u);
}

// Small layouts for the field table's rules: two fields with bytes 0, 3..4 and 6..7 between.
struct Gappy : Record<8> {
  static constexpr auto kFields =
      std::tuple{Named{"a", Int16Field<1>{}}, Named{"b", ByteField<5>{}}};
  // The first span covers bytes 1 to 5, both fields and the gap between them; the second covers
  // only the gap at 3 and 4.
  static constexpr auto kSpans = std::tuple{BytesField<1, 5>{}, BytesField<3, 2>{}};
};
// Int32Field<0> takes bytes 0 to 3 and Int16Field<3> starts at byte 3, so the two share a byte.
struct Overlapping : Record<8> {
  static constexpr auto kFields =
      std::tuple{Named{"a", Int32Field<0>{}}, Named{"b", Int16Field<3>{}}};
};
// Gappy's two fields listed with the later offset first: the tuple's order must follow the
// offsets.
struct OutOfOrder : Record<8> {
  static constexpr auto kFields =
      std::tuple{Named{"b", ByteField<5>{}}, Named{"a", Int16Field<1>{}}};
};
// Four bytes from offset 5 would reach byte 8 of an eight-byte record.
struct PastTheEnd : Record<8> {
  static constexpr auto kFields = std::tuple{Named{"a", Int32Field<5>{}}};
};
// The span ends at byte 3, inside field a's bytes 2 to 5.
struct SpanCuttingAField : Record<8> {
  static constexpr auto kFields = std::tuple{Named{"a", Int32Field<2>{}}};
  static constexpr auto kSpans = std::tuple{BytesField<0, 4>{}};
};
struct SpanPastTheEnd : Record<8> {
  static constexpr auto kFields = std::tuple{Named{"a", Int16Field<1>{}}};
  // Six bytes from offset 3 would reach byte 8, one past the record's last.
  static constexpr auto kSpans = std::tuple{BytesField<3, 6>{}};
};

TEST(FieldTable, FieldsGoInOrderWithoutOverlapAndSpansEndOnFieldEdges) {
  EXPECT_TRUE(FieldTableIsSound<Gappy>());
  EXPECT_FALSE(FieldTableIsSound<Overlapping>());
  EXPECT_FALSE(FieldTableIsSound<OutOfOrder>());
  EXPECT_FALSE(FieldTableIsSound<PastTheEnd>());
  EXPECT_FALSE(FieldTableIsSound<SpanCuttingAField>());
  EXPECT_FALSE(FieldTableIsSound<SpanPastTheEnd>());
}

// Slot n is the word at byte 84 + 2*(n-1), low byte first: 0x0102 lands as 02 01 at 84, and -2 as
// FE FF at 94. Slots 0 and 7 change nothing, as the whole-record comparison shows, and read back
// as 0.
TEST(SectorWarps, SlotsOneToSixAreLittleEndianWordsFromByte84) {
  SectorRecord sector;
  sector.SetWarp(1, 0x0102);
  sector.SetWarp(6, -2);
  sector.SetWarp(0, 9);
  sector.SetWarp(7, 9);
  SectorRecord expected;
  expected.bytes[84] = 0x02;
  expected.bytes[85] = 0x01;
  expected.bytes[94] = 0xFE;
  expected.bytes[95] = 0xFF;
  EXPECT_EQ(sector, expected);
  EXPECT_EQ(sector.Warp(1), 0x0102);
  EXPECT_EQ(sector.Warp(6), -2);
  EXPECT_EQ(sector.Warp(0), 0);
  EXPECT_EQ(sector.Warp(7), 0);
}

// -11 is corporation 1 and each step down adds one; -10 and everything above, positives too, mean
// no corporation, and CorpOwnerCode inverts the mapping.
TEST(OwnerCode, NamesCorporationsFromMinusEleven) {
  EXPECT_EQ(CorpOfOwnerCode(-12), 2);
  EXPECT_EQ(CorpOfOwnerCode(-11), 1);
  EXPECT_EQ(CorpOfOwnerCode(-10), 0);
  EXPECT_EQ(CorpOfOwnerCode(-1), 0);
  EXPECT_EQ(CorpOfOwnerCode(5), 0);
  EXPECT_EQ(CorpOwnerCode(2), -12);
}

// A user with Active and a name set is still not in use until it has a login name; a status alone
// leaves a ship unused until it has a sector; a sector alone leaves a planet unused until InUse is
// set; a corporation needs a CEO besides its name.
TEST(RecordHelpers, InUseRules) {
  UserRecord user;
  user.set(UserRecord::Active, 1);
  user.set(UserRecord::Name, "Ann");
  EXPECT_FALSE(UserInUse(user));  // no login name
  user.set(UserRecord::LoginName, "ann");
  EXPECT_TRUE(UserInUse(user));

  ShipRecord ship;
  ship.set(ShipRecord::Status, 1);
  EXPECT_FALSE(ShipInUse(ship));
  ship.set(ShipRecord::Sector, 4);
  EXPECT_TRUE(ShipInUse(ship));

  PlanetRecord planet;
  planet.set(PlanetRecord::Sector, 4);
  EXPECT_FALSE(PlanetInUse(planet));
  planet.set(PlanetRecord::InUse, 1);
  EXPECT_TRUE(PlanetInUse(planet));

  CorpRecord corp;
  corp.set(CorpRecord::Name, "Traders");
  EXPECT_FALSE(CorpInUse(corp));
  corp.set(CorpRecord::CeoName, "Ann");
  EXPECT_TRUE(CorpInUse(corp));

  SectorRecord sector;
  sector.SetWarp(1, 2);
  sector.SetWarp(3, 9);
  // Only slots 1 and 3 are filled, and the empty slot 2 between them does not stop the count at 1.
  EXPECT_EQ(WarpCount(sector), 2);
}

}  // namespace
}  // namespace kald
