// What an operator gets: `cmake --install` of this build into an empty staging folder lays down
// exactly the programs, the man pages, the README and the examples, and nothing else; the
// installed programs run; the Debian package carries the project's version.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/program_info.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

namespace kald {
namespace {

namespace fs = std::filesystem;

// Every built program; each must land in the bin directory and answer --version from there.
const std::vector<std::string> kPrograms = {"kaldris", "kaldinst", "kaldunin", "kaldturn",
                                            "kaldcfg", "kaldstat", "kaldgen",  "kalddump"};

// Paths relative to the staging folder, with the bin directory taken from the build's install
// settings. The game programs get man pages in section 6 and the two tools in section 1.
std::set<std::string> ExpectedFiles() {
  const std::string bin = std::string("usr/") + KALD_INSTALL_BINDIR + "/";
  std::set<std::string> files;
  for (const std::string& program : kPrograms)
    files.insert(bin + program);
  for (const char* page :
       {"kaldris.6", "kaldinst.6", "kaldunin.6", "kaldturn.6", "kaldcfg.6", "kaldstat.6"})
    files.insert(std::string("usr/share/man/man6/") + page);
  files.insert("usr/share/man/man1/kaldgen.1");
  files.insert("usr/share/man/man1/kalddump.1");
  const std::string doc = "usr/share/doc/kaldris/";
  files.insert(doc + "README.md");
  for (const char* example :
       {"README", "KALDRIS.INI", "crontab", "kaldris.service", "kaldris.timer"})
    files.insert(doc + "examples/" + example);
  return files;
}

// One indented name per line, for the failure messages.
std::string Listed(const std::set<std::string>& names) {
  std::string text;
  for (const std::string& name : names)
    text += "\n  " + name;
  return text;
}

TEST(Install, PutsExactlyTheProgramsPagesAndDocumentsUnderThePrefix) {
  test::TempDir stage;
  test::ProgramRunOptions options;
  // Installs this build tree as if into /usr; DESTDIR below redirects everything into the staging
  // folder.
  options.arguments = {"--install", KALD_BUILD_DIR, "--prefix", "/usr"};
  options.environment = {"DESTDIR=" + stage.str()};
  const test::ProgramRun install =
      test::RunBuiltProgramWith(KALD_CMAKE_COMMAND, stage.path(), options);
  ASSERT_EQ(install.code, 0) << install.output << install.errors;

  std::set<std::string> files;
  // Directories are skipped, so only files are compared with the expected set.
  for (const auto& entry : fs::recursive_directory_iterator(stage.path()))
    if (!entry.is_directory()) files.insert(fs::relative(entry.path(), stage.path()).string());
  const std::set<std::string> expected = ExpectedFiles();
  std::set<std::string> missing, extra;
  for (const std::string& name : expected)
    if (!files.contains(name)) missing.insert(name);
  for (const std::string& name : files)
    if (!expected.contains(name)) extra.insert(name);
  EXPECT_TRUE(missing.empty()) << "not installed:" << Listed(missing);
  EXPECT_TRUE(extra.empty()) << "installed besides:" << Listed(extra);

  // The programs run from where they landed; the documents are not executable.
  for (const std::string& program : kPrograms) {
    const fs::path installed = stage.path() / "usr" / KALD_INSTALL_BINDIR / program;
    // A program that did not install is already reported as missing above.
    if (!fs::exists(installed)) continue;
    const test::ProgramRun run =
        test::RunBuiltProgram(installed.string(), stage.path(), {"--version"});
    EXPECT_EQ(run.output, program + " " + std::string(ProjectVersion()) + "\n");
  }
  for (const std::string& name : expected) {
    // Only the man pages and documents under share/ are checked, and only those that were
    // installed.
    if (name.find("/share/") == std::string::npos || !fs::exists(stage.path() / name)) continue;
    const fs::perms perms = fs::status(stage.path() / name).permissions();
    EXPECT_EQ(perms & fs::perms::owner_exec, fs::perms::none) << name;
  }
}

TEST(Install, DebianPackageVersionIsTheProjectVersion) {
  // The first changelog line names the package and its version, which must be the project version
  // followed by a dash and the Debian revision.
  std::istringstream changelog(test::ReadFileBytes(fs::path(KALD_SOURCE_DIR) / "debian/changelog"));
  std::string first;
  std::getline(changelog, first);
  EXPECT_TRUE(first.starts_with("kaldris (" + std::string(ProjectVersion()) + "-")) << first;
}

}  // namespace
}  // namespace kald
