// The major space lanes: the courses between sector 1 and the three special sectors, kept in
// FEDSPACE.DAT with the sectors they were built for (0&9PORTS.DAT) and the course bound
// (MAXHOPS.DAT), so the race can keep its territory off them.

#include <algorithm>
#include <istream>
#include <string>
#include <utility>

#include "config/module_settings.h"
#include "console/colours.h"
#include "console/console.h"
#include "console/screen.h"
#include "hoststore/host_store.h"
#include "hoststore/records.h"
#include "navigation/navigation_files.h"
#include "navigation/navigator.h"
#include "runtime/fatal_exit.h"
#include "runtime/module_file.h"
#include "runtime/text.h"

namespace kald {

namespace {

// The screen row of the maximum course length prompt.
constexpr int kPromptRow = 17;

bool ReadWholeFile(const std::filesystem::path& path, std::string& contents, int& error) {
  ModuleFileRead file = ReadModuleFile(path.string());
  if (!file.ok()) {
    error = IoErrorCode(file.error);
    return false;
  }
  contents = std::move(file.contents);
  return true;
}

bool FileIsThere(const std::filesystem::path& path) {
  return ModuleFileExists(path.string());
}

// The lane courses in the order they are plotted: out to each special sector and back.
std::array<std::pair<int, int>, 8> LanePairs(const GameConfig& config) {
  const int s1 = config.get(GameConfig::SpecialSector1);
  const int s2 = config.get(GameConfig::SpecialSector2);
  const int s3 = config.get(GameConfig::SpecialSector3);
  return {{{1, s1}, {s1, 1}, {s1, s2}, {s2, s1}, {s1, s3}, {s3, s1}, {s2, s3}, {s3, s2}}};
}

std::array<int, 3> SpecialSectors(const GameConfig& config) {
  return {config.get(GameConfig::SpecialSector1), config.get(GameConfig::SpecialSector2),
          config.get(GameConfig::SpecialSector3)};
}

}  // namespace

std::filesystem::path Navigator::FilePath(std::string_view name) const {
  return moduleDir_ / std::string(name);
}

bool Navigator::LoadSpaceLanes() {
  if (!FileIsThere(FilePath(kSpaceLanesFile))) {
    console_.ShowLine(Green() + std::string(kGuillemet) + " Finding the major space lanes...");
    BuildSpaceLanes();
  }
  if (!FileIsThere(FilePath(kSpaceLanesFile))) return false;
  if (ReadSpaceLanesFile()) return true;
  // Lanes read as none would let the race settle on them: a file that cannot be read is built
  // anew, once.
  BuildSpaceLanes();
  return ReadSpaceLanesFile();
}

bool Navigator::ReadSpaceLanesFile() {
  std::string contents;
  int error = 0;
  const bool read = ReadWholeFile(FilePath(kSpaceLanesFile), contents, error);
  if (!read) host_.IoCheck(error, "reading " + std::string(kSpaceLanesFile));
  spaceLanes_ = ParseSpaceLanes(contents);
  return read;
}

bool Navigator::CheckSpecialSectors() {
  std::string contents;
  int error = 0;
  if (!ReadWholeFile(FilePath(kPortsFile), contents, error)) {
    host_.IoCheck(error, "opening " + std::string(kPortsFile));
  } else {
    const auto stored = ParsePortsFile(contents);
    const auto current = SpecialSectors(host_.Config());
    bool same = true;
    for (std::size_t i = 0; i < stored.size(); ++i) {
      same = same && static_cast<std::int16_t>(stored[i]) == current[i];
    }
    if (same) return true;
  }
  const bool allFound = BuildSpaceLanes();
  return ReadSpaceLanesFile() && allFound;
}

bool Navigator::IsOnSpaceLane(int sector) const {
  return std::binary_search(spaceLanes_.begin(), spaceLanes_.end(), sector);
}

bool Navigator::BuildSpaceLanes() {
  const bool hopsFileThere = FileIsThere(FilePath(kMaxHopsFile));
  if (hopsFileThere) {
    ReadMaxHops();
  } else {
    AskMaxHops();
  }
  LoadWarpTable();

  spaceLanes_.clear();
  laneCollection_.fill(0);
  laneNextFree_ = 0;
  bool allFound = true;
  // Lanes are real courses whatever the settings file says, and stay so for the rest of the run.
  settings_.EnablePathCalculations = true;

  for (const auto& [from, to] : LanePairs(host_.Config())) {
    if (PlotCourse(from, to, 0)) {
      AddCourseToLanes(LaneText());
    } else {
      allFound = false;
    }
  }

  const std::string arrow = Green() + std::string(kGuillemet) + " ";
  console_.ShowLine(arrow + "Removing Duplicate Sectors...", true, false);
  RemoveDuplicateLaneSectors();
  console_.ShowLine(arrow + "Removing FedSpace Sectors...", true, false);
  RemoveFedSpaceLaneSectors();
  console_.ShowLine(arrow + "Sorting Space Lanes...", true, false);
  std::sort(laneCollection_.begin(), laneCollection_.end());

  console_.ShowLine(arrow + "Writing Spacelanes Data File (" + LightGreen() +
                        std::string(kSpaceLanesFile) + Green() + ")...",
                    true, false);
  WriteSpaceLanesFile();
  console_.ShowLine(arrow + "Writing Port Data File (" + LightGreen() + std::string(kPortsFile) +
                        Green() + ")...",
                    true, false);
  WritePortsFile();
  if (!hopsFileThere) {
    console_.ShowLine(arrow + "Writing Hops Data File (" + LightGreen() +
                          std::string(kMaxHopsFile) + Green() + ")...",
                      true, false);
    WriteMaxHops();
  }
  return allFound;
}

// The course text as the lanes take it: cut to 255 characters like CourseText, but without a
// last sector number that the cut left short (it would name a sector off the lane).
std::string Navigator::LaneText() const {
  const std::string full = CourseTextOf(course_, std::string::npos);
  std::string text = courseText_;
  if (full.size() > text.size() && full[text.size()] != kGuillemet[0]) {
    const auto lastArrow = text.rfind(kGuillemet[0]);
    text.resize(lastArrow == std::string::npos ? 0 : lastArrow);
  }
  return text;
}

void Navigator::AddCourseToLanes(std::string_view courseText) {
  auto store = [this](std::string_view part) {
    if (laneNextFree_ >= kLaneCollectionSize) return;
    const int sector = StrToInt(TrimRight(TrimLeft(part)));
    laneCollection_[static_cast<std::size_t>(laneNextFree_++)] =
        static_cast<std::uint16_t>(std::clamp(sector, 0, 65535));
  };
  std::size_t arrow;
  while ((arrow = courseText.find(kGuillemet[0])) != std::string_view::npos) {
    store(courseText.substr(0, arrow));
    courseText.remove_prefix(arrow + 1);
  }
  store(courseText);
}

// Each sector keeps only its first place in the collection.
void Navigator::RemoveDuplicateLaneSectors() {
  std::vector<bool> seen(65536, false);
  for (auto& sector : laneCollection_) {
    if (sector == 0) continue;
    if (seen[sector]) {
      sector = 0;
    } else {
      seen[sector] = true;
    }
  }
}

// Sector 1 and the special sectors, which every lane begins or ends with, are FedSpace.
void Navigator::RemoveFedSpaceLaneSectors() {
  for (auto& sector : laneCollection_) {
    if (sector != 0 && host_.IsFedSpace(sector)) sector = 0;
  }
}

// Written whole or not at all: a file that could not be written leaves the old one (or none),
// and a missing or stale file is rebuilt by the next run.
void Navigator::CreateNavigationFile(std::string_view name, const std::string& contents) {
  host_.BeforeModuleChange(FilePath(name).string());
  if (const int error = ReplaceModuleFile(FilePath(name).string(), contents); error != 0) {
    host_.IoCheck(IoErrorCode(error, IoDirection::Write), "creating " + std::string(name), true);
    console_.ShowFailure(Red() + "Unable to continue...");
    throw FatalExit{99};
  }
}

void Navigator::WriteSpaceLanesFile() {
  CreateNavigationFile(kSpaceLanesFile,
                       FormatSpaceLanes({laneCollection_.begin(), laneCollection_.end()}));
}

void Navigator::WritePortsFile() {
  CreateNavigationFile(kPortsFile, FormatPortsFile(SpecialSectors(host_.Config())));
}

void Navigator::WriteMaxHops() {
  CreateNavigationFile(kMaxHopsFile, FormatMaxHops(maxHops_));
}

void Navigator::ReadMaxHops() {
  std::string contents;
  int error = 0;
  ReadWholeFile(FilePath(kMaxHopsFile), contents, error);  // errors read as 255
  maxHops_ = ParseMaxHops(contents);
}

void Navigator::AskMaxHops() {
  const std::string key = LightGreen();
  const std::string text = Green();
  auto show = [this](const std::string& line) { console_.ShowLine(line, true, false); };
  show("");
  show(text + "Enter the value you used for the " + key + "Maximum Course Length" + text +
       " when you generated");
  show(text + "the universe with " + key + "BIGBANG.EXE" + text + ".  The default used by " + key +
       "BIGBANG.EXE" + text + " is " + key + "45" + text + " hops.");
  show(text + "If you do not remember, just enter " + key + "255" + text +
       " and it will be calcuated with " + key + "255");
  show(text + "as the maximum course length.");
  show("");
  show(Yellow() + "NOTE:");
  show(text + "Setting this value larger than " + key + "45 " + text + "will " + LightRed() +
       "*EXPONENTIALLY* " + text + "increase warp ");
  show("calculation time...");
  show("");
  // The prompt stands on row 17 of the screen; cursor rows count within the text window.
  console_.GotoXY(1, kPromptRow - console_.screen().WindowTop() + 1);
  console_.ShowLine(text + "Maximum Course Length (ENTER = 255): " + key, false, false);

  std::string answer;
  if (!std::getline(answers_, answer)) answer.clear();  // end of input: an empty answer
  if (!answer.empty() && answer.back() == '\r') answer.pop_back();
  console_.WriteLine(answer);
  maxHops_ = ValidMaxHops(StrToInt(answer));
}

}  // namespace kald
