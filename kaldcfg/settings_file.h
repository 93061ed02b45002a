#pragma once

// ReadSettings and SaveSettings: the editor's values from KALDRIS.INI and back, every key in the
// order of the settings key table, with a numbered backup (KALDRIS.000 to KALDRIS.999) of the
// previous file.

#include <optional>
#include <string>
#include <string_view>

#include "editor_values.h"
#include "toolkit/terminal.h"

namespace kald {

// A message box of the settings file handling: its text, the top left corner of its box, and
// its colours.
struct SettingsNotice {
  std::string_view text;
  int column;
  int row;
  toolkit::Colours textColours;
  toolkit::Colours boxColours;
};

// How the operator is told what happens to the file (message boxes on the screen).
class SettingsNotices {
 public:
  virtual ~SettingsNotices() = default;
  virtual void ShowBusy(const SettingsNotice& notice) = 0;  // shown until HideBusy
  virtual void HideBusy() = 0;
  // Shown for 5000 milliseconds or until a key is pressed.
  virtual void ShowTimed(const SettingsNotice& notice) = 0;
};

// Fills the values from the file. When it cannot be opened: the timed message, the values stay
// as they are, false.
bool ReadSettings(EditorValues& values, SettingsNotices& notices,
                  const std::string& fileName = "KALDRIS.INI");

// Writes the file anew, first renaming an existing one to the next free backup name. When the
// new file cannot be created: the timed message, the previous file put back, false.
bool SaveSettings(const EditorValues& values, SettingsNotices& notices,
                  const std::string& fileName = "KALDRIS.INI");

// What WriteStartingSettings did.
struct StartingFileOutcome {
  enum class Kind {
    Written,
    NameTaken,    // something (a file, a link, a folder) already has the name: left alone
    WriteFailed,  // nothing written; `error` is the errno when known, else 0
  };
  Kind kind;
  int error;
};

// The file written from the editor's starting values, as SaveSettings would write them, but
// only where nothing has the name yet; no backup, no message boxes.
StartingFileOutcome WriteStartingSettings(const std::string& fileName = "KALDRIS.INI");

// The backup name for the file: KALDRIS.000 ... KALDRIS.998 (the first that does not exist),
// else KALDRIS.999, beside the file.
std::string BackupFileName(const std::string& fileName);

// The text SaveSettings writes for a key; none when the key is left out (a fighter mode that
// does not start with O, D or T).
std::optional<std::string> SavedValueText(const SettingKey& key, const EditorValue& value);

}  // namespace kald
