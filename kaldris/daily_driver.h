#pragma once

// The spine of the daily run: the day check, the restock phases, the walk over the race's
// players, and the program body of kaldris around them.

#include <iosfwd>

#include "hoststore/records.h"

namespace kald {

class Program;
struct RunState;

// A user is a race player when "KALDRI", with these capitals, occurs in its LoginName.
bool IsRacePlayer(const UserRecord& user);

// From "» Checking Day... " to "» Finished... " (the elapsed-time line is the caller's).
void RunDailyDriver(RunState& run);

// The player walk: one round for every race player, in user order.
void WalkRacePlayers(RunState& run);

// kaldris after the common start-up: host files, space lanes, race state, the daily driver and
// the elapsed-time line. `answers` is where the maximum course length is asked for when the
// space lanes must be built. Ends with FatalExit{99} when the lanes cannot be had and
// FatalExit{1} when KALDRIS.DAT is missing or names no sector of this universe.
void RunKaldris(Program& program, std::istream& answers);

}  // namespace kald
