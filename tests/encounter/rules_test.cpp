#include <gtest/gtest.h>

#include <limits>

#include "kaldris/encounter_rules.h"

namespace kald {
namespace {

constexpr std::int32_t kMax32 = std::numeric_limits<std::int32_t>::max();

TEST(CombatRules, RoundsHalvesToTheEvenNeighbour) {
  struct Case {
    double value;
    std::int64_t rounded;
  };
  for (Case c : {Case{151.5, 152}, Case{154.5, 154}, Case{0.5, 0}, Case{-0.5, 0}, Case{-1.5, -2},
                 Case{2.49, 2}, Case{2.51, 3}, Case{7.0, 7}}) {
    EXPECT_EQ(RoundHalfEven(c.value), c.rounded) << c.value;
  }
}

TEST(CombatRules, StrengthIsFirepowerTimesClassOddsRounded) {
  // Class 9 has odds 1.5: 101 x 1.5 = 151.5 goes up to 152, 103 x 1.5 = 154.5 down to 154.
  EXPECT_EQ(StartingStrength(1, 100, 9), 152);
  EXPECT_EQ(StartingStrength(3, 100, 9), 154);
  // Class 2 doubles, class 1 leaves it as it is; a class outside the table counts as odds 1.
  EXPECT_EQ(StartingStrength(400, 600, 2), 2000);
  EXPECT_EQ(StartingStrength(400, 600, 1), 1000);
  EXPECT_EQ(StartingStrength(400, 600, 200), 1000);
  // Wild counts stay within 32 bits instead of wrapping.
  EXPECT_EQ(StartingStrength(kMax32, kMax32, 2), kMax32);
}

TEST(CombatRules, AttackDamageIsTruncatedNotRounded) {
  // 101 x 1.5 = 151.5: the attack cuts the half that the strength rounds up.
  EXPECT_EQ(AttackDamage(1, 100, 9), 151);
  EXPECT_EQ(AttackDamage(kMax32, kMax32, 2), 4 * static_cast<std::int64_t>(kMax32));
}

TEST(CombatRules, QuasarBlastsAndTheirFuel) {
  EXPECT_EQ(SectorBlast(3000, 10), 10000);
  EXPECT_EQ(SectorBlast(1000, 1), 333);
  EXPECT_EQ(AtmosphereBlast(1001, 1), 500);
  EXPECT_EQ(SectorBlast(kMax32, 255), static_cast<std::int64_t>(kMax32) * 255 / 3);
  EXPECT_EQ(FuelAfterBlast(3000, 1000), 2500);
  EXPECT_EQ(FuelAfterBlast(3000, 30000), 0);
}

TEST(CombatRules, AlignmentRuleByBothStandings) {
  struct Case {
    std::int32_t race, victim;
    std::int64_t count, change;
  };
  for (Case c :
       {Case{100, 1000, 500, -50},   // good race, good victim: / 10000
        Case{0, 1000, 500, -100},    // evil race, good victim: / 5000
        Case{100, -1000, 500, 100},  // good race, evil victim: / 5000
        Case{-5, -1000, 500, 50},    // evil race, evil victim: / 10000
        Case{100, 0, 500, 0},        // a neutral victim changes nothing
        Case{1, 9999, 1, 0},         // truncated toward 0
        Case{1, std::numeric_limits<std::int32_t>::min(), kMax32, 2147483648LL * kMax32 / 5000}}) {
    EXPECT_EQ(AlignmentChange(c.race, c.victim, c.count), c.change)
        << c.race << " " << c.victim << " " << c.count;
  }
}

TEST(CombatRules, KillingAPilotMovesAlignmentByHisStanding) {
  EXPECT_EQ(PilotKillAlignmentChange(-400), 100);
  EXPECT_EQ(PilotKillAlignmentChange(-7), 1);
  EXPECT_EQ(PilotKillAlignmentChange(400), -200);
  EXPECT_EQ(PilotKillAlignmentChange(0), 0);
}

}  // namespace
}  // namespace kald
