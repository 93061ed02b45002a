/*
 * Tests the fixture that builds a scratch host directory of data files for the store tests. It
 * checks three things: how many records each file gets for the requested sizes, the ring of warps
 * it lays between sectors, and the helpers that put records and read them back.
 */
#include "support/host_fixture.h"

#include <gtest/gtest.h>

namespace kald::test {
namespace {

TEST(HostFixture, WritesEveryFileWithRecordsZeroToTheCount) {
  // Every file holds records 0 through its count, so 12 sectors give 13 records. The corp file
  // gets 51 records although no corp count is asked for. The message file starts with just record
  // 0, and the journal starts empty.
  HostFixture host({.sectors = 12, .users = 4, .ships = 5, .planets = 6, .ports = 3});
  EXPECT_EQ(host.RecordCount(HostFile::Config), 1);
  EXPECT_EQ(host.RecordCount(HostFile::Sector), 13);
  EXPECT_EQ(host.RecordCount(HostFile::User), 5);
  EXPECT_EQ(host.RecordCount(HostFile::Ship), 6);
  EXPECT_EQ(host.RecordCount(HostFile::Planet), 7);
  EXPECT_EQ(host.RecordCount(HostFile::Port), 4);
  EXPECT_EQ(host.RecordCount(HostFile::Corp), 51);
  EXPECT_EQ(host.RecordCount(HostFile::Message), 1);
  EXPECT_EQ(host.RecordCount(HostFile::Journal), 0);
  EXPECT_EQ(host.Config().get(GameConfig::MaxSectors), 12);
  EXPECT_EQ(host.Config().get(GameConfig::Today), 400);
}

TEST(HostFixture, RingWarpsAndLinksAreTwoWay) {
  // With 5 sectors each sector warps to its two neighbours on a ring, so sector 1 reaches 2 and
  // wraps to 5, and its third warp is empty.
  HostFixture host({.sectors = 5});
  auto first = host.Read<SectorRecord>(1);
  EXPECT_EQ(first.Warp(1), 2);
  EXPECT_EQ(first.Warp(2), 5);
  EXPECT_EQ(first.Warp(3), 0);
  // Link fills the next free warp slot in both sectors.
  host.Link(1, 3);
  EXPECT_EQ(host.Read<SectorRecord>(1).Warp(3), 3);
  EXPECT_EQ(host.Read<SectorRecord>(3).Warp(3), 1);
  // SetWarps replaces the whole warp list, clearing slots past the given ones.
  host.SetWarps(2, {4});
  EXPECT_EQ(host.Read<SectorRecord>(2).Warp(1), 4);
  EXPECT_EQ(host.Read<SectorRecord>(2).Warp(2), 0);
}

TEST(HostFixture, PutsAndReadsBackRecords) {
  HostFixture host;
  host.PutUser(2, "Ann", "ann", 7, 3, 1);
  host.PutShip(3, "Swift", 2, 7, 4);
  host.PutCorp(1, "Traders", "Ann");
  host.PutPort(7, 2, "Sol");
  EXPECT_EQ(host.Read<UserRecord>(2).get(UserRecord::Name), "Ann");
  EXPECT_EQ(host.Read<ShipRecord>(3).get(ShipRecord::Class), 4);
  EXPECT_EQ(host.Read<CorpRecord>(1).get(CorpRecord::CeoName), "Ann");
  EXPECT_EQ(host.Read<SectorRecord>(7).get(SectorRecord::PortNumber), 2);
  // AppendMessage returns the new record's number, which is 1 here because record 0 already
  // exists.
  EXPECT_EQ(host.AppendMessage(MakeMessage(2, "hello")), 1);
  EXPECT_EQ(host.Messages().at(1).get(MessageRecord::Text), "hello");
}

}  // namespace
}  // namespace kald::test
