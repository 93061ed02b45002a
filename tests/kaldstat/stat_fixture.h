#pragma once

// A hand-built universe with the race in it, a module folder pointing at it, and kaldstat (or
// any other program) run there with standard output and standard error kept apart.

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/host_fixture.h"
#include "support/race_fixture.h"
#include "support/temp_dir.h"

namespace kald::test {

struct Finished {
  int code = -1;  // -1: killed or ended by a signal
  std::string out, err;
  bool timedOut = false;
};

// A program started in a folder; killed if still running when this goes away.
class Spawned {
 public:
  Spawned(const std::string& program, const std::filesystem::path& dir,
          const std::vector<std::string>& arguments);
  ~Spawned();
  Spawned(const Spawned&) = delete;
  Spawned& operator=(const Spawned&) = delete;

  bool Running();
  Finished Finish(std::chrono::milliseconds timeout = std::chrono::seconds(60));

 private:
  TempDir files_;
  pid_t pid_ = -1;
  int status_ = 0;
  bool reaped_ = false;
};

Finished RunProgram(const std::string& program, const std::filesystem::path& dir,
                    const std::vector<std::string>& arguments,
                    std::chrono::milliseconds timeout = std::chrono::seconds(60));

inline std::string Kaldstat() {
  return std::string(KALD_BIN_DIR) + "/kaldstat";
}

class StatUniverse {
 public:
  explicit StatUniverse(const HostSetup& setup = {}, const RaceSetup& race = {});

  Finished Run(const std::vector<std::string>& arguments = {}) const {
    return RunProgram(Kaldstat(), module.path(), arguments);
  }
  std::filesystem::path Module(const std::string& name) const { return module.path() / name; }

  TempDir module;
  HostFixture host;
  RaceSetup race;
};

// The race of a small universe in every state the status shows (see RichUniverse::Build).
class RichUniverse : public StatUniverse {
 public:
  static constexpr std::int16_t kToday = 400;
  static constexpr int kHome = 20;
  static constexpr int kCorp = 2;
  static constexpr std::int16_t kRace = -12;  // the corporation's owner code
  RichUniverse();
  // Journal entries, oldest first: {host day, text}.
  void AddJournal(std::int16_t day, const std::string& text,
                  const std::string& time = "04:30:00 AM");
};

// Every file under a folder with its bytes and modification time, to show that nothing changed.
std::map<std::string, std::string> FolderState(const std::filesystem::path& dir);

}  // namespace kald::test
