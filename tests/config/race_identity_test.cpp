// Which login names make a user a race player: with the marker's own capitals (daily run, turn
// reset) and in any letter case (uninstaller).

#include <gtest/gtest.h>

#include "config/race_identity.h"

namespace kald {
namespace {

TEST(RaceLogin, MarkerIsCaseSensitive) {
  EXPECT_TRUE(IsRacePlayerLogin("KALDRI"));
  EXPECT_TRUE(IsRacePlayerLogin("xxKALDRI9"));
  EXPECT_FALSE(IsRacePlayerLogin("kaldri"));
  EXPECT_FALSE(IsRacePlayerLogin("Kaldri"));
  EXPECT_FALSE(IsRacePlayerLogin(""));
}

TEST(RaceLogin, AnyCaseMatchFoldsTheLoginOnly) {
  EXPECT_TRUE(IsRacePlayerLoginAnyCase("KALDRI1"));
  EXPECT_TRUE(IsRacePlayerLoginAnyCase("kaldri4"));
  EXPECT_TRUE(IsRacePlayerLoginAnyCase("the Kaldri fan"));
  EXPECT_FALSE(IsRacePlayerLoginAnyCase("KALDR I"));
  EXPECT_FALSE(IsRacePlayerLoginAnyCase(""));
}

}  // namespace
}  // namespace kald
