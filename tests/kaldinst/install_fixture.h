#pragma once

// The installer's steps run in-process on a small hand-built universe: the host store opened on
// it, space lanes from a FEDSPACE.DAT of the test's choosing, and KALDRIS.UI in a module folder.

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "config/module_settings.h"
#include "config/uninstall_file.h"
#include "console/console.h"
#include "console/run_log.h"
#include "hoststore/host_store.h"
#include "kaldinst/install_context.h"
#include "navigation/navigator.h"
#include "navigation/warp_array.h"
#include "process/program.h"
#include "runtime/random.h"
#include "support/host_fixture.h"
#include "support/temp_dir.h"

namespace kald::test {

// A ring of `sectors` sectors, the other counts as the host fixture has them.
inline HostSetup HostOfSectors(int sectors) {
  HostSetup setup;
  setup.sectors = sectors;
  return setup;
}

class InstallFixture {
 public:
  explicit InstallFixture(HostSetup setup = {}) : host(setup) {}

  // Opens the host files and loads the given lane sectors; call after the universe is set up.
  void Open(const std::vector<int>& lanes = {}) {
    std::string lanesFile;
    for (int sector : lanes)
      lanesFile += std::to_string(sector) + "\r\n";
    WriteFileBytes(module / "FEDSPACE.DAT", lanesFile);
    store.SetHostDirectory(host.Dir());
    store.OpenConfig();
    store.OpenHostFiles();
    navigator =
        std::make_unique<Navigator>(warps, store, console, settings, answers, module.path());
    navigator->LoadSpaceLanes();
    uninstall.Create((module / "KALDRIS.UI").string());
  }

  // Sectors first..last named `nebula`.
  void NameNebula(int first, int last, std::string_view nebula) {
    for (int s = first; s <= last; ++s)
      host.SetNebula(s, nebula);
  }

  InstallContext Context() {
    return InstallContext{console, store, settings, random, *navigator, uninstall};
  }

  std::string UninstallText() {
    uninstall.Close();
    return ReadFileBytes(module / "KALDRIS.UI");
  }
  const std::string& Transcript() const { return console.Transcript(); }
  bool Shows(const std::string& line) const { return Transcript().find(line) != std::string::npos; }

  HostFixture host;
  TempDir module;
  Console console{Console::Output::None};
  HostStore store{console};
  ModuleSettings settings;
  Random random{kFixedSeed};
  WarpArray warps;
  std::istringstream answers;
  std::unique_ptr<Navigator> navigator;
  UninstallWriter uninstall;
};

// Every ShowLine text from its creation on, with its colour sequences, as a run log with
// ANSIInLog keeps it ("\r\n" line ends).
class ColourCapture {
 public:
  ColourCapture(Console& console, std::filesystem::path file)
      : console_(console), file_(std::move(file)) {
    log_.Open(file_.string(), true, true, "", "");
    console_.AttachLog(&log_);
  }
  ~ColourCapture() { console_.AttachLog(nullptr); }
  ColourCapture(const ColourCapture&) = delete;
  ColourCapture& operator=(const ColourCapture&) = delete;

  std::string Text() const { return ReadFileBytes(file_); }
  bool Holds(const std::string& text) const { return Text().find(text) != std::string::npos; }

 private:
  Console& console_;
  std::filesystem::path file_;
  RunLog log_;
};

// "\xAF" as text for expected lines.
inline const std::string kMarkText = "\xAF";

}  // namespace kald::test
