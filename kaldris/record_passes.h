#pragma once

// Passes over a host file that read every record into the run's working copy in turn, made
// cheap: the file is read in blocks (or the store's index names the few records that can
// match), only the records that match are read fresh into the working copy before the step
// runs, and afterwards the working copy holds what reading every record would have left there:
// the record the step stopped at, else the last record. A step returns false to stop the pass;
// the pass then returns false.

#include <functional>

#include "hoststore/records.h"

namespace kald {

struct RunState;

using RecordStep = std::function<bool(int n)>;
template <typename R>
using RecordTest = std::function<bool(const R& record)>;

// Planets 1..MaxPlanets whose Sector is `sector`, into run.planet.
bool ForEachPlanetIn(RunState& run, int sector, const RecordStep& step);
// Records 1..Max* that pass the test (tried on the block's copy), into the working copy.
bool ForEachPlanetWhere(RunState& run, const RecordTest<PlanetRecord>& test,
                        const RecordStep& step);
bool ForEachShipWhere(RunState& run, const RecordTest<ShipRecord>& test, const RecordStep& step);
bool ForEachSectorWhere(RunState& run, const RecordTest<SectorRecord>& test,
                        const RecordStep& step);
bool ForEachUserWhere(RunState& run, const RecordTest<UserRecord>& test, const RecordStep& step);

}  // namespace kald
