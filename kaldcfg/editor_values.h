#pragma once

// The editor's own copy of every setting of KALDRIS.INI, one value per key of the settings key
// table, in the editor's kinds: numbers as numbers, everything else (the path, flags as one
// character, the fighter mode, the day lists, the race password) as text. The forms edit these
// values in place; ReadSettings fills them and SaveSettings writes them.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "config/settings_keys.h"

namespace kald {

struct EditorValue {
  std::string text;         // every kind but numbers
  std::int64_t number = 0;  // numbers
};

// Bits the editor keeps of a number read from the file: the key's width, except that the
// editor holds MaxFightersToDrop in 32 bits (the loaders keep only its low 8).
int EditorNumberBits(const SettingKey& key);
// A number cut to the editor's width: 8 and 16 bits unsigned, 32 bits signed.
std::int64_t KeepInEditorWidth(std::int64_t number, int bits);

class EditorValues {
 public:
  // The editor's starting values (in force when KALDRIS.INI cannot be opened).
  EditorValues();

  EditorValue& At(std::size_t index) { return values_[index]; }
  const EditorValue& At(std::size_t index) const { return values_[index]; }
  // The value of a key by its exact name; nullptr for a key the table does not have.
  EditorValue* Find(std::string_view key);
  const EditorValue* Find(std::string_view key) const;

 private:
  std::array<EditorValue, kSettingKeys.size()> values_;
};

}  // namespace kald
