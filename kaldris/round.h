#pragma once

// A race player's daily round: may it play, repair of a lost ship, fresh turns, the way home,
// upgrade and refit, the limpet sweep, and the hunt that spends the day's turns warp by warp
// with an encounter in every sector entered.

#include <string>

namespace kald {

struct RunState;

// The round of race player u; the working user record holds u (read by the player walk).
void RunRound(RunState& run, int u);

// One move of the race ship to sector w along a course, with the encounter there.
void TravelStep(RunState& run, int u, int w);
// The roaming part of the round, then the way home.
void Hunt(RunState& run, int u);
// One roaming warp: shows the warps, picks one and moves there (without the encounter). False
// when the universe has no other sector to go to.
bool SelectWarp(RunState& run, int u);
// An adjacent sector the player has not explored, or after 51 tries a random jump.
int ChooseWarp(RunState& run);
// Any sector of the universe (other than `avoid`), skipping FedSpace and the space lanes
// unless AllowFedSpace is set. Ends on every universe: when random draws find nothing the
// lowest qualifying sector is taken, and when none qualifies the filter is dropped; 0 only
// when no sector but `avoid` exists.
int RandomJump(RunState& run, int avoid = 0);

// How the turns for a course are checked before each step.
enum class CourseCheck {
  WholeCourse,  // at least C x (hops + 1) turns before every step
  EachStep,     // at least C turns before every step
};
// True when the navigator's last course was found (its text starts with a digit 1 to 9).
bool CourseFound(const RunState& run);
// Follows the navigator's last course from its second sector on with TravelStep; when a check
// fails (or no course was found) shows `stopLine` and stops. False when it stopped short.
bool FollowCourse(RunState& run, int u, CourseCheck check, const std::string& stopLine);
// PlotCourse from the player's sector home, then FollowCourse with the "did not have enough
// turns to get home" line.
void GoHome(RunState& run, int u, CourseCheck check);

}  // namespace kald
