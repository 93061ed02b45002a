// The module-file unit: only regular files, no link followed for writing, whole files replaced
// or left alone, appends that start on a line of their own.

#include "runtime/module_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "support/temp_dir.h"

namespace kald {
namespace {

namespace fs = std::filesystem;
using test::ReadFileBytes;
using test::TempDir;
using test::WriteFileBytes;

// What can stand under a module file's name besides the file itself.
enum class Planted { Fifo, Folder, LinkOut, DanglingLink };

// Sets up a module folder whose module-file name is taken by something other than a regular file,
// plus a separate outside folder. A write that followed a link would therefore land outside the
// module folder.
struct Planting {
  TempDir module;
  TempDir outside;
  fs::path name;
  fs::path target;

  explicit Planting(Planted kind) : name(module / "KALDRIS.DAT"), target(outside / "victim") {
    switch (kind) {
      case Planted::Fifo:
        // Opening a FIFO to write blocks until a reader appears, and opening it to read blocks
        // until a writer appears, so any plain open of this name would hang the test.
        mkfifo(name.c_str(), 0666);
        break;
      case Planted::Folder:
        fs::create_directory(name);
        break;
      case Planted::LinkOut:
        WriteFileBytes(target, "precious");
        fs::create_symlink(target, name);
        break;
      case Planted::DanglingLink:
        // The link points at a target that does not exist yet, so following it to create a file
        // would make the target appear in the outside folder.
        fs::create_symlink(target, name);
        break;
    }
  }
};

class PlantedName : public testing::TestWithParam<Planted> {};

TEST_P(PlantedName, NoWriteLandsAnywhereAndNothingBlocks) {
  // The test name claims nothing blocks, so the FIFO case only finishes if no code path here opens
  // the FIFO in a blocking way.
  Planting p(GetParam());
  const std::string name = p.name.string();
  // Replacing must fail for every planted kind, including a link to a regular file.
  EXPECT_NE(ReplaceModuleFile(name, "1\r\n2\r\n"), 0);
  // Every open mode must refuse the name, including CreateNew and Truncate, and must leave the
  // writer closed.
  for (auto mode : {ModuleFileWriter::Mode::Append, ModuleFileWriter::Mode::AppendOrCreate,
                    ModuleFileWriter::Mode::CreateNew, ModuleFileWriter::Mode::Truncate}) {
    ModuleFileWriter writer;
    EXPECT_NE(writer.Open(name, mode), 0);
    EXPECT_FALSE(writer.IsOpen());
  }
  EXPECT_EQ(ReadFileBytes(p.target), GetParam() == Planted::LinkOut ? "precious" : "");
  // For a dangling link, the target must not have been created by following the link.
  EXPECT_FALSE(fs::exists(fs::symlink_status(p.target)) && GetParam() == Planted::DanglingLink);
  // Nothing but the planted name is left in the module folder (no temporary file).
  EXPECT_EQ(std::distance(fs::directory_iterator(p.module.path()), fs::directory_iterator()), 1);
}

TEST_P(PlantedName, ReadsAsAFileThatCannotBeOpenedUnlessALinkToAFile) {
  Planting p(GetParam());
  const ModuleFileRead read = ReadModuleFile(p.name.string());
  if (GetParam() == Planted::LinkOut) {
    // Reading through a link stays allowed: an operator's linked settings file.
    EXPECT_TRUE(read.ok());
    EXPECT_EQ(read.contents, "precious");
  } else {
    EXPECT_FALSE(read.ok());
    // A dangling link counts as Missing, the same as an absent file, while a FIFO or folder counts
    // as NotOpened.
    EXPECT_EQ(read.outcome,
              GetParam() == Planted::DanglingLink ? ReadOutcome::Missing : ReadOutcome::NotOpened);
  }
}

// Gives each parameter a readable test name; the default branch covers DanglingLink.
INSTANTIATE_TEST_SUITE_P(Names, PlantedName,
                         testing::Values(Planted::Fifo, Planted::Folder, Planted::LinkOut,
                                         Planted::DanglingLink),
                         [](const auto& info) {
                           switch (info.param) {
                             case Planted::Fifo:
                               return "Fifo";
                             case Planted::Folder:
                               return "Folder";
                             case Planted::LinkOut:
                               return "LinkOut";
                             default:
                               return "DanglingLink";
                           }
                         });

TEST(ModuleFile, ReplaceWritesWholeAndLeavesNoTemporaryFile) {
  TempDir dir;
  const std::string name = (dir / "FEDSPACE.DAT").string();
  ASSERT_EQ(ReplaceModuleFile(name, "old\r\n"), 0);
  ASSERT_EQ(ReplaceModuleFile(name, "new\r\n"), 0);
  EXPECT_EQ(ReadFileBytes(name), "new\r\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(ModuleFile, AFailedReplaceLeavesTheOldFile) {
  TempDir dir;
  const std::string name = (dir / "MAXHOPS.DAT").string();
  WriteFileBytes(name, " 45\r\n");
  // No descriptor left for the temporary file (root ignores folder permissions, not this).
  rlimit saved{};
  getrlimit(RLIMIT_NOFILE, &saved);
  const int probe = open("/dev/null", O_RDONLY);
  close(probe);
  rlimit limited = saved;
  limited.rlim_cur = static_cast<rlim_t>(probe);
  setrlimit(RLIMIT_NOFILE, &limited);
  const int error = ReplaceModuleFile(name, "255\r\n");
  // The limit is restored before any expectation, so a failure here does not starve the rest of
  // the test run of descriptors.
  setrlimit(RLIMIT_NOFILE, &saved);
  // The failure comes back as an errno value, and the file keeps its former bytes.
  EXPECT_EQ(error, EMFILE);
  EXPECT_EQ(ReadFileBytes(name), " 45\r\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(ModuleFile, ReadTellsMissingFromUnreadable) {
  TempDir dir;
  EXPECT_EQ(ReadModuleFile((dir / "none").string()).outcome, ReadOutcome::Missing);
  WriteFileBytes(dir / "KALDRIS.INI", "[GLOBAL]\r\n");
  const ModuleFileRead read = ReadModuleFile((dir / "KALDRIS.INI").string());
  EXPECT_TRUE(read.ok());
  EXPECT_EQ(read.contents, "[GLOBAL]\r\n");
}

TEST(ModuleFile, LinesEndWithCrLfOrLfAndAreCut) {
  // The second argument caps each line's length and the third caps the line count; a last line
  // without a line end is still kept.
  EXPECT_EQ(SplitModuleLines("a\r\nbc\nlast", 255, 10),
            (std::vector<std::string>{"a", "bc", "last"}));
  EXPECT_EQ(SplitModuleLines("abcdef\r\n", 3, 10), (std::vector<std::string>{"abc"}));
  EXPECT_EQ(SplitModuleLines("1\n2\n3\n", 255, 2), (std::vector<std::string>{"1", "2"}));
  // Empty input yields no lines, not one empty line.
  EXPECT_TRUE(SplitModuleLines("", 255, 10).empty());
}

TEST(ModuleFile, AppendedLinesStartOnALineOfTheirOwn) {
  TempDir dir;
  const std::string name = (dir / "KALDRIS.UI").string();
  // Because the file does not end on a line end, the first append must add CRLF before its own
  // text. The second append finds the file ending on a line end and adds nothing, giving exactly
  // one inserted CRLF.
  WriteFileBytes(name, "  12Old Nebula");  // cut short: no line end
  for (int i = 0; i < 2; ++i) {
    ModuleFileWriter writer;
    ASSERT_EQ(writer.OpenForLines(name, ModuleFileWriter::Mode::AppendOrCreate), 0);
    ASSERT_EQ(writer.Write(i == 0 ? "  13\r\n" : "  14\r\n"), 0);
    ASSERT_EQ(writer.Close(), 0);
  }
  EXPECT_EQ(ReadFileBytes(name), "  12Old Nebula\r\n  13\r\n  14\r\n");
}

TEST(ModuleFile, CreateNewNeverTouchesAnExistingFile) {
  TempDir dir;
  const std::string name = (dir / "KALDRIS.UI").string();
  WriteFileBytes(name, "  12\r\n");
  ModuleFileWriter writer;
  EXPECT_EQ(writer.Open(name, ModuleFileWriter::Mode::CreateNew), EEXIST);
  EXPECT_EQ(ReadFileBytes(name), "  12\r\n");
}

// The link itself is removed and its target is left untouched; a folder is refused with EISDIR and
// stays in place.
TEST(ModuleFile, DeleteRemovesALinkNeverItsTargetAndNoFolder) {
  TempDir dir;
  WriteFileBytes(dir / "target", "kept");
  fs::create_symlink(dir / "target", dir / "KALDRIS.DAT");
  EXPECT_EQ(DeleteModuleFile((dir / "KALDRIS.DAT").string()), 0);
  EXPECT_EQ(ReadFileBytes(dir / "target"), "kept");
  fs::create_directory(dir / "FEDSPACE.DAT");
  EXPECT_EQ(DeleteModuleFile((dir / "FEDSPACE.DAT").string()), EISDIR);
  EXPECT_TRUE(fs::is_directory(dir / "FEDSPACE.DAT"));
}

TEST(ModuleFile, RenameAndLinkNeverReplace) {
  TempDir dir;
  WriteFileBytes(dir / "KALDRIS.INI", "new");
  WriteFileBytes(dir / "KALDRIS.000", "oldest");
  // Neither rename nor link replaces an existing name, and both report EEXIST.
  EXPECT_EQ(RenameModuleFile((dir / "KALDRIS.INI").string(), (dir / "KALDRIS.000").string()),
            EEXIST);
  EXPECT_EQ(LinkModuleFile((dir / "KALDRIS.INI").string(), (dir / "KALDRIS.000").string()), EEXIST);
  EXPECT_EQ(ReadFileBytes(dir / "KALDRIS.000"), "oldest");
  EXPECT_EQ(RenameModuleFile((dir / "KALDRIS.INI").string(), (dir / "KALDRIS.001").string()), 0);
  EXPECT_EQ(ReadFileBytes(dir / "KALDRIS.001"), "new");
  EXPECT_FALSE(fs::exists(dir / "KALDRIS.INI"));
}

// What a replacement killed before its rename leaves goes; nothing else does.
TEST(ModuleFile, LeftoverTemporariesAreRemovedAndNothingElse) {
  TempDir dir;
  for (const char* name :
       {"KALDRIS.DAT.0badcafe.tmp", "FEDSPACE.DAT.12345678.tmp", "KALDRIS.INI.12345678.tmp",
        "KALDRIS.DAT.nothex00.tmp", "KALDRIS.DAT.tmp", "KALDRIS.DAT"})
    WriteFileBytes(dir / name, "x");
  // Only names of the form listed-name.eight-hex-digits.tmp are removed. A name that is not
  // listed, a middle part that is not hex, a missing middle part and the module file itself all
  // stay.
  RemoveLeftoverTemporaries(dir.str(), {"KALDRIS.DAT", "FEDSPACE.DAT"});
  EXPECT_FALSE(fs::exists(dir / "KALDRIS.DAT.0badcafe.tmp"));
  EXPECT_FALSE(fs::exists(dir / "FEDSPACE.DAT.12345678.tmp"));
  for (const char* kept :
       {"KALDRIS.INI.12345678.tmp", "KALDRIS.DAT.nothex00.tmp", "KALDRIS.DAT.tmp", "KALDRIS.DAT"})
    EXPECT_TRUE(fs::exists(dir / kept)) << kept;
}

}  // namespace
}  // namespace kald
