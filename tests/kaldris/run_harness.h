#pragma once

// A daily run on a small hand-built universe: the host fixture with the race installed, the
// program context the run needs, and the run state over it.

#include <memory>
#include <sstream>
#include <string>

#include "config/module_settings.h"
#include "console/console.h"
#include "console/sound.h"
#include "hoststore/host_store.h"
#include "kaldris/run_state.h"
#include "navigation/navigator.h"
#include "navigation/warp_array.h"
#include "runtime/random.h"
#include "support/host_fixture.h"
#include "support/race_fixture.h"
#include "support/scripted_random.h"
#include "support/temp_dir.h"

namespace kald::test {

class SilentTone : public ToneGenerator {
 public:
  void SetFrequency(int) override {}
  void Off() override {}
};

// Settings that keep a test's encounters quiet: no drops, no sound, no message deletion lines.
ModuleSettings QuietSettings();

class RunHarness {
 public:
  explicit RunHarness(HostSetup hostSetup = {}, RaceSetup raceSetup = {}, bool installRace = true);

  // Opens the host files, loads the warp table (unless the test leaves that to the daily
  // driver) and makes the run state; call after the universe is built and the settings are set.
  RunState& Start(std::uint64_t seed = 1, bool loadWarpTable = true);
  RunState& run() { return *run_; }

  // The progress lines so far as plain text.
  std::string Transcript() const { return console.Transcript(); }

  template <typename R>
  R Read(int n) const {
    return host.Read<R>(n);
  }

  HostFixture host;
  RaceSetup race;
  TempDir moduleDir;
  ModuleSettings settings = QuietSettings();
  Console console{Console::Output::None};
  HostStore store{console};
  ScriptedRandom random;
  std::unique_ptr<WarpArray> warps;
  std::istringstream answers;
  std::unique_ptr<Navigator> navigator;
  SilentTone tone;

 private:
  std::unique_ptr<RunState> run_;
};

// Counts the occurrences of `needle` in `text`.
int CountOf(const std::string& text, const std::string& needle);

}  // namespace kald::test
