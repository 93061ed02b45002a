#pragma once

// A module folder with a generated universe in its "host" subfolder, a complete KALDRIS.INI
// pointing at it and a MAXHOPS.DAT (so no prompt waits), and the built programs run in it.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "config/module_settings.h"
#include "support/program_run.h"
#include "support/settings_file.h"
#include "support/temp_dir.h"
#include "universe.h"

namespace kald::test {

class GeneratedHost {
 public:
  GeneratedHost(int sectors, std::uint64_t seed) : host(module / "host") {
    tools::WriteUniverse(tools::GenerateUniverse({sectors, seed}), host);
    settings.PathToTW = host.string();
    settings.DaysToRun = "1234567";
    settings.DaysToRestock = "1234567";
    settings.EnableSound = false;
    settings.ANSIInLog = false;
    WriteSettingsFile(module / "KALDRIS.INI", settings);
    WriteFileBytes(module / "MAXHOPS.DAT", " 45\r\n");
  }

  ProgramRun Run(const std::string& program, const std::vector<std::string>& arguments = {}) {
    return RunBuiltProgram(std::string(KALD_BIN_DIR) + "/" + program, module.path(), arguments);
  }
  std::string HostFile(const std::string& name) const { return ReadFileBytes(host / name); }
  // Every file of a folder by name.
  static std::map<std::string, std::string> Files(const std::filesystem::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
      if (entry.is_regular_file())
        files[entry.path().filename().string()] = ReadFileBytes(entry.path());
    return files;
  }

  TempDir module;
  std::filesystem::path host;
  ModuleSettings settings;
};

}  // namespace kald::test
