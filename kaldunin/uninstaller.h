#pragma once

// The uninstaller's run after the common start-up: everything the race owns leaves the host
// files, the sectors it took over get their former nebula names back from KALDRIS.UI, the
// module's own files are deleted, and the journal says the race is gone. The run can always be
// repeated: KALDRIS.UI and KALDRIS.DAT go only once every step has succeeded and the sectors
// were given back (or there was no KALDRIS.UI); a KALDRIS.UI that cannot be read whole stops
// the run before anything is removed, and one that cannot be opened is kept (exit code 3).

#include <cstdint>
#include <optional>
#include <vector>

#include "config/race_state.h"
#include "config/uninstall_file.h"

namespace kald {

class Console;
class HostStore;
class Program;
struct ModuleSettings;

struct UninstallContext {
  Console& console;
  HostStore& host;
  const ModuleSettings& settings;
  RaceState race;  // from KALDRIS.DAT: the limpet, planet and corporation steps use its corporation
};

void RunUninstaller(Program& program);

// The six removal steps in order (the warp table is loaded by the caller); `restore` holds the
// lines of KALDRIS.UI, or nothing when the sectors are not to be restored.
void RemoveRace(UninstallContext& context,
                const std::optional<std::vector<UninstallEntry>>& restore);

// Step by step, for the tests.
void RemoveLimpets(UninstallContext& context);
void DeletePlanets(UninstallContext& context);
// Deletes the race's corporation and returns its owner code: the record KALDRIS.DAT names when
// its name still contains the race's, else the last record whose name does; nothing when no
// record carries the name. No other corporation is touched.
std::optional<std::int16_t> DeleteCorporation(UninstallContext& context);
void DeletePlayersAndShips(UninstallContext& context, std::optional<std::int16_t> corpOwner);
void DeleteDeployedDefences(UninstallContext& context, std::optional<std::int16_t> corpOwner);
void RestoreSectors(UninstallContext& context, const std::vector<UninstallEntry>& entries);

}  // namespace kald
