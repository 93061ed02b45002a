/*
 * Maps colour numbers to the host's "~" markup through two code tables, and keeps for each ship
 * class its stored name and its colour pair. The class lookups share FindClassLook, which bounds
 * the index, so a class outside the table yields an empty name and an empty colour instead of a
 * table read.
 */
#include "reporting/host_colours.h"

#include <array>

#include "hoststore/ship_classes.h"

namespace kald {

namespace {

constexpr std::array<std::string_view, 16> kForegroundCodes = {
    "~a", "~e", "~c", "~g", "~b", "~f", "~d", "~h", "~A", "~E", "~C", "~G", "~B", "~F", "~D", "~H"};
constexpr std::array<std::string_view, 8> kBackgroundCodes = {"~i", "~m", "~k", "~o",
                                                              "~j", "~n", "~l", "~p"};
constexpr std::string_view kBlinkCode = "~8";
// Foregrounds 128-143 are the blinking form: subtracting 128 picks the foreground code and the
// blink code follows, so 137 gives "~E~8" and the background is ignored.
constexpr int kBlinking = 128;
// Marks a class with no background code. ColourCode skips any background outside 0-7, and the
// escape pod's blinking foreground ignores the background anyway.
constexpr int kNoBackground = -1;

struct ClassLook {
  std::string_view name;  // as the host stores it: padded to 19, class 13 to 18
  int foreground;
  int background;
};

constexpr std::array<ClassLook, kShipClassCount> kClassLooks = {{
    {"*** Escape Pod *** ", 137, kNoBackground},
    {"Merchant Cruiser   ", 2, 0},
    {"Scout Marauder     ", 5, 0},
    {"Missile Frigate    ", 6, 0},
    {"BattleShip         ", 14, 0},
    {"Corporate FlagShip ", 4, 0},
    {"Colonial Transport ", 3, 0},
    {"CargoTran          ", 9, 0},
    {"Merchant Freighter ", 10, 0},
    {"Imperial StarShip  ", 11, 1},
    {"Havoc GunStar      ", 13, 0},
    {"StarMaster         ", 11, 0},
    {"Constellation      ", 1, 7},
    {"T'Khasi Orion     ", 12, 0},
    {"Tholian Sentinel   ", 14, 1},
    {"Taurean Mule       ", 4, 7},
    {"Interdictor Cruisor", 0, 4},
    {"Assault Trader     ", 12, 0},
    {"Battle Cruiser     ", 12, 0},
    {"Dreadnought        ", 12, 0},
}};

const ClassLook* FindClassLook(int shipClass) {
  if (shipClass < 0 || shipClass >= kShipClassCount) return nullptr;
  return &kClassLooks[static_cast<std::size_t>(shipClass)];
}

}  // namespace

// The background is only looked at with a plain foreground; for example (2, 0) gives "~c~i".
std::string ColourCode(int foreground, int background) {
  std::string code;
  if (foreground >= 0 && foreground < 16) {
    code = kForegroundCodes[static_cast<std::size_t>(foreground)];
    if (background >= 0 && background < 8) {
      code += kBackgroundCodes[static_cast<std::size_t>(background)];
    }
  } else if (foreground >= kBlinking && foreground < kBlinking + 16) {
    code = kForegroundCodes[static_cast<std::size_t>(foreground - kBlinking)];
    code += kBlinkCode;
  }
  return code;
}

std::string_view ShipClassName(int shipClass) {
  const ClassLook* found = FindClassLook(shipClass);
  return found ? found->name : std::string_view{};
}

std::string_view ShipClassNameTrimmed(int shipClass) {
  std::string_view name = ShipClassName(shipClass);
  // An empty name, from a class outside the table, has no non-space character, so npos yields an
  // empty view.
  std::size_t end = name.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view{} : name.substr(0, end + 1);
}

std::string ShipClassColour(int shipClass) {
  const ClassLook* found = FindClassLook(shipClass);
  return found ? ColourCode(found->foreground, found->background) : std::string{};
}

}  // namespace kald
