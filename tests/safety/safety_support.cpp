/*
 * Helpers for the safety tests. Folders are snapshotted into a FileTree (path relative to the
 * root, mapped to the file's bytes) and written back from one. Host record files are read to list
 * nebulae, race sectors and corporations. Two trees are compared with record positions in the
 * report, and clock times are masked so runs at different moments compare equal. Environments are
 * built for sanitizer and fault-shim runs. SafetyUniverse makes a generated host folder and a
 * module folder with settings under one root, and its Run starts a built program in that module
 * folder.
 */
#include "safety/safety_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "config/race_identity.h"
#include "config/uninstall_file.h"
#include "hoststore/host_files.h"
#include "hoststore/records.h"
#include "support/host_fixture.h"
#include "support/settings_file.h"
#include "support/temp_dir.h"
#include "universe.h"

namespace kald::test {

namespace {

// The timeout for programs started by StartProgramIn; SafetyUniverse::Run uses its own runLimit
// instead.
constexpr std::chrono::seconds kRunLimit{30};

}  // namespace

// Keys are paths relative to `root`. Directories, FIFOs and symbolic links, including links to
// regular files, are left out, so a tree never records a link as its target's bytes.
FileTree ReadTree(const std::filesystem::path& root) {
  FileTree tree;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
    if (entry.is_regular_file() && !entry.is_symlink())
      tree[std::filesystem::relative(entry.path(), root).string()] = ReadFileBytes(entry.path());
  return tree;
}

// Every entry under `root` is removed first, so files made after the snapshot disappear. Only
// directories that hold a file come back, since ReadTree records no empty directory.
void RestoreTree(const std::filesystem::path& root, const FileTree& tree) {
  for (const auto& entry : std::filesystem::directory_iterator(root))
    std::filesystem::remove_all(entry.path());
  for (const auto& [name, bytes] : tree) {
    const std::filesystem::path file = root / name;
    std::filesystem::create_directories(file.parent_path());
    WriteFileBytes(file, bytes);
  }
}

std::vector<std::string> SectorNebulae(const std::filesystem::path& hostDir) {
  std::vector<std::string> names;
  for (const SectorRecord& sector :
       test::RecordsOf<SectorRecord>(ReadFileBytes(hostDir / "TWSECT.DAT")))
    names.push_back(sector.get(SectorRecord::Nebula));
  return names;
}

std::set<int> RaceSectors(const std::filesystem::path& hostDir) {
  std::set<int> sectors;
  const std::vector<std::string> names = SectorNebulae(hostDir);
  // Record 0 is never counted, so the returned numbers are record indexes from 1 upward.
  for (std::size_t s = 1; s < names.size(); ++s)
    if (names[s] == race::kHomeNebula) sectors.insert(static_cast<int>(s));
  return sectors;
}

std::set<int> UninstallSectors(const std::filesystem::path& moduleDir) {
  std::set<int> sectors;
  const std::string text = ReadFileBytes(moduleDir / std::string(kUninstallFileName));
  // Splits on '\n' and drops one trailing '\r', so LF and CRLF files give the same lines. A final
  // newline ends the loop without parsing an empty line.
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + at, end - at);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    sectors.insert(ParseUninstallLine(line).sector);
    at = end + 1;
  }
  return sectors;
}

int RaceCorporations(const std::filesystem::path& hostDir) {
  int count = 0;
  for (const CorpRecord& corp : test::RecordsOf<CorpRecord>(ReadFileBytes(hostDir / "TWCORP.DAT")))
    count += corp.get(CorpRecord::Name) == race::kCorpName ? 1 : 0;
  return count;
}

std::string ProgramPath(const std::string& program) {
  return std::string(KALD_BIN_DIR) + "/" + program;
}

// Gives 0 for a name not in kHostFiles; Differences takes 0 to mean "no record position".
std::size_t RecordSizeOf(const std::string& fileName) {
  for (const HostFileInfo& info : kHostFiles)
    if (info.name == fileName) return info.recordSize;
  return 0;
}

// Gives an empty string when the trees match, otherwise one line per missing, differing or extra
// file. For example, with 100-byte records and a first difference at byte 250 of a 1000-byte file,
// the line ends "(record 2 of 10)".
std::string Differences(const FileTree& expected, const FileTree& actual) {
  std::string text;
  for (const auto& [name, bytes] : expected) {
    const auto found = actual.find(name);
    if (found == actual.end()) {
      text += name + ": missing\n";
      continue;
    }
    const std::string& now = found->second;
    if (now == bytes) continue;
    const std::size_t size = RecordSizeOf(std::filesystem::path(name).filename().string());
    // Both ends are given, so when one file is a prefix of the other, `at` is the shorter length.
    const auto at = static_cast<std::size_t>(
        std::mismatch(bytes.begin(), bytes.end(), now.begin(), now.end()).first - bytes.begin());
    text += name + ": " + std::to_string(now.size()) + " bytes for " +
            std::to_string(bytes.size()) + ", first difference at byte " + std::to_string(at);
    if (size != 0)
      text += " (record " + std::to_string(at / size) + " of " +
              std::to_string(bytes.size() / size) + ")";
    text += "\n";
  }
  for (const auto& [name, bytes] : actual)
    if (!expected.contains(name)) text += name + ": there, but should not be\n";
  return text;
}

