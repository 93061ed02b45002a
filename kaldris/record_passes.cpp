#include "kaldris/record_passes.h"

#include "hoststore/host_store.h"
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
    if (last >= 1 && readLast != last) read(last);
  }
};

template <typename R>
bool PassWhere(RunState& run, int last, WorkingCopy copy, const RecordTest<R>& test,
               const RecordStep& step) {
  bool stopped = false;
  run.store.ForEachRecord<R>(1, last, [&](std::int32_t n, const R& seen) {
    run.Idle();
    if (!test(seen)) return true;
    copy.Read(n);
    stopped = !step(n);
    return !stopped;
  });
  if (stopped) return false;
  copy.Finish(last);
  return true;
}

}  // namespace

bool ForEachPlanetIn(RunState& run, int sector, const RecordStep& step) {
  WorkingCopy copy{[&](int n) { run.ReadPlanet(n); }};
  const int last = run.store.MaxPlanets();
  for (int p = run.store.NextRecordWith(RecordKey::PlanetSector, sector, 0, last); p != 0;
       p = run.store.NextRecordWith(RecordKey::PlanetSector, sector, p, last)) {
    run.Idle();
    copy.Read(p);
    if (!step(p)) return false;
  }
  copy.Finish(last);
  return true;
}

bool ForEachPlanetWhere(RunState& run, const RecordTest<PlanetRecord>& test,
                        const RecordStep& step) {
  return PassWhere(run, run.store.MaxPlanets(), {[&](int n) { run.ReadPlanet(n); }}, test, step);
}

bool ForEachShipWhere(RunState& run, const RecordTest<ShipRecord>& test, const RecordStep& step) {
  return PassWhere(run, run.store.MaxShips(), {[&](int n) { run.ReadShip(n); }}, test, step);
}

bool ForEachSectorWhere(RunState& run, const RecordTest<SectorRecord>& test,
                        const RecordStep& step) {
  return PassWhere(run, run.store.MaxSectors(), {[&](int n) { run.ReadSector(n); }}, test, step);
}

bool ForEachUserWhere(RunState& run, const RecordTest<UserRecord>& test, const RecordStep& step) {
  return PassWhere(run, run.store.MaxUsers(), {[&](int n) { run.ReadUser(n); }}, test, step);
}

}  // namespace kald
