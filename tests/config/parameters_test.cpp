/*
 * Tests how command-line arguments become upper-cased key and value pairs and how an '@' argument
 * pulls further pairs from a file. Arguments are taken in order and a file's lines follow at its
 * place, up to Parameters::kMaxPairs pairs. A file that cannot be opened ends the reading and
 * leaves its name for the error message.
 */
#include "config/parameters.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace kald {
namespace {

// The text splits at its first colon, so "-Path:c:\\tw" gives PATH and C:\\TW with the later colon
// in the value. One leading '/' or '-' is dropped, so "--x:y" keeps a '-' in its key, and text
// without a colon is all key.
TEST(Parameters, SplitsAtTheFirstColonAndUpperCases) {
  struct Case {
    const char* text;
    const char* key;
    const char* value;
  };
  for (const Case& c : {Case{"/node:3", "NODE", "3"}, Case{"-Path:c:\\tw", "PATH", "C:\\TW"},
                        Case{"plain", "PLAIN", ""}, Case{":v", "", "V"}, Case{"--x:y", "-X", "Y"},
                        Case{"", "", ""}}) {
    const ParameterPair pair = SplitParameter(c.text);
    EXPECT_EQ(pair.key, c.key) << c.text;
    EXPECT_EQ(pair.value, c.value) << c.text;
  }
}

// 25 lines alternate LF and CR LF; with "/a:1" first there are 26 candidates, and the pairs stop
// at kMaxPairs with the argument first and the file lines after it in order.
TEST(Parameters, ReadsParameterFilesWithEitherLineEndAndKeepsTwentyPairs) {
  test::TempDir dir;
  std::string lines;
  for (int i = 0; i < 25; ++i)
    lines += "k" + std::to_string(i) + ":v" + (i % 2 ? "\r\n" : "\n");
  test::WriteFileBytes(dir / "p.txt", lines);
  const std::string file = "@" + (dir / "p.txt").string();
  const std::vector<std::string_view> arguments = {"/a:1", file};
  const Parameters parameters = ReadParameters(arguments);
  ASSERT_TRUE(parameters.ok());
  ASSERT_EQ(parameters.pairs.size(), Parameters::kMaxPairs);
  EXPECT_EQ(parameters.pairs[0].key, "A");
  EXPECT_EQ(parameters.pairs[1].key, "K0");
  EXPECT_EQ(parameters.pairs[2].key, "K1");
  EXPECT_EQ(parameters.pairs[2].value, "V");
}

// Text before '@' is ignored. A missing name, a directory, /dev/zero or an empty name leaves no
// pairs, never reaches "/after:1" and gives a message quoting the name.
TEST(Parameters, UnopenableFilesEndTheReadingWithTheirName) {
  test::TempDir dir;
  const std::string missing = (dir / "none.txt").string();
  for (const std::string& name : {missing, dir.str(), std::string("/dev/zero"), std::string()}) {
    const std::string argument = "x@" + name;
    const std::vector<std::string_view> arguments = {argument, "/after:1"};
    const Parameters parameters = ReadParameters(arguments);
    EXPECT_FALSE(parameters.ok()) << name;
    EXPECT_TRUE(parameters.pairs.empty()) << name;
    EXPECT_EQ(ParameterFileError(parameters), "Error opening parameter file: " + name + ".");
  }
}

// A 100-character name is kept as its first 79 characters.
TEST(Parameters, FileNameIsCutAt79Characters) {
  const std::string argument = "@" + std::string(100, 'n');
  const std::vector<std::string_view> arguments = {argument};
  EXPECT_EQ(ReadParameters(arguments).unreadableFile, std::string(79, 'n'));
}

// argv[0] is the program name and is skipped, so argc 2 gives one pair and argc 0 gives none.
TEST(Parameters, ArgcArgvSkipsTheProgramName) {
  const char* argv[] = {"kaldturn", "/seed:5"};
  const Parameters parameters = ReadParameters(2, argv);
  ASSERT_EQ(parameters.pairs.size(), 1u);
  EXPECT_EQ(parameters.pairs[0].key, "SEED");
  EXPECT_TRUE(ReadParameters(0, argv).pairs.empty());
}

}  // namespace
}  // namespace kald
