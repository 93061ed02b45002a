/*
 * Tests the text helpers: filled, trimmed, padded and centred strings, integer and real formatting
 * with thousands commas, and strict integer parsing. It also covers upper-casing through a
 * 256-entry table, bit operations on a byte, and a check that a path names an existing regular
 * file. Table-driven tests print the failing input with each expectation.
 */
#include "runtime/text.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace kald {
namespace {

TEST(Text, FillTrimPadCenter) {
  EXPECT_EQ(FillString(3, '-'), "---");
  EXPECT_EQ(FillString(0, '-'), "");
  // A negative count is treated like zero.
  EXPECT_EQ(FillString(-4, '-'), "");
  EXPECT_EQ(RemoveSpaces(" 1 2 "), "12");
  EXPECT_EQ(TrimLeft("  a b  "), "a b  ");
  EXPECT_EQ(TrimRight("  a b  "), "  a b");
  EXPECT_EQ(TrimLeft("   "), "");
  EXPECT_EQ(TrimRight("   "), "");
  // True left-aligns the text and pads on the right; text longer than the width is returned whole.
  EXPECT_EQ(Pad("ab", 5, true), "ab   ");
  EXPECT_EQ(Pad("ab", 5, false), "   ab");
  EXPECT_EQ(Pad("abcdef", 3, true), "abcdef");
  // 10 - 5 leaves 5 spare spaces: 2 go on the left and the odd one goes on the right, making 3.
  EXPECT_EQ(Center("abcde", 10), "  abcde   ");
  EXPECT_EQ(Center("abcdef", 4), "abcdef");
  // The width right-aligns the number; a width smaller than the digits never truncates.
  EXPECT_EQ(IntToStr(42, 5), "   42");
  EXPECT_EQ(IntToStr(-42), "-42");
  EXPECT_EQ(IntToStr(123456, 3), "123456");
}

TEST(Text, InsertCommas) {
  // Commas go only between integer digits: the fraction is untouched and a sign is not counted as
  // a digit. Leading spaces are taken by the commas, so "   1234567" (10 characters) becomes "
  // 1,234,567", still 10 characters.
  const std::pair<const char*, const char*> cases[] = {{"1234567", "1,234,567"},
                                                       {"123", "123"},
                                                       {"1000", "1,000"},
                                                       {"999", "999"},
                                                       {"1234.5", "1,234.5"},
                                                       {"12.5", "12.5"},
                                                       {"", ""},
                                                       {"   1234567", " 1,234,567"},
                                                       {"-123", "-123"},
                                                       {"-1234", "-1,234"},
                                                       {"1234.123456", "1,234.123456"}};
  for (const auto& [text, expected] : cases)
    EXPECT_EQ(InsertCommas(text), expected) << text;
}

TEST(Text, RealToStrCommas) {
  // "1,234.50" is 8 characters, so width 10 adds 2 leading spaces; width 0 adds none.
  EXPECT_EQ(RealToStrCommas(1234.5, 10, 2), "  1,234.50");
  EXPECT_EQ(RealToStrCommas(1234.5, 0, 2), "1,234.50");
  EXPECT_EQ(RealToStrCommas(0.004, 0, 2), "0.00");
  EXPECT_EQ(RealToStrCommas(1234567.891, 0, 2), "1,234,567.89");
  EXPECT_EQ(RealToStrCommas(1500, 0, 0), "1,500");
  // Rounding to two places carries 999.999 up to 1000.00 before the commas are placed.
  EXPECT_EQ(RealToStrCommas(999.999, 0, 2), "1,000.00");
  // Decimals beyond 24 are cut to 24.
  EXPECT_EQ(RealToStrCommas(1.0, 0, 40), "1." + std::string(24, '0'));
}

TEST(Text, StrToInt) {
  // Spaces are removed first, so " 1 2 " reads as 12. One leading sign is allowed. Any other
  // character, empty input or a value outside int32 gives 0, so 0 is both a failure and a real
  // zero.
  const std::pair<const char*, std::int32_t> cases[] = {{" 1 2 ", 12},
                                                        {"12a", 0},
                                                        {"", 0},
                                                        {"   ", 0},
                                                        {"-45", -45},
                                                        {"+45", 45},
                                                        {"+-45", 0},
                                                        {"--45", 0},
                                                        {"2147483647", 2147483647},
                                                        {"2147483648", 0},
                                                        {"-2147483648", INT32_MIN},
                                                        {"1.5", 0},
                                                        {"0", 0}};
  for (const auto& [text, expected] : cases)
    EXPECT_EQ(StrToInt(text), expected) << text;
}

TEST(Text, UpperCase) {
  EXPECT_EQ(UpperCase("abc xyz 09!"), "ABC XYZ 09!");
  // The table also covers upper-half bytes, not only ASCII letters.
  EXPECT_EQ(UpperCase("\x82\x81\xA4\x83\x87\x91"),
            "\x90\x9A\xA5"
            "A\x80\x92");
  // Capitals, graphics and control characters map to themselves.
  for (int c : {0x00, 0x1B, int{'A'}, 0x80, 0x90, 0xAF, 0xB0, 0xE1, 0xFF})
    EXPECT_EQ(UpperCaseTable()[static_cast<std::size_t>(c)], c) << c;
  // The table never maps a capital back to a small letter: applying it twice changes nothing.
  for (int c = 0; c < 256; ++c) {
    // Looking up the result again must give the same byte, so no capital maps anywhere else.
    const auto once = UpperCaseTable()[static_cast<std::size_t>(c)];
    EXPECT_EQ(UpperCaseTable()[once], once) << c;
  }
}

TEST(Text, Bits) {
  std::uint8_t b = 0;
  // SetBit changes the byte through its reference; bit 0 is the lowest bit.
  SetBit(b, 0);
  SetBit(b, 7);
  EXPECT_EQ(b, 0x81);
  EXPECT_TRUE(TestBit(b, 7));
  EXPECT_FALSE(TestBit(b, 6));
  ClearBit(b, 7);
  EXPECT_EQ(b, 0x01);
  // Bits outside 0..7 are no bits.
  SetBit(b, 8);
  // Indexes outside 0..7 are ignored by SetBit and ClearBit rather than shifting out of range.
  SetBit(b, -1);
  ClearBit(b, 9);
  EXPECT_EQ(b, 0x01);
  // TestBit is false for such indexes even on an all-ones byte.
  EXPECT_FALSE(TestBit(0xFF, 8));
  EXPECT_FALSE(TestBit(0xFF, -1));
}

TEST(Text, FileExists) {
  // TempDir gives a scratch directory for the file checks.
  test::TempDir dir;
  test::WriteFileBytes(dir / "KALDRIS.INI", "x");
  EXPECT_TRUE(FileExists((dir / "KALDRIS.INI").string()));
  EXPECT_FALSE(FileExists((dir / "KALDRIS.DAT").string()));
  // A directory path is rejected even though it exists.
  EXPECT_FALSE(FileExists(dir.str()));  // a directory is no file
  EXPECT_FALSE(FileExists(""));
  EXPECT_FALSE(FileExists("    "));
  // A trailing NUL makes the check fail, even though the text before the NUL names an existing
  // file.
  EXPECT_FALSE(FileExists(std::string((dir / "KALDRIS.INI").string()) + std::string(1, '\0')));
}

}  // namespace
}  // namespace kald
