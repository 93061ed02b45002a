// The scheduling examples in examples/: systemd accepts the service and the timer as written
// (with the built kaldris standing in for the installed one), and the crontab runs the same
// program in the same module directory as the service.

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/program_run.h"
#include "support/temp_dir.h"

namespace kald {
namespace {

namespace fs = std::filesystem;

const fs::path kExamples = fs::path(KALD_SOURCE_DIR) / "examples";

// The value of "Key=" in a unit file; empty when the key is not set.
std::string UnitValue(const std::string& unit, const std::string& key) {
  std::istringstream lines(unit);
  for (std::string line; std::getline(lines, line);)
    if (line.starts_with(key + "=")) return line.substr(key.size() + 1);
  return {};
}

TEST(SchedulingExamples, SystemdVerifiesTheServiceAndTheTimer) {
  std::string service = test::ReadFileBytes(kExamples / "kaldris.service");
  const std::string timer = test::ReadFileBytes(kExamples / "kaldris.timer");
  ASSERT_EQ(UnitValue(service, "ExecStart"), "/usr/games/kaldris");
  EXPECT_EQ(UnitValue(service, "Type"), "oneshot");
  EXPECT_EQ(UnitValue(timer, "Persistent"), "true");

  // systemd checks that the program is there; the installed path may not be.
  service = std::regex_replace(service, std::regex("ExecStart=/usr/games/kaldris"),
                               std::string("ExecStart=") + KALD_BIN_DIR + "/kaldris");
  test::TempDir units;
  test::WriteFileBytes(units / "kaldris.service", service);
  test::WriteFileBytes(units / "kaldris.timer", timer);
  test::ProgramRunOptions options;
  // The man page named in Documentation= is checked by CI once the package is installed.
  options.arguments = {"systemd-analyze", "verify", "--man=no",
                       (units / "kaldris.service").string(), (units / "kaldris.timer").string()};
  const test::ProgramRun run = test::RunBuiltProgramWith("/usr/bin/env", units.path(), options);
  EXPECT_EQ(run.code, 0) << run.errors << "(scripts/ensure-deps.sh test installs systemd)";
  EXPECT_EQ(run.errors, "");
}

TEST(SchedulingExamples, CrontabRunsTheServicesProgramInItsDirectory) {
  const std::string service = test::ReadFileBytes(kExamples / "kaldris.service");
  const std::string directory = UnitValue(service, "WorkingDirectory");
  const std::string program = UnitValue(service, "ExecStart");
  ASSERT_FALSE(directory.empty());

  // Active lines: five time fields and a command.
  std::istringstream lines(test::ReadFileBytes(kExamples / "crontab"));
  const std::regex job(R"(^\s*(\S+\s+){5}(.*)$)");
  std::vector<std::string> commands;
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line.starts_with("#") || line.find('=') < line.find(' ')) continue;
    std::smatch match;
    ASSERT_TRUE(std::regex_match(line, match, job)) << line;
    commands.push_back(match[2]);
  }
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0], "cd " + directory + " && " + program + " >/dev/null");
}

}  // namespace
}  // namespace kald
