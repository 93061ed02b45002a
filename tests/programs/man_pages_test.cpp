// The manual pages in man/ against the programs themselves: every switch a program's --help
// lists is under OPTIONS of its page and the page documents no switch the program lacks; every
// exit code of the help is under EXIT STATUS; and each page renders without a groff warning.

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/program_info.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

namespace kald {
namespace {

namespace fs = std::filesystem;

// One page under test: the program whose --help it is checked against, and its manual section,
// which is also the page file's extension.
struct Page {
  std::string program;
  int section;
};

// Lets googletest show a parameter as, for example, "kaldgen.1" in failure output instead of its
// raw bytes.
void PrintTo(const Page& page, std::ostream* out) {
  *out << page.program << '.' << page.section;
}

// The pages the parameterised suite runs over. Each program must exist as a built binary in
// KALD_BIN_DIR, and each page must exist in man/.
const std::vector<Page> kPages = {
    {"kaldris", 6}, {"kaldinst", 6}, {"kaldunin", 6}, {"kaldturn", 6},
    {"kaldcfg", 6}, {"kaldstat", 6}, {"kaldgen", 1},  {"kalddump", 1},
};

fs::path PagePath(const Page& page) {
  // For {"kaldgen", 1} this gives KALD_SOURCE_DIR/man/kaldgen.1.
  return fs::path(KALD_SOURCE_DIR) / "man" / (page.program + "." + std::to_string(page.section));
}

// The words of a macro line's arguments; double quotes group words.
std::vector<std::string> MacroArguments(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  bool quoted = false;
  bool inWord = false;
  // Quote characters are dropped but mark a word as started, so "" yields an empty word, and
  // spaces inside quotes stay in the word. For ` \-\-help ", " \-h` the words are "\-\-help", ", "
  // and "\-h".
  for (char c : text) {
    if (c == '"') {
      quoted = !quoted;
      inWord = true;
    } else if (c == ' ' && !quoted) {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord) words.push_back(word);
  return words;
}

// The text one source line puts on the page, without fonts and with escapes resolved: enough
// to find switches and numbers in it.
std::string PlainText(const std::string& line) {
  std::string text = line;
  // Only macro lines are rebuilt from their arguments; text lines go straight to the escape
  // handling below.
  if (text.starts_with(".")) {
    const std::size_t space = text.find(' ');
    // The name runs from after the dot to the first space, or to the end of the line when there is
    // no space: ".SH OPTIONS" gives "SH" and ".TP" gives "TP".
    const std::string macro = text.substr(1, space == std::string::npos ? space : space - 1);
    const std::vector<std::string> words = space == std::string::npos
                                               ? std::vector<std::string>{}
                                               : MacroArguments(text.substr(space));
    // The alternating-font macros set their arguments side by side.
    static const std::set<std::string> kAlternating = {"BR", "RB", "BI", "IB", "IR", "RI"};
    // So `.BR \-\-help ", " \-h` joins to "\-\-help, \-h", while `.B x y` keeps its space and
    // gives "x y".
    const std::string gap = kAlternating.contains(macro) ? "" : " ";
    text.clear();
    for (const std::string& word : words)
      text += (text.empty() ? "" : gap) + word;
  }
  static const std::regex kFont(R"(\\f[BIRP])");
  static const std::regex kSpecial(R"(\\\((aq))");
  static const std::regex kInvisible(R"(\\[&c|^%])");
  text = std::regex_replace(text, kFont, "");
  text = std::regex_replace(text, kSpecial, "'");
  text = std::regex_replace(text, kInvisible, "");
  text = std::regex_replace(text, std::regex(R"(\\-)"), "-");
  // \e is resolved last. If it were resolved earlier, "\efB" would become "\fB" and then be
  // stripped as a font change.
  return std::regex_replace(text, std::regex(R"(\\e)"), "\\");
}

struct ManPage {
  std::string title;  // the .TH line
  // Each section's source lines, by the section's name.
  std::vector<std::pair<std::string, std::vector<std::string>>> sections;

  // Returns the first section with that name, or nullptr when the page lacks it; callers check for
  // nullptr before use.
  const std::vector<std::string>* Section(std::string_view name) const {
    for (const auto& [sectionName, lines] : sections)
      if (sectionName == name) return &lines;
    return nullptr;
  }
};

ManPage ReadManPage(const fs::path& file) {
  ManPage page;
  std::istringstream source(test::ReadFileBytes(file));
  for (std::string line; std::getline(source, line);) {
    // Comment lines are skipped wherever they stand, so they never land in a section.
    if (line.starts_with(".\\\"")) continue;
    if (line.starts_with(".TH ")) {
      page.title = line;
    } else if (line.starts_with(".SH ")) {
      // The heading goes through PlainText, so `.SH "EXIT STATUS"` is stored as EXIT STATUS
      // without its quotes.
      page.sections.push_back({PlainText(line), {}});
    } else if (!page.sections.empty()) {
      page.sections.back().second.push_back(line);
    }
  }
  return page;
}

// Switch spellings in a text: --word, -h, -?, /WORD, /? standing on their own.
std::set<std::string> Switches(const std::string& text) {
  // std::regex has no lookbehind, so the character allowed before a switch is consumed and only
  // group 1 is kept. The lookahead consumes nothing, so in "-a -b" the space is left for the
  // second match. "7-bit" and "e-mail" fail because a digit or letter precedes the dash. "/SEED:n"
  // yields "/SEED" because ':' may follow a switch.
  static const std::regex kSwitch(
      R"((?:^|[\s\[(,|])(--[a-z][a-z-]*|-[a-z?]|/[A-Z]+|/\?)(?=$|[\s,:;.)\]|]))");
  std::set<std::string> found;
  for (std::sregex_iterator it(text.begin(), text.end(), kSwitch), end; it != end; ++it)
    found.insert((*it)[1]);
  return found;
}

// The exit codes a help lists: after "Exit codes:", each line indented by two spaces starts with
// a code, and "2 TWCORP.DAT, 4 TWSMF.DAT" lists several.
std::set<int> HelpExitCodes(const std::string& help) {
  std::set<int> codes;
  std::istringstream lines(help);
  bool inCodes = false;
  // A code either follows exactly two leading spaces, or follows ", " when the number is followed
  // by a space and a capital. So "  1   bad, 2 ways" gives only 1, because the "w" after the 2 is
  // lowercase.
  static const std::regex kListed(R"((?:^  |, (?=\d+ [A-Z]))(\d+) )");
  for (std::string line; std::getline(lines, line);) {
    // The block starts only at a line that is exactly "Exit codes:"; without that line the set
    // stays empty.
    if (line == "Exit codes:") {
      inCodes = true;
      continue;
    }
    if (!inCodes) continue;
    // The first line not indented by two spaces ends the block, so a later "  9" under other text
    // is not read.
    if (!line.starts_with("  ")) break;
    for (std::sregex_iterator it(line.begin(), line.end(), kListed), end; it != end; ++it)
      codes.insert(std::stoi((*it)[1]));
  }
  return codes;
}

// The numbers in the tags (the line after each .TP) of a section.
std::set<int> TaggedNumbers(const std::vector<std::string>& lines) {
  std::set<int> numbers;
  static const std::regex kNumber(R"(\d+)");
  // The bound i + 1 < size ignores a .TP on the last line, which has no tag. Only tag lines are
  // read, and every digit run in a tag counts.
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    if (lines[i] != ".TP") continue;
    const std::string tag = PlainText(lines[i + 1]);
    for (std::sregex_iterator it(tag.begin(), tag.end(), kNumber), end; it != end; ++it)
      numbers.insert(std::stoi(it->str()));
  }
  return numbers;
}

// Each line ends with a newline, so a switch at the end of one line and one at the start of the
// next are both bounded by whitespace.
std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines)
    text += PlainText(line) + "\n";
  return text;
}