// Replaces the digits of each HH:MM:SS with '#' and the A or P of a following " AM"/" PM", keeping
// lengths. "12:00:00 PM" becomes "##:##:## #M". The skip of 7, plus the loop's step, moves past
// the whole time.
std::string WithoutClock(std::string bytes) {
  auto digit = [&bytes](std::size_t at) { return bytes[at] >= '0' && bytes[at] <= '9'; };
  for (std::size_t at = 0; at + 8 <= bytes.size(); ++at) {
    if (!(digit(at) && digit(at + 1) && bytes[at + 2] == ':' && digit(at + 3) && digit(at + 4) &&
          bytes[at + 5] == ':' && digit(at + 6) && digit(at + 7)))
      continue;
    for (std::size_t i : {0, 1, 3, 4, 6, 7})
      bytes[at + i] = '#';
    if (at + 11 <= bytes.size() && bytes[at + 8] == ' ' &&
        (bytes[at + 9] == 'A' || bytes[at + 9] == 'P') && bytes[at + 10] == 'M')
      bytes[at + 9] = '#';
    at += 7;
  }
  return bytes;
}

FileTree WithoutClock(FileTree tree) {
  for (auto& [name, bytes] : tree)
    bytes = WithoutClock(std::move(bytes));
  return tree;
}

// Adds one failure per property found, naming how many of `runs` showed it and at most six example
// cases. It adds none when nothing was found.
void SweepFindings::Report(const std::string& what, long runs) const {
  for (const auto& [property, cases] : found_) {
    std::string examples;
    for (std::size_t i = 0; i < std::min<std::size_t>(cases.size(), 6); ++i)
      examples += "\n    " + cases[i];
    ADD_FAILURE() << what << ": " << property << " in " << cases.size() << " of " << runs
                  << " runs, e.g." << examples;
  }
}

// GCC defines __SANITIZE_ADDRESS__; Clang reports the address sanitizer through __has_feature.
bool SanitizerBuild() {
#if defined(__SANITIZE_ADDRESS__)
  return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  return true;
#else
  return false;
#endif
#else
  return false;
#endif
}

namespace {

// Appends to any inherited value with ':' between, so the caller's own sanitizer settings are kept
// and these options come after them.
std::string WithOptions(const char* variable, const std::string& options) {
  const char* inherited = std::getenv(variable);
  return std::string(variable) + "=" +
         (inherited != nullptr && *inherited != '\0' ? std::string(inherited) + ":" : "") + options;
}

}  // namespace

std::vector<std::string> SanitizerEnvironment() {
  if (!SanitizerBuild()) return {};
  return {WithOptions("ASAN_OPTIONS", "abort_on_error=1"),
          WithOptions("UBSAN_OPTIONS", "abort_on_error=1")};
}

// The caller's settings are appended last, so its KALD_FAULT_* entries follow the shim and root
// entries.
std::vector<std::string> FaultEnvironment(const std::filesystem::path& root,
                                          const std::vector<std::string>& settings) {
  std::vector<std::string> environment = {std::string("LD_PRELOAD=") + KALD_FAULT_SHIM,
                                          "KALD_FAULT_ROOT=" + root.string()};
  // The sanitizer runtime wants to be loaded first; the shim is loaded before it.
  if (SanitizerBuild())
    environment.push_back(WithOptions("ASAN_OPTIONS", "abort_on_error=1:verify_asan_link_order=0"));
  environment.insert(environment.end(), settings.begin(), settings.end());
  return environment;
}

// Every weekday runs and restocks, so a run is not skipped for its day. KALDRIS.INI and
// MAXHOPS.DAT go in the module folder, and the generated universe goes in the host folder.
SafetyUniverse::SafetyUniverse(int sectors, std::uint64_t seed)
    : module(root / "module"), host(root / "host") {
  std::filesystem::create_directory(module);
  tools::WriteUniverse(tools::GenerateUniverse({sectors, seed}), host);
  settings.PathToTW = host.string();
  settings.DaysToRun = "1234567";
  settings.DaysToRestock = "1234567";
  settings.TurnsPerDay = 250;
  settings.EnableSound = false;
  settings.ANSIInLog = false;
  WriteSettingsFile(module / "KALDRIS.INI", settings);
  WriteFileBytes(module / "MAXHOPS.DAT", " 45\r\n");
}

// The sanitizer entries are always first and the caller's after them.
ProgramRun SafetyUniverse::Run(const std::string& program,
                               const std::vector<std::string>& arguments,
                               const std::vector<std::string>& environment) const {
  ProgramRunOptions options;
  options.arguments = arguments;
  options.input = kMaxHopsAnswer;
  options.environment = SanitizerEnvironment();
  // Later entries win: the fault shim's sanitizer options replace the plain ones.
  options.environment.insert(options.environment.end(), environment.begin(), environment.end());
  options.timeout = runLimit;
  return RunBuiltProgramWith(ProgramPath(program), module, options);
}

// Starts a program in any folder and returns at once, with the fixed kRunLimit rather than a
// universe's runLimit.
StartedProgram StartProgramIn(const std::filesystem::path& dir, const std::string& program,
                              const std::vector<std::string>& arguments) {
  ProgramRunOptions options;
  options.arguments = arguments;
  options.input = kMaxHopsAnswer;
  options.environment = SanitizerEnvironment();
  options.timeout = kRunLimit;
  return StartBuiltProgram(ProgramPath(program), dir, options);
}

}  // namespace kald::test
