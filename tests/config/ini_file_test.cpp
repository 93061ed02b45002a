/*
 * Checks the INI reader and writer against the rules the module's settings depend on. Each lookup
 * rule runs through a parameterised suite twice, once with LF and once with CR LF line ends, so
 * every rule must hold for both styles. The remaining tests pin down which section and key the
 * reader remembers, the empty result for a missing file, the exact bytes the writer produces and
 * which words count as true. Random or degenerate files must open and give values no longer than
 * kIniLineLength.
 */
#include "config/ini_file.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace kald {
namespace {

// One lookup rule: name becomes the test-name suffix, file is given with LF line ends, and
// expected is what GetIniValue must return for section and key.
struct LookupCase {
  const char* name;
  std::string file;
  const char* section;
  const char* key;
  std::string expected;
};

// Puts a CR before every LF when crlf is set, so "[A]\nK=1\n" becomes "[A]\r\nK=1\r\n"; text
// without an LF comes back unchanged.
std::string WithLineEnds(const std::string& lf, bool crlf) {
  std::string out;
  for (char ch : lf) {
    if (crlf && ch == '\n') out += '\r';
    out += ch;
  }
  return out;
}

class IniLookup : public testing::TestWithParam<LookupCase> {};

TEST_P(IniLookup, FindsTheValueByTheFileRules) {
  const LookupCase& c = GetParam();
  test::TempDir dir;
  const std::string path = (dir / "KALDRIS.INI").string();
  // The file is rewritten and opened by a fresh IniFile for each style, and the failure message
  // names the style that broke.
  for (bool crlf : {false, true}) {
    test::WriteFileBytes(path, WithLineEnds(c.file, crlf));
    IniFile ini;
    ASSERT_TRUE(ini.OpenIni(path));
    EXPECT_EQ(ini.GetIniValue(c.section, c.key), c.expected) << (crlf ? "CR LF" : "LF");
  }
}

// 300 characters, longer than the 255-character line the reader keeps; the last two cases use it
// for the cut and for the unread rest of the line.
const std::string kLong(300, 'x');

// The cases show that the first line containing the key anywhere wins, even inside a longer key,
// inside another line's value or in a later section. In LinesAreCutAt255, "K=" plus 253 x's fills
// the 255 characters, so the expected value is 253 x's.
INSTANTIATE_TEST_SUITE_P(
    Rules, IniLookup,
    testing::Values(
        LookupCase{"KeyIsSubstringOfEarlierKey", "[MISC]\nDaysToRun=1\nDays=2\n", "MISC", "Days",
                   "1"},
        LookupCase{"SearchRunsIntoLaterSections",
                   "[ATTACK]\nAllowPhotons=Y\n[MISCELLANEOUS]\nEnableSound=N\n", "ATTACK",
                   "EnableSound", "N"},
        LookupCase{"KeyInsideAnotherLinesValue",
                   "[GLOBAL]\nComment=set PathToTW first\nPathToTW=C:\\TW\n", "GLOBAL", "PathToTW",
                   "set PathToTW first"},
        LookupCase{"CommentOnlyInColumnOne", "[G]\n;Key=a\n  ;Key=b\n", "G", "Key", "b"},
        LookupCase{"SectionsCompareWithoutCase", "[ATTACK]\nOdds=3\n", "attack", "odds", "3"},
        LookupCase{"LineWithoutEqualsYieldsEmpty", "[A]\nDestroyPortOdds\nDestroyPortOdds=5\n", "A",
                   "DestroyPortOdds", ""},
        LookupCase{"OnlySpacesAreTrimmed", "[A]\nOdds = 12 \nTab=\t7\n", "A", "Odds", "12"},
        LookupCase{"TabStaysInValue", "[A]\nTab=\t7 \n", "A", "Tab", "\t7"},
        LookupCase{"ValueAfterFirstEquals", "[A]\nK=a=b\n", "A", "K", "a=b"},
        LookupCase{"SectionWithTrailingSpaceIsNotNamed", "[PLANETS] \nK=1\n", "PLANETS", "K", ""},
        LookupCase{"BracketsInAnyOrderMakeASectionLine", "[A]\n]K=1[\nK=2\n", "A", "K", "2"},
        LookupCase{"KeysBeforeAnyHeaderAreNotInGlobal", "PathToTW=x\n", "GLOBAL", "PathToTW", ""},
        LookupCase{"MissingSection", "[A]\nK=1\n", "B", "K", ""},
        LookupCase{"MissingKey", "[A]\nK=1\n", "A", "Q", ""},
        LookupCase{"LastLineWithoutLineEnd", "[A]\nK=1", "A", "K", "1"},
        LookupCase{"LinesAreCutAt255", "[A]\nK=" + kLong + "\n", "A", "K", kLong.substr(0, 253)},
        LookupCase{"RestOfALongLineIsNotANewLine", "[A]\nK=" + kLong + "J=9\nJ=1\n", "A", "J",
                   "1"}),
    [](const testing::TestParamInfo<LookupCase>& info) { return std::string(info.param.name); });

// The reader starts in GLOBAL, keeps the header's own spelling once the section is found and the
// key as the caller spelled it. The bare DestroyPortOdds line has no '=', so its value is empty,
// and lookups after CloseIni give empty text.
TEST(IniFile, RemembersTheSectionAsWrittenAndTheKeyAsAsked) {
  test::TempDir dir;
  test::WriteFileBytes(dir / "a.ini", "[Attack]\nDestroyPortOdds\n");
  IniFile ini;
  ASSERT_TRUE(ini.OpenIni((dir / "a.ini").string()));
  EXPECT_EQ(ini.CurrentSection(), "GLOBAL");
  EXPECT_EQ(ini.GetIniValue("ATTACK", "destroyportodds"), "");
  EXPECT_EQ(ini.CurrentSection(), "Attack");
  EXPECT_EQ(ini.CurrentKey(), "destroyportodds");
  EXPECT_TRUE(ini.CloseIni());
  EXPECT_FALSE(ini.IsOpen());
  EXPECT_EQ(ini.GetIniValue("ATTACK", "DestroyPortOdds"), "");
}

TEST(IniFile, MissingFileGivesEmptyValues) {
  test::TempDir dir;
  IniFile ini;
  EXPECT_FALSE(ini.OpenIni((dir / "none.ini").string()));
  EXPECT_EQ(ini.GetIniValue("GLOBAL", "PathToTW"), "");
}

// WriteIniKey fails before CreateIni and WriteIniSection fails after CloseIni. The expected bytes
// show a leading empty CR LF line, spaces removed from the key, the value trimmed and no spaces
// around '='.
TEST(IniFile, WritesCrLfLinesWithoutSpacesAroundEquals) {
  test::TempDir dir;
  const std::string path = (dir / "w.ini").string();
  IniFile ini;
  EXPECT_FALSE(ini.WriteIniKey("K", "V"));
  ASSERT_TRUE(ini.CreateIni(path));
  EXPECT_TRUE(ini.WriteIniSection("GLOBAL"));
  EXPECT_TRUE(ini.WriteIniKey("Path To TW", "  C:\\TW\\  "));
  EXPECT_EQ(ini.GetIniValue("GLOBAL", "PathToTW"), "");  // the writer never reads
  EXPECT_TRUE(ini.CloseIni());
  EXPECT_FALSE(ini.WriteIniSection("X"));
  EXPECT_EQ(test::ReadFileBytes(path), "\r\n[GLOBAL]\r\nPathToTW=C:\\TW\\\r\n");
}

// Only TRUE, YES, Y, ON and 1 count, in any letter case; a space added or a shorter form such as T
// gives false.
TEST(IniFile, IsTrueValueTakesOnlyTheFiveWords) {
  for (const char* yes : {"TRUE", "true", "yes", "Y", "y", "On", "1"})
    EXPECT_TRUE(IsTrueValue(yes)) << yes;
  for (const char* no : {"", "T", "2", "TRUE ", " Y", "N", "no", "OFF"})
    EXPECT_FALSE(IsTrueValue(no)) << no;
}

// Besides a 70000-byte pattern from (i * 7919) % 256, a run of 100000 brackets, 5000 equals signs
// and embedded NULs must open. They must also give values within kIniLineLength, even for an empty
// section and key.
TEST(IniFile, JunkFilesNeverCrash) {
  test::TempDir dir;
  const std::string path = (dir / "junk.ini").string();
  std::string junk;
  for (int i = 0; i < 70000; ++i)
    junk.push_back(static_cast<char>((i * 7919) % 256));
  for (const std::string& file :
       {junk, std::string(100000, '['), std::string(5000, '='), std::string("\0\0[\0]\0", 6)}) {
    test::WriteFileBytes(path, file);
    IniFile ini;
    ASSERT_TRUE(ini.OpenIni(path));
    EXPECT_LE(ini.GetIniValue("GLOBAL", "PathToTW").size(), kIniLineLength);
    EXPECT_LE(ini.GetIniValue("", "").size(), kIniLineLength);
  }
}

}  // namespace
}  // namespace kald