// Runs the built program with --help in a fresh temporary directory. EXPECT is used because ASSERT
// cannot be used in a function that returns a value. On a non-zero exit the output is still
// returned and compared.
std::string Help(const std::string& program) {
  test::TempDir dir;
  const test::ProgramRun run =
      test::RunBuiltProgram(std::string(KALD_BIN_DIR) + "/" + program, dir.path(), {"--help"});
  EXPECT_EQ(run.code, 0) << run.output;
  return run.output;
}

// Each item gets a leading space so the list reads after the colon of the failure messages.
std::string Listed(const auto& items) {
  std::ostringstream out;
  for (const auto& item : items)
    out << ' ' << item;
  return out.str();
}

class ManPages : public testing::TestWithParam<Page> {};

TEST_P(ManPages, HaveTheUsualSectionsAndTheProjectVersion) {
  const Page& page = GetParam();
  const ManPage man = ReadManPage(PagePath(page));
  // For kaldgen in section 1, the title must start ".TH KALDGEN 1 ".
  std::string upper = page.program;
  for (char& c : upper)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_TRUE(man.title.starts_with(".TH " + upper + " " + std::to_string(page.section) + " "))
      << man.title;
  // Every page, whichever program it documents, must carry the quoted "kaldris" followed by
  // ProjectVersion().
  EXPECT_NE(man.title.find("\"kaldris " + std::string(ProjectVersion()) + "\""), std::string::npos)
      << man.title;
  for (const char* name : {"NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "FILES", "EXIT STATUS",
                           "EXAMPLES", "SEE ALSO"})
    EXPECT_NE(man.Section(name), nullptr) << "no section " << name;
}

