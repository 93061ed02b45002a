// The INI reader and the settings loader on arbitrary file contents: no crash, no value beyond
// its limits.

#include <unistd.h>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "config/ini_file.h"
#include "config/settings_keys.h"
#include "config/settings_loader.h"
#include "console/console.h"
#include "runtime/random.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The name carries the process id, so that parallel fuzz workers each write their own file; the
  // same file is overwritten for every input.
  static const std::string path = "/tmp/kald_ini_fuzz_" + std::to_string(getpid()) + ".ini";
  if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data, 1, size, file);
    std::fclose(file);
  } else {
    // An input that cannot be written to the file is skipped.
    return 0;
  }
  kald::IniFile ini;
  if (ini.OpenIni(path)) {
    // Every known key is read back; a value longer than one INI line traps.
    for (const kald::SettingKey& key : kald::kSettingKeys)
      if (ini.GetIniValue(key.section, key.key).size() > kald::kIniLineLength) __builtin_trap();
    ini.CloseIni();
  }
  kald::Console console(kald::Console::Output::None);
  kald::Random random(1);
  kald::ModuleSettings settings;
  kald::LoadModuleSettings(settings, console, random, 6, path);
  // The traps enforce the loader's limits: path at most 79, day list at most 7, password 1 to 8
  // characters, fighter mode at most 2.
  if (settings.PathToTW.size() > 79 || settings.DaysToRun.size() > 7 ||
      settings.RacePassword.size() > 8 || settings.RacePassword.empty() ||
      settings.DroppedFighterMode > 2)
    __builtin_trap();
  return 0;
}
