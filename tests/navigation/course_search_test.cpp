#include "navigation/course_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "navigation/warp_array.h"
#include "support/random_universe.h"
#include "support/reference_course_search.h"

namespace kald {
namespace {

void SetWarps(WarpArray& warps, int sector, std::initializer_list<int> targets) {
  int slot = 1;
  for (int target : targets)
    warps.SetWarp(sector, slot++, target);
}

std::vector<int> Sectors(const Course& course) {
  return {course.best.begin(), course.best.begin() + course.hops + 1};
}

// The linear search against the depth-first search it replaces: same hops, same sectors, same
// text, on universes that range from nearly empty to dense.
TEST(CourseSearch, MatchesTheDepthFirstSearchOnRandomUniverses) {
  struct Family {
    test::UniverseShape shape;
    int maxHopsCap;  // keeps the depth-first search finite on dense graphs
  };
  const Family families[] = {
      {{8, 0, 6, 10}, 255}, {{20, 1, 2, 15}, 255}, {{30, 0, 2, 5}, 255}, {{14, 2, 4, 10}, 255},
      {{40, 1, 3, 20}, 12}, {{25, 3, 6, 5}, 6},    {{60, 1, 2, 10}, 40}, {{12, 5, 6, 0}, 255},
      {{3, 0, 6, 0}, 255},  {{80, 2, 3, 10}, 18},  {{120, 1, 2, 5}, 60},
  };
  std::mt19937 rng(20240611);
  WarpArray warps;
  int queries = 0;
  int found = 0;
  int loops = 0;
  int longest = 0;
  for (int round = 0; round < 150; ++round) {
    for (const auto& family : families) {
      test::MakeRandomUniverse(warps, family.shape, rng);
      for (int q = 0; q < 8; ++q) {
        auto pick = [&] {
          return std::uniform_int_distribution<int>(1, family.shape.sectors)(rng);
        };
        const int start = pick();
        const int destination = q == 0 ? start : pick();
        const int maxHops = std::uniform_int_distribution<int>(1, family.maxHopsCap)(rng);
        Course ours, theirs;
        const bool oursFound = FindShortestCourse(warps, start, destination, maxHops, ours);
        const bool theirsFound =
            reference::FindShortestCourse(warps, start, destination, maxHops, theirs);
        ASSERT_EQ(oursFound, theirsFound) << start << "->" << destination << " max " << maxHops;
        ASSERT_EQ(ours.hops, theirs.hops) << start << "->" << destination << " max " << maxHops;
        if (oursFound) {
          ASSERT_EQ(Sectors(ours), Sectors(theirs)) << start << "->" << destination;
          ASSERT_EQ(CourseTextOf(ours), CourseTextOf(theirs));
          ++found;
          longest = std::max(longest, ours.hops);
          loops += start == destination;
        } else {
          ASSERT_EQ(ours.best, theirs.best);  // all 0
        }
        ++queries;
      }
    }
  }
  EXPECT_GE(queries, 10000);
  // The families must exercise both outcomes and the way out and back.
  EXPECT_GT(found, queries / 4);
  EXPECT_LT(found, queries - queries / 10);
  EXPECT_GT(loops, 100);
  EXPECT_GE(longest, 10);
}

struct CourseCase {
  const char* name;
  std::vector<std::vector<int>> warps;  // warps of sectors 1, 2, ... in slot order
  int start, destination, maxHops;
  std::string text;  // "" when no course
};

void PrintTo(const CourseCase& c, std::ostream* os) {
  *os << c.name;
}

class CourseCases : public ::testing::TestWithParam<CourseCase> {};

TEST_P(CourseCases, GiveTheCourseOfTheDepthFirstSearch) {
  const CourseCase& c = GetParam();
  WarpArray warps;
  for (std::size_t s = 0; s < c.warps.size(); ++s) {
    int slot = 1;
    for (int target : c.warps[s])
      warps.SetWarp(static_cast<int>(s + 1), slot++, target);
  }
  Course ours, theirs;
  const bool found = FindShortestCourse(warps, c.start, c.destination, c.maxHops, ours);
  reference::FindShortestCourse(warps, c.start, c.destination, c.maxHops, theirs);
  EXPECT_EQ(found, !c.text.empty());
  EXPECT_EQ(found ? CourseTextOf(ours) : NoPathText(ours.hops),
            c.text.empty() ? NoPathText(c.maxHops) : c.text);
  EXPECT_EQ(ours.hops, theirs.hops);
  EXPECT_EQ(Sectors(ours), Sectors(theirs));
}

const std::string G = "\xAF";

INSTANTIATE_TEST_SUITE_P(
    Navigation, CourseCases,
    ::testing::Values(
        CourseCase{"Adjacent", {{2}, {1}}, 1, 2, 45, "1" + G + "2"},
        // 1 -> 2 -> 4 and 1 -> 3 -> 4: the lower slot of sector 1 wins.
        CourseCase{"TieLowerFirstSlot", {{3, 2}, {4}, {4}, {}}, 1, 4, 45, "1" + G + "3" + G + "4"},
        // Both first steps equal; the tie is settled at sector 2.
        CourseCase{"TieLaterSlot",
                   {{2}, {0, 4, 3}, {5}, {5}, {}},
                   1,
                   5,
                   45,
                   "1" + G + "2" + G + "4" + G + "5"},
        // A longer course through slot 1 loses to a shorter one through slot 6.
        CourseCase{"FewestHopsFirst", {{2, 0, 0, 0, 0, 4}, {3}, {4}, {}}, 1, 4, 45, "1" + G + "4"},
        CourseCase{"ZeroSlotsSkipped", {{0, 0, 2}, {0, 3}, {}}, 1, 3, 45, "1" + G + "2" + G + "3"},
        CourseCase{"TooFar", {{2}, {3}, {4}, {}}, 1, 4, 2, ""},
        CourseCase{
            "ExactlyMaxHops", {{2}, {3}, {4}, {}}, 1, 4, 3, "1" + G + "2" + G + "3" + G + "4"},
        CourseCase{"Unreachable", {{2}, {1}, {}}, 1, 3, 255, ""},
        // Out and back: the shortest way round, not through the warp to itself of sector 2.
        CourseCase{"OutAndBack", {{2, 3}, {2, 4}, {1}, {1}}, 1, 1, 45, "1" + G + "3" + G + "1"},
        CourseCase{"OutAndBackNone", {{2}, {3}, {}}, 1, 1, 45, ""},
        // A warp from the start to itself is a course back to the start of one hop...
        CourseCase{"SelfWarpIsALoop", {{2, 1}, {1}}, 1, 1, 45, "1" + G + "1"},
        // ...and is never followed on the way elsewhere.
        CourseCase{"SelfWarpNotFollowed", {{1, 2}, {3}, {}}, 1, 3, 45, "1" + G + "2" + G + "3"},
        // The way back to the start is never a step: 2 -> 1 -> 3 is not taken.
        CourseCase{"StartNotRevisited", {{2}, {1, 4}, {}, {3}}, 2, 3, 45, "2" + G + "4" + G + "3"},
        CourseCase{"DuplicateWarps", {{2, 2, 3}, {4}, {4}, {}}, 1, 4, 45, "1" + G + "2" + G + "4"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CourseSearch, StartOrDestinationOutsideTheTableHasNoCourse) {
  WarpArray warps;
  SetWarps(warps, 1, {2});
  Course course;
  EXPECT_FALSE(FindShortestCourse(warps, 1, 0, 45, course));  // 0 would match every empty slot
  EXPECT_FALSE(FindShortestCourse(warps, 0, 1, 45, course));
  EXPECT_FALSE(FindShortestCourse(warps, 5001, 1, 45, course));
  EXPECT_FALSE(FindShortestCourse(warps, 1, 5001, 45, course));
  EXPECT_EQ(course.hops, 45);
  EXPECT_EQ(course.best, Course{}.best);
}

TEST(CourseSearch, WarpsOutsideTheTableReadAsNone) {
  WarpArray warps;
  warps.SetWarp(1, 1, 5001);
  warps.SetWarp(1, 2, -3);
  warps.SetWarp(5001, 1, 2);  // ignored
  warps.SetWarp(5000, 7, 2);  // ignored
  EXPECT_EQ(warps.Warp(1, 1), 0);
  EXPECT_EQ(warps.Warp(1, 2), 0);
  EXPECT_EQ(warps.Warp(5001, 1), 0);
  EXPECT_EQ(warps.Warp(5000, 0), 0);
  warps.SetWarp(5000, 6, 4999);
  EXPECT_EQ(warps.Warp(5000, 6), 4999);
}

// A chain of 5000 sectors: a course of 255 hops written out is cut at 255 characters.
TEST(CourseSearch, LongCourseTextIsCutAt255Characters) {
  WarpArray warps;
  for (int s = 1; s < WarpArray::kSectors; ++s)
    warps.SetWarp(s, 1, s + 1);
  Course course;
  ASSERT_TRUE(FindShortestCourse(warps, 4000, 4255, 255, course));
  EXPECT_EQ(course.hops, 255);
  EXPECT_EQ(course.best[255], 4255);
  const std::string text = CourseTextOf(course);
  EXPECT_EQ(text.size(), 255u);
  EXPECT_EQ(text.substr(0, 10), "4000" + G + "4001" + G);
  EXPECT_FALSE(FindShortestCourse(warps, 4000, 4256, 255, course));
  EXPECT_EQ(NoPathText(course.hops), "No path available within 255 hops.");
}

}  // namespace
}  // namespace kald
