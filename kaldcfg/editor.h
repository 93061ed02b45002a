#pragma once

// The configuration editor's screens: background and title bar, the window of hints, the
// CONFIGURATION MENU, the nine setting forms with their F2 pick lists, Save and Abort.

#include <string>

#include "toolkit/terminal.h"

namespace kald {

// Runs the editor on the terminal until the operator saves, aborts or leaves the menu with
// Escape. The settings file is read at the start and written only by "Save Settings & Exit".
void RunEditor(toolkit::Terminal& terminal, const std::string& fileName = "KALDRIS.INI");

}  // namespace kald
