/*
 * Checks ColourCode, HostColour and the ship-class helpers against host codes written out by hand,
 * including inputs outside their tables.
 */
#include <gtest/gtest.h>

#include "reporting/host_colours.h"

namespace kald {
namespace {

TEST(HostColours, BuildsForegroundBackgroundAndBlinkCodes) {
  const struct {
    int foreground, background;
    const char* code;
  } cases[] = {
      {2, 0, "~c~i"}, {11, 0, "~G~i"}, {140, 0, "~B~8"}, {137, 4, "~E~8"}, {0, 4, "~a~j"},
      {1, 7, "~e~p"}, {15, 1, "~H~m"}, {6, 8, "~d"},     {14, 255, "~D"},  {16, 0, ""},
      {127, 0, ""},   {144, 0, ""},    {-1, 0, ""},      {7, -1, "~h"},
  };
  // Foregrounds outside the table (16, 127, 144, -1) give empty text. Backgrounds 8, 255 and -1
  // leave only the foreground part.
  for (const auto& c : cases) {
    EXPECT_EQ(ColourCode(c.foreground, c.background), c.code)
        << c.foreground << " on " << c.background;
  }
  EXPECT_EQ(HostColour(12), "~B~i");
}

TEST(HostColours, ShipClassNamesKeepTheirStoredWidth) {
  for (int shipClass = 0; shipClass < 20; ++shipClass) {
    SCOPED_TRACE(shipClass);
    // Names keep their stored width: 19 characters, except class 13, which has 18.
    EXPECT_EQ(ShipClassName(shipClass).size(), shipClass == 13 ? 18u : 19u);
    // Trimming changes a name exactly when the name ends in a space.
    EXPECT_NE(ShipClassName(shipClass).back() == ' ',
              ShipClassNameTrimmed(shipClass) == ShipClassName(shipClass));
    EXPECT_FALSE(ShipClassColour(shipClass).empty());
  }
  EXPECT_EQ(ShipClassName(0), "*** Escape Pod *** ");
  EXPECT_EQ(ShipClassColour(0), "~E~8");
  EXPECT_EQ(ShipClassName(13), "T'Khasi Orion     ");
  EXPECT_EQ(ShipClassNameTrimmed(13), "T'Khasi Orion");
  EXPECT_EQ(ShipClassName(16), "Interdictor Cruisor");
  EXPECT_EQ(ShipClassColour(16), "~a~j");
  EXPECT_EQ(ShipClassColour(9), "~G~m");
}

TEST(HostColours, ClassesOutsideTheTableGiveNothing) {
  // Classes outside 0 to 19 give an empty name, an empty trimmed name and an empty colour.
  for (int shipClass : {20, 21, 200, 255, -1}) {
    SCOPED_TRACE(shipClass);
    EXPECT_EQ(ShipClassName(shipClass), "");
    EXPECT_EQ(ShipClassNameTrimmed(shipClass), "");
    EXPECT_EQ(ShipClassColour(shipClass), "");
  }
}

}  // namespace
}  // namespace kald
