// Help and version switches of every program and tool: answered on standard output with exit
// code 0, wherever the switch stands, before anything is read or written. The batch programs
// run in a module directory with an installed race, where any slip (a log line, a lock file, a
// day played, an uninstall) would show as a changed or new file.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "kaldinst/generated_host.h"
#include "runtime/program_info.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

namespace kald {
namespace {

namespace fs = std::filesystem;

// --- the switch reader

TEST(FindInfoSwitch, OnlyTheExactSpellingsInAnyCaseFirstOneWins) {
  struct Case {
    std::vector<std::string_view> arguments;
    InfoSwitch expected;
  };
  const std::vector<Case> cases = {
      {{}, InfoSwitch::None},
      {{"/NOIDLE", "/K", "/SEED:5", "key:value", "@params"}, InfoSwitch::None},
      {{"--help"}, InfoSwitch::Help},
      {{"-h"}, InfoSwitch::Help},
      {{"-?"}, InfoSwitch::Help},
      {{"/?"}, InfoSwitch::Help},
      {{"--HELP"}, InfoSwitch::Help},
      {{"-H"}, InfoSwitch::Help},
      {{"--version"}, InfoSwitch::Version},
      {{"--Version"}, InfoSwitch::Version},
      {{"/NOIDLE", "x:y", "--version", "--help"}, InfoSwitch::Version},
      {{"-?", "--version"}, InfoSwitch::Help},
      // Near misses are ordinary arguments (a parameter, a file name).
      {{"--helpme", "-help", "/h", "help", "-v", "--versions", "help:-h", "@--help"},
       InfoSwitch::None},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (std::string_view a : c.arguments)
      shown += std::string(a) + " ";
    EXPECT_EQ(FindInfoSwitch(c.arguments), c.expected) << shown;
  }
}

TEST(HandleInfoSwitches, WritesTheAnswerAndItsExitCode) {
  const ProgramInfo info{"prog", "Usage: prog\n"};
  const std::vector<std::string_view> help = {"a", "-?"};
  const std::vector<std::string_view> version = {"--version"};
  const std::vector<std::string_view> neither = {"a", "/NOIDLE"};

  std::ostringstream out;
  EXPECT_EQ(HandleInfoSwitches(help, info, out), 0);
  EXPECT_EQ(out.str(), "Usage: prog\n");
  out.str("");
  EXPECT_EQ(HandleInfoSwitches(version, info, out), 0);
  EXPECT_EQ(out.str(), "prog " + std::string(ProjectVersion()) + "\n");
  out.str("");
  EXPECT_EQ(HandleInfoSwitches(neither, info, out), std::nullopt);
  EXPECT_EQ(out.str(), "");

  // A help that cannot be written is not a success.
  std::ostringstream broken;
  broken.setstate(std::ios::badbit);
  EXPECT_EQ(HandleInfoSwitches(help, info, broken), 1);
}

TEST(ProjectVersion, IsThreeNumbers) {
  const std::string version(ProjectVersion());
  int major = -1, minor = -1, patch = -1;
  char end = 0;
  EXPECT_EQ(std::sscanf(version.c_str(), "%d.%d.%d%c", &major, &minor, &patch, &end), 3) << version;
}

// --- the built programs

// Everything under a directory: regular files by contents, anything else by kind, so a new
// lock file, folder or link shows as well as a changed byte.
std::map<std::string, std::string> Tree(const fs::path& root) {
  std::map<std::string, std::string> tree;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string name = fs::relative(entry.path(), root).string();
    if (entry.is_symlink()) {
      tree[name] = "link to " + fs::read_symlink(entry.path()).string();
    } else if (entry.is_regular_file()) {
      tree[name] = test::ReadFileBytes(entry.path());
    } else {
      tree[name] = entry.is_directory() ? "folder" : "other";
    }
  }
  return tree;
}

// Names added, removed or changed between two trees.
std::string Differences(const std::map<std::string, std::string>& before,
                        const std::map<std::string, std::string>& after) {
  std::string names;
  for (const auto& [name, contents] : before) {
    const auto found = after.find(name);
    if (found == after.end()) {
      names += " removed:" + name;
    } else if (found->second != contents) {
      names += " changed:" + name;
    }
  }
  for (const auto& [name, contents] : after)
    if (!before.contains(name)) names += " added:" + name;
  return names;
}

// Puts a tree back after a failed case, so one fault does not spill into the next cases.
void Restore(const fs::path& root, const std::map<std::string, std::string>& tree) {
  for (const auto& entry : fs::directory_iterator(root))
    fs::remove_all(entry.path());
  for (const auto& [name, contents] : tree) {
    if (contents == "folder") {
      fs::create_directories(root / name);
    } else {
      test::WriteFileBytes(root / name, contents);
    }
  }
}

struct Case {
  std::string program;
  // "HOSTDIR" stands for the host directory, "HOSTFILE" for its TWUSER.DAT.
  std::vector<std::string> arguments;
};

void PrintTo(const Case& c, std::ostream* out) {
  *out << c.program;
  for (const std::string& argument : c.arguments)
    *out << ' ' << argument;
}

bool IsTool(const std::string& program) {
  return program == "kaldgen" || program == "kalddump";
}

// Switch characters spelled out ("-?" gives "DQ", "/?" gives "SQ") so every case has its name.
std::string CaseName(const testing::TestParamInfo<Case>& info) {
  std::string name = info.param.program;
  for (const std::string& argument : info.param.arguments) {
    name += "_";
    for (char c : argument) {
      if (std::isalnum(static_cast<unsigned char>(c))) {
        name += c;
      } else {
        name += c == '-' ? 'D' : c == '/' ? 'S' : c == '?' ? 'Q' : 'x';
      }
    }
  }
  return name;
}

std::vector<Case> Cases() {
  std::vector<Case> cases;
  for (const char* program :
       {"kaldris", "kaldinst", "kaldunin", "kaldturn", "kaldcfg", "kaldgen", "kalddump"})
    for (const char* spelling : {"--help", "-h", "-?", "/?", "--version"})
      cases.push_back({program, {spelling}});
  // After arguments that would otherwise run the program (or make or read files).
  cases.push_back({"kaldunin", {"/NOIDLE", "--help"}});
  cases.push_back({"kaldturn", {"key:value", "/K", "--version"}});
  cases.push_back({"kaldris", {"/SEED:7", "/?"}});
  cases.push_back({"kaldinst", {"/SEED:7", "-h"}});
  cases.push_back({"kaldgen", {"create", "universe", "200", "-?"}});
  cases.push_back({"kaldgen", {"nextday", "HOSTDIR", "--version"}});
  cases.push_back({"kalddump", {"HOSTFILE", "0", "--help"}});
  for (const char* spelling : {"--help", "-h", "-?", "/?", "--version"})
    cases.push_back({"kaldstat", {spelling}});
  cases.push_back({"kaldstat", {"--html", "web", "--bulletin", "B.ANS", "--help"}});
  cases.push_back({"kaldstat", {"--map", "map.svg", "--version"}});
  return cases;
}

class InfoSwitches : public testing::TestWithParam<Case> {
 protected:
  static void SetUpTestSuite() {
    universe = std::make_unique<test::GeneratedHost>(200, 3);
    const test::ProgramRun install = universe->Run("kaldinst");
    ASSERT_EQ(install.code, 0) << install.output;
    installed = Tree(universe->module.path());
    ASSERT_TRUE(installed.contains("KALDRIS.UI"));
    ASSERT_TRUE(installed.contains("KALDRIS.LOG"));
  }
  static void TearDownTestSuite() { universe.reset(); }

