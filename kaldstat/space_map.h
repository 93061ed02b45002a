#pragma once

// The map of race space: the race's sectors and every sector one or two warps from them, as a
// graph laid out by Graphviz and drawn as SVG. A large race space is cut to a number of sectors
// that stays readable; the legend says what was left out.

#include <string>
#include <vector>

#include "kaldstat/host_snapshot.h"
#include "kaldstat/race_status.h"

namespace kald::stat {

inline constexpr int kMapSectorLimit = 200;

struct MapNode {
  enum Layer { RaceSpace = 0, OneWarp = 1, TwoWarps = 2, Beyond = 3 };
  int sector = 0;
  Layer layer = RaceSpace;
  bool home = false, race = false, fedSpace = false, lane = false;
  std::vector<std::string> planets;  // the race's planets there (code page 437)
  std::vector<std::string> ships;    // the race players whose ships stand there
};

struct MapEdge {
  int from = 0, to = 0;
  bool twoWay = false;  // also a warp from `to` back to `from`: drawn once, without an arrow
};

struct SpaceMap {
  std::vector<MapNode> nodes;
  std::vector<MapEdge> edges;
  int limit = kMapSectorLimit;
  // Sectors that would have been drawn but for the limit, by what they are.
  int leftOutRace = 0, leftOutBeyond = 0, leftOutOneWarp = 0, leftOutTwoWarps = 0;
  int LeftOut() const { return leftOutRace + leftOutBeyond + leftOutOneWarp + leftOutTwoWarps; }
};

// Race space (the home sector and its neighbours first), then the race's planets and ships
// outside it, then the sectors one warp and two warps away, until `limit` sectors.
SpaceMap SelectSpaceMap(const HostSnapshot& host, const RaceStatus& status,
                        int limit = kMapSectorLimit);

struct MapDrawing {
  std::string svg;    // a whole SVG document; empty when the layout failed
  std::string error;  // what Graphviz said then
};

MapDrawing DrawSpaceMap(const SpaceMap& map, const RaceStatus& status);

// The <svg> element of a document, for a page that embeds it.
std::string_view SvgElement(std::string_view document);

}  // namespace kald::stat
