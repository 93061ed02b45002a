/*
 * Builds the context a test run needs over a host fixture. The constructor can install the race
 * into the host files and the temporary module directory. Start seeds the scripted random source,
 * opens the store on the host directory, and builds the warp array, the navigator over it, and
 * then the run state over all of them. Each call to Start replaces the navigator and the run
 * state.
 */
#include "run_harness.h"

namespace kald::test {

ModuleSettings QuietSettings() {
  ModuleSettings settings;
  settings.AllowFighterMineDrop = false;
  settings.EnableSound = false;
  settings.KillMessages = false;
  settings.EnableLogging = false;
  settings.RunToday = true;
  settings.RestockToday = true;
  return settings;
}

RunHarness::RunHarness(HostSetup hostSetup, RaceSetup raceSetup, bool installRace)
    : host(hostSetup), race(raceSetup) {
  if (installRace) InstallRace(host, race, moduleDir.path());
}

RunState& RunHarness::Start(std::uint64_t seed, bool loadWarpTable) {
  random.Seed(seed);
  store.SetHostDirectory(host.Dir());
  store.OpenConfig();
  store.OpenHostFiles();
  std::ostringstream ignored;
  warps = CreateWarpArray(ignored);
  navigator = std::make_unique<Navigator>(*warps, store, console, settings, answers,
                                          moduleDir.path());
  if (loadWarpTable) navigator->LoadWarpTable();
  run_ = std::make_unique<RunState>(store, console, settings, random, *navigator, tone,
                                    race.homeSector, race.corp);
  run_->moduleDir = moduleDir.path();
  return *run_;
}

int CountOf(const std::string& text, const std::string& needle) {
  int count = 0;
  // The next search starts one past each match, so overlapping matches count: "aa" occurs twice in
  // "aaa".
  for (auto at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) {
    ++count;
  }
  return count;
}

}  // namespace kald::test
