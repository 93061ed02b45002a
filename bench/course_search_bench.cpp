// The linear course search against the depth-first search it replaces, on universes of 1,000
// and 5,000 sectors of two shapes: random graphs, and the universes kaldgen writes (a tree of
// two-way warps with loops, one-way warps and dead ends). Arguments: sectors, MaxHops, shape
// (0 random, 1 kaldgen).

#include <benchmark/benchmark.h>

#include <random>
#include <utility>
#include <vector>

#include "navigation/course_search.h"
#include "navigation/warp_array.h"
#include "support/random_universe.h"
#include "support/reference_course_search.h"
#include "universe.h"

namespace kald {
namespace {

constexpr int kQueries = 16;

// A universe shaped like a host game's: two to four warps a sector, few dead ends. The queries
// join sectors that a course joins; `unreachable` is a sector no warp leads to.
struct BenchUniverse {
  WarpArray warps;
  std::vector<std::pair<int, int>> queries;
  int unreachable = 0;

  BenchUniverse(int sectors, bool generated) : unreachable(sectors) {
    std::mt19937 rng(static_cast<unsigned>(sectors));
    if (generated) {
      const tools::Universe universe = tools::GenerateUniverse({sectors, 1});
      for (int s = 1; s <= sectors; ++s) {
        for (int slot = 1; slot <= WarpArray::kSlots; ++slot)
          warps.SetWarp(s, slot, universe.sectors[static_cast<std::size_t>(s)].Warp(slot));
      }
    } else {
      test::MakeRandomUniverse(warps, {sectors, 2, 4, 2}, rng);
    }
    for (int s = 1; s <= sectors; ++s) {
      for (int slot = 1; slot <= WarpArray::kSlots; ++slot) {
        if (warps.Warp(s, slot) == unreachable) warps.SetWarp(s, slot, 0);
      }
    }
    std::uniform_int_distribution<int> pick(1, sectors);
    while (static_cast<int>(queries.size()) < kQueries) {
      const int from = pick(rng), to = pick(rng);
      Course course;
      if (FindShortestCourse(warps, from, to, kMaxHopsLimit, course))
        queries.emplace_back(from, to);
    }
  }
};

const BenchUniverse& Universe(int sectors, int shape = 0) {
  static const BenchUniverse small(1000, false);
  static const BenchUniverse large(5000, false);
  static const BenchUniverse smallGenerated(1000, true);
  static const BenchUniverse largeGenerated(5000, true);
  if (shape == 1) return sectors == 1000 ? smallGenerated : largeGenerated;
  return sectors == 1000 ? small : large;
}

template <bool (*Search)(const WarpArray&, int, int, int, Course&)>
void RunQueries(benchmark::State& state) {
  const BenchUniverse& universe =
      Universe(static_cast<int>(state.range(0)), static_cast<int>(state.range(2)));
  const int maxHops = static_cast<int>(state.range(1));
  Course course;
  for (auto _ : state) {
    for (const auto& [from, to] : universe.queries) {
      benchmark::DoNotOptimize(Search(universe.warps, from, to, maxHops, course));
    }
  }
  state.SetItemsProcessed(state.iterations() * kQueries);
  state.SetLabel("per item = one course");
}

void BM_LinearSearch(benchmark::State& state) {
  RunQueries<FindShortestCourse>(state);
}
void BM_DepthFirstSearch(benchmark::State& state) {
  RunQueries<reference::FindShortestCourse>(state);
}

// The worst case of the linear search: the whole universe is searched in vain.
void BM_LinearSearchNoCourse(benchmark::State& state) {
  const BenchUniverse& universe = Universe(static_cast<int>(state.range(0)));
  Course course;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        FindShortestCourse(universe.warps, 1, universe.unreachable, kMaxHopsLimit, course));
  }
}

BENCHMARK(BM_LinearSearchNoCourse)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LinearSearch)
    ->ArgsProduct({{1000, 5000}, {20, 45, 255}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);
// Only destinations a course reaches: for the others the depth-first search walks every simple
// path up to the bound. At 255 hops it did not end within ten minutes: left out.
BENCHMARK(BM_DepthFirstSearch)
    ->ArgsProduct({{1000, 5000}, {20, 45}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
}  // namespace kald

BENCHMARK_MAIN();
