/*
 * Turns an F2 press on a form field into a pick list and writes the operator's choice into that
 * field's editor value. PickForField picks the list by the field's pick kind. YES / NO and fighter
 * modes store a one-character code from a table that runs parallel to the shown labels. Ship
 * classes and player counts store the chosen 1-based position as a number. The day list goes to
 * and from a string of day digits through TaggedDays and DayDigits.
 */
#include "field_pick_lists.h"

#include <memory>

#include "console/colours.h"
#include "toolkit/pick_list.h"
#include "toolkit/window.h"

namespace kald {
namespace {

const std::vector<std::string> kYesNo = {"YES ", "NO  "};
// Parallel to kYesNo: the choice at 1-based position n stores entry n-1, so YES is saved as "Y".
constexpr std::string_view kYesNoStored[] = {"Y", "N"};

const std::vector<std::string> kFighterModes = {"Defensive  ", "Charge Toll", "Offensive  "};
// Parallel to kFighterModes: Charge Toll, the second choice, is stored as "T".
constexpr std::string_view kFighterModeStored[] = {"D", "T", "O"};

const std::vector<std::string> kShipClasses = {
    "Merchant Cruiser   ", "Scout Marauder     ", "Missile Frigate    ", "BattleShip         ",
    "Corporate FlagShip ", "Colonial Transport ", "CargoTran          ", "Merchant Freighter ",
    "Imperial StarShip  ", "Havoc GunStar      ", "StarMaster         ", "Constellation      ",
    "T'Khasi Orion      ", "Tholian Sentinel   ", "Taurean Mule       ", "Interdictor Cruisor",
    "Assault Trader     ", "Battle Cruiser     ", "Dreadnought        "};
constexpr std::string_view kShipClassTitle = "SHIP CLASSES";

const std::vector<std::string> kOneToSix = {"1", "2", "3", "4", "5", "6"};

// Index 0 is Sunday, so day d has the digit '1' + d: Sunday is 1 and Saturday is 7.
const std::vector<std::string> kDays = {"Sunday   ", "Monday   ", "Tuesday  ", "Wednesday",
                                        "Thursday ", "Friday   ", "Saturday "};
constexpr std::string_view kDaysHint = " Use the [SPACEBAR] to tag the days in the list. ";
const toolkit::Colours kDaysHintColours{colour::Black, colour::LightGrey};

// PickOne's result is 1-based, with 0 for no choice, which leaves the value untouched; choice 3 of
// the fighter modes stores stored[2], "O".
bool StoreText(int chosen, const std::string_view* stored, EditorValue& value) {
  if (chosen == 0) return false;
  value.text = std::string(stored[chosen - 1]);
  return true;
}

// The 1-based position is the value itself: the fourth ship class stores 4, and picking "6" from
// kOneToSix stores 6.
bool StoreNumber(int chosen, EditorValue& value) {
  if (chosen == 0) return false;
  value.number = chosen;
  return true;
}

bool PickDays(EditorValue& value) {
  // The hint box is made before the list and lives until this function returns, so it stays up
  // while the operator tags days.
  toolkit::MessageBox hint(11, 5, kDaysHint, kDaysHintColours, kDaysHintColours);
  // The list opens with the days already in the value tagged; on Escape the value keeps its old
  // digits.
  std::vector<bool> tagged = TaggedDays(value.text);
  if (!toolkit::PickTagged(kDays, tagged)) return false;
  value.text = DayDigits(tagged);
  return true;
}

}  // namespace

// Tags for Monday and Friday (indices 1 and 5) give "26"; no tags give an empty string.
std::string DayDigits(const std::vector<bool>& tagged) {
  std::string digits;
  for (std::size_t day = 0; day < tagged.size(); ++day) {
    if (tagged[day]) digits += static_cast<char>('1' + day);
  }
  return digits;
}

// Characters other than 1 to 7 are ignored and their order does not matter: "71" tags Saturday and
// Sunday.
std::vector<bool> TaggedDays(std::string_view dayDigits) {
  std::vector<bool> tagged(kDays.size());
  for (std::size_t day = 0; day < tagged.size(); ++day) {
    tagged[day] = dayDigits.find(static_cast<char>('1' + day)) != std::string_view::npos;
  }
  return tagged;
}

// A field whose pick is None returns false without showing anything.
bool PickForField(const FormField& field, EditorValue& value) {
  switch (field.pick) {
    case FieldPick::YesNo:
      return StoreText(toolkit::PickOne(kYesNo), kYesNoStored, value);
    case FieldPick::FighterMode:
      return StoreText(toolkit::PickOne(kFighterModes), kFighterModeStored, value);
    case FieldPick::ShipClass:
      return StoreNumber(toolkit::PickOne(kShipClasses, kShipClassTitle), value);
    case FieldPick::OneToSix:
      return StoreNumber(toolkit::PickOne(kOneToSix), value);
    case FieldPick::Days:
      return PickDays(value);
    case FieldPick::None:
      break;
  }
  return false;
}

}  // namespace kald
