#pragma once

// Passes over a host file that read every record into the run's working copy in turn, made
// cheap: the store's index names the few records that can match (or the file is read in blocks
// and a test picks them), only those are read fresh into the working copy before the step runs,
// and afterwards the working copy holds what reading every record would have left there: the
// record the step stopped at, else the last record. A step returns false to stop the pass; the
// pass then returns false. Steps of indexed passes check the record they are given: it is read
// fresh and may have changed since the index was made.

#include <functional>
#include <utility>

#include "hoststore/host_store.h"

namespace kald {

struct RunState;

using RecordStep = std::function<bool(int n)>;
template <typename R>
using RecordTest = std::function<bool(const R& record)>;

// Planets 1..MaxPlanets whose field (PlanetSector, PlanetOwner) holds the value, into
// run.planet.
bool ForEachPlanetWith(RunState& run, RecordKey key, int value, const RecordStep& step);
// Ships 1..MaxShips whose field holds either value (asked anew before each record, as a pass
// over every record would test each record against them then), into run.ship.
bool ForEachShipWithEither(RunState& run, RecordKey key,
                           const std::function<std::pair<int, int>()>& values,
                           const RecordStep& step);
// Records 1..Max* that pass the test (tried on the block's copy), into the working copy.
bool ForEachSectorWhere(RunState& run, const RecordTest<SectorRecord>& test,
                        const RecordStep& step);
bool ForEachUserWhere(RunState& run, const RecordTest<UserRecord>& test, const RecordStep& step);

}  // namespace kald
