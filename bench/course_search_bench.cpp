// The linear course search against the depth-first search it replaces, on generated universes
// of 1,000 and 5,000 sectors. Arguments: sectors, MaxHops.

#include <benchmark/benchmark.h>

#include <random>
#include <utility>
#include <vector>

#include "navigation/course_search.h"
#include "navigation/warp_array.h"
#include "support/random_universe.h"
#include "support/reference_course_search.h"

namespace kald {
namespace {

constexpr int kQueries = 16;

// A universe shaped like a host game's: two to four warps a sector, few dead ends. The queries
// join sectors that a course joins; `unreachable` is a sector no warp leads to.
struct BenchUniverse {
  WarpArray warps;
  std::vector<std::pair<int, int>> queries;
  int unreachable = 0;

  explicit BenchUniverse(int sectors) : unreachable(sectors) {
    std::mt19937 rng(static_cast<unsigned>(sectors));
    test::MakeRandomUniverse(warps, {sectors, 2, 4, 2}, rng);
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

const BenchUniverse& Universe(int sectors) {
  static const BenchUniverse small(1000);
  static const BenchUniverse large(5000);
  return sectors == 1000 ? small : large;
}

template <bool (*Search)(const WarpArray&, int, int, int, Course&)>
void RunQueries(benchmark::State& state) {
  const BenchUniverse& universe = Universe(static_cast<int>(state.range(0)));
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
    ->ArgsProduct({{1000, 5000}, {20, 45, 255}})
    ->Unit(benchmark::kMicrosecond);
// Only destinations a course reaches: for the others the depth-first search walks every simple
// path up to the bound. At 255 hops it did not end within ten minutes: left out.
BENCHMARK(BM_DepthFirstSearch)
    ->ArgsProduct({{1000, 5000}, {20, 45}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
}  // namespace kald

BENCHMARK_MAIN();
