/*
 * Checks that the planet-limit and citadel-requirement lookups give entries only inside their
 * tables, with sample figures from the first and last entries.
 */
#include <gtest/gtest.h>

#include "hoststore/planet_tables.h"

namespace kald {
namespace {

TEST(PlanetTables, LookupsStayInsideTheTables) {
  EXPECT_EQ(FindPlanetLimits(5)->colonistsOrganics, 0);
  EXPECT_EQ(FindPlanetLimits(2)->organics, 1000000);
  EXPECT_EQ(FindPlanetLimits(7), nullptr);
  EXPECT_EQ(FindPlanetLimits(-1), nullptr);

  const CitadelRequirement* first = FindCitadelRequirement(0, 1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->fuelOre, 300);
  EXPECT_EQ(first->days, 4);
  const CitadelRequirement* last = FindCitadelRequirement(6, 6);
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->equipment, 1200);
  EXPECT_EQ(last->colonists, 6000);
  EXPECT_EQ(FindCitadelRequirement(5, 4)->days, 12);
  // A second index of 0 or 7, or a first index of 9, lies outside the citadel table and gives
  // nullptr.
  EXPECT_EQ(FindCitadelRequirement(0, 0), nullptr);
  EXPECT_EQ(FindCitadelRequirement(0, 7), nullptr);
  EXPECT_EQ(FindCitadelRequirement(9, 1), nullptr);
}

}  // namespace
}  // namespace kald