  static std::unique_ptr<test::GeneratedHost> universe;
  static std::map<std::string, std::string> installed;  // module and host after kaldinst
};

std::unique_ptr<test::GeneratedHost> InfoSwitches::universe;
std::map<std::string, std::string> InfoSwitches::installed;

TEST_P(InfoSwitches, AnswerOnStandardOutputAndTouchNothing) {
  ASSERT_NE(universe, nullptr);
  const Case& c = GetParam();
  const fs::path module = universe->module.path();
  std::vector<std::string> arguments = c.arguments;
  for (std::string& argument : arguments) {
    if (argument == "HOSTDIR") argument = universe->host.string();
    if (argument == "HOSTFILE") argument = (universe->host / "TWUSER.DAT").string();
  }
  // The tools run in an empty folder of their own: nothing may appear there.
  test::TempDir toolDir;
  const fs::path cwd = IsTool(c.program) ? toolDir.path() : module;

  const test::ProgramRun run =
      test::RunBuiltProgram(std::string(KALD_BIN_DIR) + "/" + c.program, cwd, arguments);

  EXPECT_EQ(run.code, 0) << run.output;
  if (c.arguments.back() == "--version") {
    EXPECT_EQ(run.output, c.program + " " + std::string(ProjectVersion()) + "\n");
  } else {
    EXPECT_TRUE(run.output.starts_with("Usage: " + c.program)) << run.output;
    EXPECT_NE(run.output.find("README"), std::string::npos) << run.output;
    // Plain ASCII at 80 columns: no terminal was set up, no screen drawn.
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);) {
      EXPECT_LE(line.size(), 80u) << line;
      EXPECT_TRUE(std::ranges::all_of(line, [](char ch) { return ch >= ' ' && ch <= '~'; }))
          << line;
    }
  }
  EXPECT_TRUE(fs::is_empty(toolDir.path()));
  const std::string differences = Differences(installed, Tree(module));
  EXPECT_EQ(differences, "") << "module or host files touched";
  if (!differences.empty()) Restore(module, installed);
}

INSTANTIATE_TEST_SUITE_P(EveryProgram, InfoSwitches, testing::ValuesIn(Cases()), CaseName);

}  // namespace
}  // namespace kald
