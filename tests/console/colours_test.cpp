/*
 * Pins down the colour helpers. AnsiColour maps a colour number and a background to one SGR
 * sequence, each named shorthand must equal the sequence for its number, and StripAnsi removes
 * such sequences from text.
 */
#include "console/colours.h"

#include <gtest/gtest.h>

namespace kald {
namespace {

TEST(AnsiColour, FollowsTheForegroundAndBackgroundTables) {
  // Colours 8 and above add code 1, and colours 16 and above add code 5. A sequence therefore runs
  // from the reset 0, through the optional 1 and 5, to the foreground and background codes.
  EXPECT_EQ(AnsiColour(2, 0), "\x1b[0;32;40m");
  EXPECT_EQ(AnsiColour(11, 0), "\x1b[0;1;36;40m");
  EXPECT_EQ(AnsiColour(28, 0), "\x1b[0;1;5;31;40m");
  EXPECT_EQ(AnsiColour(16, 7), "\x1b[0;5;30;47m");
  EXPECT_EQ(AnsiColour(6, 4), "\x1b[0;33;41m");
  EXPECT_EQ(AnsiColour(31, 7), "\x1b[0;1;5;37;47m");  // the longest: 14 characters
  EXPECT_EQ(AnsiColour(31, 7).size(), 14u);
}

TEST(AnsiColour, OutOfRangeNumbersStayInTheirTables) {
  // Numbers wrap within their tables rather than failing: 34 acts as 2, background 8 as 0, and -1
  // as the last entry of each table.
  EXPECT_EQ(AnsiColour(32 + 2, 8), AnsiColour(2, 0));
  EXPECT_EQ(AnsiColour(-1, -1), AnsiColour(31, 7));
}

TEST(AnsiColour, NamedShorthands) {
  const std::pair<std::string, int> named[] = {
      {Green(), 2},      {Red(), 4},       {Magenta(), 5},         {LightGrey(), 7},
      {DarkGrey(), 8},   {LightBlue(), 9}, {BlinkLightBlue(), 25}, {LightGreen(), 10},
      {LightCyan(), 11}, {LightRed(), 12}, {BlinkLightRed(), 28},  {LightMagenta(), 13},
      {Yellow(), 14},    {White(), 15}};
  for (const auto& [sequence, colour] : named)
    EXPECT_EQ(sequence, AnsiColour(colour, 0)) << colour;
}

TEST(StripAnsi, RemovesSequences) {
  // Stripping is not a single pass to a fixed end. An unterminated sequence takes the rest of the
  // text, a carriage return also ends one, and when a removal brings ESC and "[" together the
  // joined pair is removed as well.
  const std::pair<std::string, std::string> cases[] = {
      {"\x1b[0;32;40mword", "word"},
      {Yellow() + "03/14/96" + Green() + " - " + Yellow() + "09:05:07 PM",
       "03/14/96 - 09:05:07 PM"},
      {"before\x1b[12", "before"},  // unterminated: cut to the end
      {"a\x1b[2Jb\x1b[10;5Hc\x1b[sd\x1b[u", "abcd"},
      {"a\x1b[12\rb", "ab"},       // a carriage return ends it too
      {"a\x1bXb", "a\x1bXb"},      // ESC without "[" is kept
      {"x\x1b\x1b[0m[1mY", "xY"},  // a deletion that joins ESC and "["
      {"\x1b[?25hHello", "ello"},  // runs to the first command letter, "H"
      {"", ""},
      {"\xAF"
       " Done",
       "\xAF"
       " Done"}};
  for (const auto& [text, stripped] : cases)
    EXPECT_EQ(StripAnsi(text), stripped) << text;
}

}  // namespace
}  // namespace kald
