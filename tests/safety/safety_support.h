#pragma once

// Shared by the safety tests: a generated universe in which the race hunts and its territory
// grows, snapshots of whole folders, the race's footprint in the host files, and runs of the
// built programs with the fault shim preloaded.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "config/module_settings.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

namespace kald::test {

// Every regular file below a folder, by its path relative to the folder.
using FileTree = std::map<std::string, std::string>;
FileTree ReadTree(const std::filesystem::path& root);
// Empties the folder and writes the snapshot back.
void RestoreTree(const std::filesystem::path& root, const FileTree& tree);

// The module files that are written whole and must never be found torn.
inline const std::vector<std::string> kWholeFiles = {"FEDSPACE.DAT", "0&9PORTS.DAT", "MAXHOPS.DAT",
                                                     "KALDRIS.DAT"};

// Sectors whose nebula is the race's, by sector number.
std::set<int> RaceSectors(const std::filesystem::path& hostDir);
// Nebula name of every sector (index = sector number).
std::vector<std::string> SectorNebulae(const std::filesystem::path& hostDir);
// Sectors listed in the module folder's KALDRIS.UI (empty when there is none).
std::set<int> UninstallSectors(const std::filesystem::path& moduleDir);
// Corporations named like the race's.
int RaceCorporations(const std::filesystem::path& hostDir);

std::string ProgramPath(const std::string& program);

// The record size of a host file by its name; 0 for any other file.
std::size_t RecordSizeOf(const std::string& fileName);
// Where two snapshots differ, a line per file (its sizes and first differing byte, with the
// record number for a host file); empty when they are equal.
std::string Differences(const FileTree& expected, const FileTree& actual);
// The clock's time texts ("hh:mm:ss", with "AM" or "PM" when there) masked, so that runs made
// at different times compare equal when nothing else differs.
std::string WithoutClock(std::string bytes);
FileTree WithoutClock(FileTree tree);

// Failed properties of a sweep with the runs that showed them: one test failure per property.
class SweepFindings {
 public:
  void Add(const std::string& property, const std::string& run) { found_[property].push_back(run); }
  void Report(const std::string& what, long runs) const;

 private:
  std::map<std::string, std::vector<std::string>> found_;
};

// True in the AddressSanitizer build (the programs are built the same way as the tests).
bool SanitizerBuild();

// In the sanitizer build: options that make a sanitizer report end the program with a signal,
// so a run cannot pass for one that failed in an ordinary way. Nothing otherwise.
std::vector<std::string> SanitizerEnvironment();

// The environment that preloads the fault shim counting under `root`, for the given extra
// KALD_FAULT_* entries.
std::vector<std::string> FaultEnvironment(const std::filesystem::path& root,
                                          const std::vector<std::string>& settings);

// A generated universe with settings that make the race's ships hunt and its territory grow.
// The module folder and the host folder are side by side under one root, so a fault sweep can
// count the operations on either alone.
class SafetyUniverse {
 public:
  SafetyUniverse(int sectors, std::uint64_t seed);
  // The program run in the module folder with standard error captured and a time limit.
  ProgramRun Run(const std::string& program, const std::vector<std::string>& arguments = {},
                 const std::vector<std::string>& environment = {}) const;
  // The module and host folders as they are now, and put back.
  FileTree Snapshot() const { return ReadTree(root.path()); }
  void Restore(const FileTree& tree) const { RestoreTree(root.path(), tree); }

  TempDir root;
  std::chrono::seconds runLimit{30};  // a run still going then is killed
  std::filesystem::path module;
  std::filesystem::path host;
  ModuleSettings settings;
};

// The program started in `dir` (not waited for), with the same input and time limit.
StartedProgram StartProgramIn(const std::filesystem::path& dir, const std::string& program,
                              const std::vector<std::string>& arguments);

// The answer to the maximum course length prompt, for runs that find MAXHOPS.DAT unusable.
inline constexpr const char* kMaxHopsAnswer = "45\n";

}  // namespace kald::test
