// kaldgen: writes a complete host universe for trying the module out, and advances the host's
// day as the host game's own daily maintenance would.
//
//   kaldgen create DIR [SECTORS [SEED]] [--users N] [--ships N] [--planets N] [--messages N]
//                                          a new universe in DIR (default 1000 sectors, seed 1)
//   kaldgen nextday DIR                    Today + 1 in DIR/TWCFIG.DAT

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "console/console.h"
#include "hoststore/host_store.h"
#include "runtime/program_info.h"
#include "runtime/text.h"
#include "universe.h"

namespace {

constexpr std::string_view kHelp = R"(Usage: kaldgen create DIR [SECTORS [SEED]] [GROWTH...]
       kaldgen nextday DIR

Writes a complete host game universe for trying the module out, and moves a
host's day forward as the host game's own daily maintenance does.

Commands:
  create DIR [SECTORS [SEED]]  a new universe (the host's TW*.DAT files) in
                               DIR: 20 to 5000 sectors (default 1000), seed 1
  nextday DIR                  Today + 1 in DIR/TWCFIG.DAT

Growth (larger host files, for timing and runs at scale):
  --users N                    TWUSER.DAT with records 1..N (added ones empty)
  --ships N                    TWSHIP.DAT with records 1..N
  --planets N                  TWPLAN.DAT with records 1..N
  --messages N                 TWSMF.DAT with N records (nine in ten in use)
  --in-use N                   one added ship and planet in N in use (default 2;
                               0: none)
  N is at most 32767 (messages: 10000000)

Switches:
  --help, -h, -?, /?           show this help
  --version                    show the version

Exit codes:
  0   done
  1   the universe could not be written, or DIR/TWCFIG.DAT could not be read
  2   wrong arguments (the usage goes to standard error)

See the README for the full guide.
)";

constexpr kald::ProgramInfo kInfo{"kaldgen", kHelp};
// Limit for --messages; the other growth switches use kMaxGrownRecords.
constexpr int kMaxMessages = 10'000'000;

int Usage() {
  std::cerr << "usage: kaldgen create DIR [SECTORS [SEED]] [--users N] [--ships N] "
               "[--planets N] [--messages N] [--in-use N]\n"
               "       kaldgen nextday DIR\n";
  // Exit code 2 means wrong arguments.
  return 2;
}

int Create(const std::string& dir, int sectors, std::uint64_t seed,
           const kald::tools::GrowthOptions& growth) {
  // The size is checked before anything is generated, so an out-of-range SECTORS writes nothing.
  if (sectors < kald::tools::kMinUniverseSectors || sectors > kald::tools::kMaxUniverseSectors) {
    std::cerr << "kaldgen: SECTORS must be " << kald::tools::kMinUniverseSectors << " to "
              << kald::tools::kMaxUniverseSectors << "\n";
    return 2;
  }
  kald::tools::Universe universe = kald::tools::GenerateUniverse({sectors, seed});
  // Growth uses the same seed as generation, so create with the same arguments is repeatable.
  kald::tools::GrowUniverse(universe, growth, seed);
  kald::tools::WriteUniverse(universe, dir);
  std::cout << "Universe of " << sectors << " sectors (seed " << seed << ") written to " << dir
            << "\n";
  return 0;
}

int NextDay(const std::string& dir) {
  // Unlike the test fixture's silent console, this one writes wherever DetectOutput decides.
  kald::Console console(kald::Console::DetectOutput());
  kald::HostStore store(console);
  store.SetHostDirectory(dir);
  // A config that cannot be read gives exit code 1, and nothing is written.
  if (!store.OpenConfig()) return 1;
  auto& config = store.Config();
  // Reads Today, adds one and writes the whole config back; the value is narrowed to 16 bits.
  config.set(kald::GameConfig::Today, static_cast<std::int16_t>(store.Today() + 1));
  store.WriteConfig();
  std::cout << "Host day is now " << store.Today() << "\n";
  return 0;
}

// The growth switches after the positional arguments; false on anything else.
bool ReadGrowth(std::vector<std::string>& args, kald::tools::GrowthOptions& growth) {
  // Maps each switch to its GrowthOptions member, so a single loop can set any of them.
  const std::pair<std::string_view, int kald::tools::GrowthOptions::*> switches[] = {
      {"--users", &kald::tools::GrowthOptions::users},
      {"--ships", &kald::tools::GrowthOptions::ships},
      {"--planets", &kald::tools::GrowthOptions::planets},
      {"--messages", &kald::tools::GrowthOptions::messages},
      {"--in-use", &kald::tools::GrowthOptions::inUseOneIn}};
  std::vector<std::string> positional;
  for (std::size_t i = 0; i < args.size(); ++i) {
    auto known = std::find_if(std::begin(switches), std::end(switches),
                              [&](const auto& entry) { return entry.first == args[i]; });
    if (known == std::end(switches)) {
      // An unknown "--" switch fails. Any other word is kept as a positional argument, so switches
      // may also stand between positional arguments.
      if (args[i].starts_with("--")) return false;
      positional.push_back(args[i]);
      continue;
    }
    // A switch with no value after it fails.
    if (i + 1 >= args.size()) return false;
    const int limit = known->first == "--messages" ? kMaxMessages : kald::tools::kMaxGrownRecords;
    const int value = kald::StrToInt(args[++i]);
    // --in-use may be 0, while the other switches need at least 1, so "--users 0" is rejected.
    const int lowest = known->first == "--in-use" ? 0 : 1;
    if (value < lowest || value > limit) return false;
    growth.*(known->second) = value;
  }
  // On success, args keeps only the positional arguments, in their original order.
  args = positional;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (auto code = kald::HandleInfoSwitches(argc, argv, kInfo, std::cout)) return *code;
  try {
    std::string command = argc > 1 ? argv[1] : "";
    // Skips the program name and the command; std::min stops the start from passing the end when
    // there is no command.
    std::vector<std::string> args(argv + std::min(argc, 2), argv + argc);
    kald::tools::GrowthOptions growth;
    // create needs DIR and takes at most SECTORS and SEED after it, once the growth switches are
    // removed.
    if (command == "create" && ReadGrowth(args, growth) && !args.empty() && args.size() <= 3) {
      int sectors = args.size() > 1 ? kald::StrToInt(args[1]) : 1000;
      // strtoull returns 0 for text that is not a number, so such a SEED becomes seed 0.
      std::uint64_t seed = args.size() > 2 ? std::strtoull(args[2].c_str(), nullptr, 10) : 1;
      return Create(args[0], sectors, seed, growth);
    }
    // nextday takes exactly one argument, DIR.
    if (command == "nextday" && argc == 3) return NextDay(argv[2]);
    return Usage();
  } catch (const std::exception& error) {
    // Any exception, for example from writing the universe, ends the run with exit code 1.
    std::cerr << "kaldgen: " << error.what() << "\n";
    return 1;
  }
}
