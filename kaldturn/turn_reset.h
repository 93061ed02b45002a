#pragma once

// The turn reset: every race player gets TurnsPerDay turns and a last-on day of yesterday, so the
// host game and the daily run treat it as not yet played today. A player waiting out the death
// delay (last-on day in the future) keeps its day.

namespace kald {

class Console;
class HostStore;
struct ModuleSettings;

// Resets user records 1 to MaxUsers of the open host files. Ends the program (exit code 1, no
// record written) when the host configuration holds no valid day (Today below 1).
void ResetRaceTurns(Console& console, HostStore& host, const ModuleSettings& settings);

}  // namespace kald
