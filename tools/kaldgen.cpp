// kaldgen: writes a complete host universe for trying the module out, and advances the host's
// day as the host game's own daily maintenance would.
//
//   kaldgen create DIR [SECTORS [SEED]]   a new universe in DIR (default 1000 sectors, seed 1)
//   kaldgen nextday DIR                    Today + 1 in DIR/TWCFIG.DAT

#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>

#include "console/console.h"
#include "console/text.h"
#include "hoststore/host_store.h"
#include "universe.h"

namespace {

int Usage() {
  std::cerr << "usage: kaldgen create DIR [SECTORS [SEED]]\n"
               "       kaldgen nextday DIR\n";
  return 2;
}

int Create(const std::string& dir, int sectors, std::uint64_t seed) {
  if (sectors < kald::tools::kMinUniverseSectors || sectors > kald::tools::kMaxUniverseSectors) {
    std::cerr << "kaldgen: SECTORS must be " << kald::tools::kMinUniverseSectors << " to "
              << kald::tools::kMaxUniverseSectors << "\n";
    return 2;
  }
  kald::tools::Universe universe = kald::tools::GenerateUniverse({sectors, seed});
  kald::tools::WriteUniverse(universe, dir);
  std::cout << "Universe of " << sectors << " sectors (seed " << seed << ") written to " << dir
            << "\n";
  return 0;
}

int NextDay(const std::string& dir) {
  kald::Console console(kald::Console::DetectOutput());
  kald::HostStore store(console);
  store.SetHostDirectory(dir);
  if (!store.OpenConfig()) return 1;
  auto& config = store.Config();
  config.set(kald::GameConfig::Today, static_cast<std::int16_t>(store.Today() + 1));
  store.WriteConfig();
  std::cout << "Host day is now " << store.Today() << "\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    std::string command = argc > 1 ? argv[1] : "";
    if (command == "create" && argc >= 3 && argc <= 5) {
      int sectors = argc > 3 ? kald::StrToInt(argv[3]) : 1000;
      std::uint64_t seed = argc > 4 ? std::strtoull(argv[4], nullptr, 10) : 1;
      return Create(argv[2], sectors, seed);
    }
    if (command == "nextday" && argc == 3) return NextDay(argv[2]);
    return Usage();
  } catch (const std::exception& error) {
    std::cerr << "kaldgen: " << error.what() << "\n";
    return 1;
  }
}
