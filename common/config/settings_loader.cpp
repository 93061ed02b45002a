/*
 * Loads the settings file key by key through kSettingKeys. For the two day lists, it also decides
 * today's RunToday and RestockToday flags from the weekday digit that TodayWeekday supplies.
 */
#include "config/settings_loader.h"

#include <filesystem>

#include "config/ini_file.h"
#include "config/settings_keys.h"
#include "console/colours.h"
#include "console/console.h"
#include "runtime/calendar.h"
#include "runtime/random.h"

namespace kald {

namespace {

// The day flag a day list decides.
bool& DayFlagOf(ModuleSettings& settings, const SettingKey& key) {
  // Any DayList key other than DaysToRun maps to RestockToday.
  return key.key == "DaysToRun" ? settings.RunToday : settings.RestockToday;
}

}  // namespace

int TodayWeekday() {
  const LocalTime now = CurrentLocalTime();
  return DayOfWeek(DateToDayNumber(Date{now.day, now.month, now.year}));
}

bool DecideDay(std::string_view dayList, bool current, int weekday, Random& random) {
  // For "R", a draw of at most 50 sets the flag; otherwise the current value stays, so a flag
  // already set remains set.
  if (dayList == "R") return random(100) + 1 <= 50 ? true : current;
  // Weekday 6 looks for '6': "1246" gives true, an empty list false.
  const char digit = static_cast<char>('0' + weekday);
  return dayList.find(digit) != std::string_view::npos;
}

bool LoadModuleSettings(ModuleSettings& settings, Console& console, Random& random, int weekday,
                        const std::string& fileName) {
  // Messages show only the file name, not its directory.
  const std::string shownName = std::filesystem::path(fileName).filename().string();
  IniFile ini;
  if (!ini.OpenIni(fileName)) {
    console.ShowLine(LightRed() + std::string(kGuillemet) + "  Error reading " + shownName +
                         "; Re-run Config Program...",
                     true, false);
    return false;
  }
  console.ShowLine(Green() + std::string(kGuillemet) + "  Reading " + shownName + "...", true,
                   false);
  for (const SettingKey& key : kSettingKeys) {
    const std::string value = ini.GetIniValue(key.section, key.key);
    ApplySettingValue(settings, key, value);
    // Decided from the text read, after ApplySettingValue has stored it.
    if (key.type == SettingType::DayList) {
      bool& flag = DayFlagOf(settings, key);
      flag = DecideDay(value, flag, weekday, random);
    }
  }
  ini.CloseIni();
  return true;
}

}  // namespace kald
