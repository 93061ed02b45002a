#pragma once

// LoadModuleSettings: KALDRIS.INI into ModuleSettings, with the day decisions RunToday and
// RestockToday.

#include <string>
#include <string_view>

#include "config/module_settings.h"

namespace kald {

class Console;
class Random;

inline constexpr std::string_view kSettingsFileName = "KALDRIS.INI";

// The weekday digit of today's system date: 1 Sunday ... 7 Saturday.
int TodayWeekday();

// Whether a day list makes its flag true today: "R" exactly draws Random(100) + 1 <= 50 and only
// ever sets the flag (otherwise it is left as it was); any other text sets the flag to whether
// today's digit occurs in it.
bool DecideDay(std::string_view dayList, bool current, int weekday, Random& random);

// Reads every key of the settings file. When the file cannot be opened shows
// "»  Error reading KALDRIS.INI; Re-run Config Program..." (light red, screen only), keeps the
// built-in values and returns false; otherwise shows "»  Reading KALDRIS.INI..." (green, screen
// only), assigns every key (a missing key gives 0, false or empty text) and returns true.
// `weekday` is today's digit (TodayWeekday()); kaldris sets RunToday for Fridays beforehand.
bool LoadModuleSettings(ModuleSettings& settings, Console& console, Random& random, int weekday,
                        const std::string& fileName = std::string(kSettingsFileName));

}  // namespace kald
