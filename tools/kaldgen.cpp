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
#include "runtime/program_info.h"
#include "universe.h"

namespace {

constexpr std::string_view kHelp = R"(Usage: kaldgen create DIR [SECTORS [SEED]]
       kaldgen nextday DIR

Writes a complete host game universe for trying the module out, and moves a
host's day forward as the host game's own daily maintenance does.

Commands:
  create DIR [SECTORS [SEED]]  a new universe (the host's TW*.DAT files) in
                               DIR: 20 to 5000 sectors (default 1000), seed 1
  nextday DIR                  Today + 1 in DIR/TWCFIG.DAT
  --help, -h, -?, /?           show this help
  --version                    show the version

Exit codes:
  0   done
  1   the universe could not be written, or DIR/TWCFIG.DAT could not be read
  2   wrong arguments (the usage goes to standard error)

See the README for the full guide.
)";

constexpr kald::ProgramInfo kInfo{"kaldgen", kHelp};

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
  if (auto code = kald::HandleInfoSwitches(argc, argv, kInfo, std::cout)) return *code;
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
