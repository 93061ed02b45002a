#pragma once

// Navigation: the warp table, course plotting with its progress lines, and the major space lanes
// with their three files in the module directory (FEDSPACE.DAT, 0&9PORTS.DAT, MAXHOPS.DAT).
// One Navigator lives for a program run; main owns it with the objects it refers to.

#include <array>
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "navigation/course_search.h"
#include "navigation/warp_array.h"

namespace kald {

class Console;
class HostStore;
struct ModuleSettings;

inline constexpr std::string_view kSpaceLanesFile = "FEDSPACE.DAT";
inline constexpr std::string_view kPortsFile = "0&9PORTS.DAT";
inline constexpr std::string_view kMaxHopsFile = "MAXHOPS.DAT";
inline constexpr int kLaneCollectionSize = 2048;

class Navigator {
 public:
  // `answers` is where AskMaxHops reads the operator's line; `moduleDir` holds the three
  // navigation files (the current directory for the programs).
  Navigator(WarpArray& warps, HostStore& host, Console& console, ModuleSettings& settings,
            std::istream& answers, std::filesystem::path moduleDir = ".");

  // --- warp graph and course search
  void LoadWarpTable();
  bool FindShortestCourse(int start, int destination);
  void ComputeCourse(int start, int destination);
  bool PlotCourse(int start, int destination, int shipClass);

  int MaxHops() const { return maxHops_; }
  void SetMaxHops(int maxHops);  // cut to 1..255
  int CourseHops() const { return course_.hops; }
  // Entry i (1..256) of the course: 1 = start, CourseHops()+1 = destination; 0 elsewhere.
  int BestCourse(int entry) const;
  const std::string& CourseText() const { return courseText_; }

  // --- space lanes
  bool LoadSpaceLanes();
  bool CheckSpecialSectors();
  bool IsOnSpaceLane(int sector) const;
  bool BuildSpaceLanes();
  const std::vector<std::uint16_t>& SpaceLanes() const { return spaceLanes_; }

  void AskMaxHops();
  void ReadMaxHops();
  void WriteMaxHops();
  void WriteSpaceLanesFile();
  void WritePortsFile();
  void AddCourseToLanes(std::string_view courseText);

 private:
  std::filesystem::path FilePath(std::string_view name) const;
  // False when the file could not be read (the lanes are then empty).
  bool ReadSpaceLanesFile();
  void RemoveDuplicateLaneSectors();
  void RemoveFedSpaceLaneSectors();
  std::string LaneText() const;
  void CreateNavigationFile(std::string_view name, const std::string& contents);

  WarpArray& warps_;
  HostStore& host_;
  Console& console_;
  ModuleSettings& settings_;
  std::istream& answers_;
  std::filesystem::path moduleDir_;

  int maxHops_ = kMaxHopsLimit;
  Course course_;
  std::string courseText_;
  std::vector<std::uint16_t> spaceLanes_;
  std::array<std::uint16_t, kLaneCollectionSize> laneCollection_{};
  int laneNextFree_ = 0;
};

}  // namespace kald