TEST_P(ManPages, OptionsAreTheSwitchesOfTheHelp) {
  const Page& page = GetParam();
  const ManPage man = ReadManPage(PagePath(page));
  const std::vector<std::string>* options = man.Section("OPTIONS");
  ASSERT_NE(options, nullptr);
  const std::set<std::string> documented = Switches(Joined(*options));
  const std::set<std::string> helped = Switches(Help(page.program));
  // An empty set would mean the help was not read, and every documented switch would then be
  // reported as unknown.
  ASSERT_FALSE(helped.empty());

  std::vector<std::string> undocumented, unknown;
  for (const std::string& s : helped)
    if (!documented.contains(s)) undocumented.push_back(s);
  for (const std::string& s : documented)
    if (!helped.contains(s)) unknown.push_back(s);
  EXPECT_TRUE(undocumented.empty()) << "in --help, not under OPTIONS:" << Listed(undocumented);
  EXPECT_TRUE(unknown.empty()) << "under OPTIONS, not in --help:" << Listed(unknown);
}

TEST_P(ManPages, ExitStatusHasEveryCodeOfTheHelp) {
  const Page& page = GetParam();
  const ManPage man = ReadManPage(PagePath(page));
  const std::vector<std::string>* status = man.Section("EXIT STATUS");
  ASSERT_NE(status, nullptr);
  const std::set<int> documented = TaggedNumbers(*status);
  const std::set<int> helped = HelpExitCodes(Help(page.program));
  // Finding code 0 shows that the "Exit codes:" block was read. Only the help-to-page direction is
  // checked, so a page may list further codes.
  ASSERT_TRUE(helped.contains(0)) << Listed(helped);

  std::vector<int> missing;
  for (int code : helped)
    if (!documented.contains(code)) missing.push_back(code);
  EXPECT_TRUE(missing.empty()) << "in --help, not under EXIT STATUS:" << Listed(missing);
}

TEST_P(ManPages, RenderWithoutWarnings) {
  test::TempDir dir;
  test::ProgramRunOptions options;
  // -ww turns on all warnings, -z discards the output and -man loads the man macros; /usr/bin/env
  // looks groff up on the PATH.
  options.arguments = {"groff", "-ww", "-z", "-man", PagePath(GetParam()).string()};
  const test::ProgramRun run = test::RunBuiltProgramWith("/usr/bin/env", dir.path(), options);
  EXPECT_EQ(run.code, 0) << run.errors << "(scripts/ensure-deps.sh test installs groff)";
  // Stderr must also be empty, so any warning groff prints fails the test.
  EXPECT_EQ(run.errors, "");
}

// Each instance takes its program's name, so program names must be unique within kPages.
std::string PageName(const testing::TestParamInfo<Page>& info) {
  return info.param.program;
}

INSTANTIATE_TEST_SUITE_P(EveryProgram, ManPages, testing::ValuesIn(kPages), PageName);

// The readers above, on the shapes the help texts use.
TEST(ManPageReaders, FindSwitchesAndCodesAsWritten) {
  // The second line holds near-misses: a path, hyphenated words, and "/" or "-" followed by a
  // space. Of these, only --bulletin-ascii counts.
  EXPECT_EQ(Switches("  /SEED:n  x\n  /NOIDLE, /K\n  --help, -h, -?, /?  y; --version z\n"
                     "(after / or -, letters) DIR/index.html e-mail 7-bit --bulletin-ascii FILE"),
            (std::set<std::string>{"/SEED", "/NOIDLE", "/K", "--help", "-h", "-?", "/?",
                                   "--version", "--bulletin-ascii"}));
  // The alternating macro joins the words into "--help, -h, -?, /?", in which each switch is
  // bounded by a comma or the end.
  EXPECT_EQ(Switches(PlainText(R"(.BR \-\-help ", " \-h ", " \-? ", " /?)")),
            (std::set<std::string>{"--help", "-h", "-?", "/?"}));
  // .BI sets " n" beside the switch, giving "--days n", so only --days is found.
  EXPECT_EQ(Switches(PlainText(R"(.BI \-\-days " n")")), std::set<std::string>{"--days"});
  // The \fI and \fR escapes are removed, leaving "/SEED:n", from which only /SEED is taken.
  EXPECT_EQ(Switches(PlainText(R"(.BR /NOIDLE ", " /K ", " /SEED: \fIn\fR)")),
            (std::set<std::string>{"/NOIDLE", "/K", "/SEED"}));

  // "2 ways" has no capital after the number; "or 3" is indented further; 5, 4 and 11 come from
  // the comma list. "A failing run." ends the block, so 9 is never read.
  EXPECT_EQ(HelpExitCodes("Usage: x\n\nExit codes:\n  0   done\n  1   bad, 2 ways\n"
                          "      or 3 more\n  5 TWPLAN.DAT, 4 TWSMF.DAT, 11 TWOPENG.DAT: failed\n"
                          "A failing run.\n  9   not a code\n"),
            (std::set<int>{0, 1, 4, 5, 11}));
  // Numbers in body lines ("Done 5.") and after .PP are not tags.
  EXPECT_EQ(TaggedNumbers({".TP", ".B 0", "Done 5.", ".TP", "75", "x", ".PP", "9"}),
            (std::set<int>{0, 75}));
}

}  // namespace
}  // namespace kald
