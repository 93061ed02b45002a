#pragma once

// What every step of the installation works with, owned by main and passed by reference.

namespace kald {

class Console;
class HostStore;
class Navigator;
class Random;
class UninstallWriter;
struct ModuleSettings;

struct InstallContext {
  Console& console;
  HostStore& host;
  const ModuleSettings& settings;
  Random& random;
  const Navigator& lanes;      // the major space lanes, loaded
  UninstallWriter& uninstall;  // KALDRIS.UI, open or not
};

}  // namespace kald
