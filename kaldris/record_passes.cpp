/*
 * Runs passes over the planet, ship, sector and user files, giving each matching record number to
 * a step. The ship and planet passes ask the store's index for the next matching number; the
 * sector and user passes walk the file through ForEachRecord and test each block copy. WorkingCopy
 * reads each matching record into RunState and remembers the last one read. After a pass that ran
 * to the end, Finish leaves the last record of the file there. When a step returns false, the pass
 * returns at once with that record in place.
 */
#include "kaldris/record_passes.h"

#include <algorithm>

#include "kaldris/run_state.h"

namespace kald {

namespace {

// Reads record n into the working copy; remembers the last one read.
struct WorkingCopy {
  std::function<void(int)> read;
  int readLast = 0;

  void Read(int n) {
    read(n);
    readLast = n;
  }
  // What a pass reading every record 1..last leaves in the working copy.
  void Finish(int last) {
    // When the final record was already read, or the file is empty (last below 1), nothing more is
    // read.
    if (last >= 1 && readLast != last) read(last);
  }
};

// `next(after)`: the next record the index names after `after`, 0 when none.
bool PassIndexed(RunState& run, int last, WorkingCopy copy, const std::function<int(int)>& next,
                 const RecordStep& step) {
  // next(0) gives the first match, and a result of 0 ends the walk.
  for (int n = next(0); n != 0; n = next(n)) {
    run.Idle();
    copy.Read(n);
    if (!step(n)) return false;
  }
  copy.Finish(last);
  return true;
}

template <typename R>
bool PassWhere(RunState& run, int last, WorkingCopy copy, const RecordTest<R>& test,
               const RecordStep& step) {
  bool stopped = false;
  run.store.ForEachRecord<R>(1, last, [&](std::int32_t n, const R& seen) {
    run.Idle();
    // Records that fail the test are never read into the working copy.
    if (!test(seen)) return true;
    copy.Read(n);
    stopped = !step(n);
    return !stopped;
  });
  // When a step stops the pass, Finish is skipped, so the working copy keeps the record it stopped
  // at.
  if (stopped) return false;
  copy.Finish(last);
  return true;
}

}  // namespace

bool ForEachPlanetWith(RunState& run, RecordKey key, int value, const RecordStep& step) {
  const int last = run.store.MaxPlanets();
  return PassIndexed(
      run, last, {[&](int n) { run.ReadPlanet(n); }},
      [&](int after) { return run.store.NextRecordWith(key, value, after, last); }, step);
}

bool ForEachShipWithEither(RunState& run, RecordKey key,
                           const std::function<std::pair<int, int>()>& values,
                           const RecordStep& step) {
  const int last = run.store.MaxShips();
  auto next = [&](int after) {
    const auto [first, second] = values();
    const int a = run.store.NextRecordWith(key, first, after, last);
    const int b = run.store.NextRecordWith(key, second, after, last);
    // This merges two ascending index walks. Example: a 12 and b 7 give 7. a 0 and b 9 give 9.
    // Both 0 end the pass.
    return a == 0 || b == 0 ? std::max(a, b) : std::min(a, b);
  };
  return PassIndexed(run, last, {[&](int n) { run.ReadShip(n); }}, next, step);
}

bool ForEachSectorWhere(RunState& run, const RecordTest<SectorRecord>& test,
                        const RecordStep& step) {
  return PassWhere(run, run.store.MaxSectors(), {[&](int n) { run.ReadSector(n); }}, test, step);
}

bool ForEachUserWhere(RunState& run, const RecordTest<UserRecord>& test, const RecordStep& step) {
  return PassWhere(run, run.store.MaxUsers(), {[&](int n) { run.ReadUser(n); }}, test, step);
}

}  // namespace kald
