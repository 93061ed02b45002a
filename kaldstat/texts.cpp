/*
 * Converts code page 437 record texts for each output and provides kaldstat's shared text helpers:
 * glyph, printable and ASCII renderings, parsing of the host's "~" colour codes, whole-word name
 * search, sector ranges, word wrapping, host dates and markup escaping. The colour codes are
 * learned once, on first use, by asking ColourCode for every foreground, every background and the
 * blink code, and indexing the characters it returns. SplitHostColours and StripHostColours both
 * go through that table. The other helpers depend only on their arguments.
 */
#include "kaldstat/texts.h"

#include <array>
#include <cctype>

#include "console/cp437.h"
#include "reporting/host_colours.h"
#include "runtime/calendar.h"
#include "runtime/text.h"

namespace kald::stat {

namespace {

// Codes 0 to 31 and DEL count as control. Bytes from 128 up are not controls here, so callers
// handle them separately.
bool IsControl(unsigned char c) {
  return c < 32 || c == 127;
}

// ASCII stand-ins for code page 437 characters 128..255.
constexpr std::string_view kAsciiHigh =
    "CueaaaaceeeiiiAAEaAooouuyOUcLYPf"  // 128..159
    "aiounNao?++24!<>"                  // 160..175
    "###|++++++|+++++"                  // 176..191
    "++++-++++++++=++"                  // 192..207
    "+++++++++++#####"                  // 208..223
    "aBGpSsmtFTOdifeN"                  // 224..239
    "=+><()/=o..Vn2# ";                 // 240..255
// The table is indexed by byte minus 128, so it needs exactly one entry per high byte. The assert
// stops an edited row from shifting every later entry or letting a lookup read past the end.
static_assert(kAsciiHigh.size() == 128);

// The host's colour code characters: foreground 0..15, background 0..7, and blinking.
struct CodeTable {
  // Indexed by the code character masked to 7 bits. The value is the colour number, or -1 for a
  // character that is no code of that kind.
  std::array<int, 128> foreground;
  std::array<int, 128> background;
  // Stays 0 when the blinking code is shorter than four characters, and IsCode then never treats
  // any character as blink.
  char blink = 0;
  CodeTable() {
    foreground.fill(-1);
    background.fill(-1);
    for (int f = 0; f < 16; ++f) {
      const std::string code = ColourCode(f, 0);
      if (code.size() >= 4) {
        // Character 1 of a code is read as the foreground character and character 3 as the
        // background one. Each foreground code is asked for with background 0, so its character 3
        // is registered as background 0. Codes shorter than four characters are skipped.
        foreground[static_cast<unsigned char>(code[1]) & 127] = f;
        background[static_cast<unsigned char>(code[3]) & 127] = 0;
      }
    }
    for (int b = 0; b < 8; ++b) {
      const std::string code = ColourCode(0, b);
      if (code.size() >= 4) background[static_cast<unsigned char>(code[3]) & 127] = b;
    }
    // Asked for with 128 as the foreground. Only its character 3 is kept, as the blink character.
    const std::string blinking = ColourCode(128, 0);
    if (blinking.size() >= 4) blink = blinking[3];
  }
  // Characters above 127 are never codes, which also keeps the lookup inside the 128-entry arrays.
  bool IsCode(char c) const {
    const auto u = static_cast<unsigned char>(c);
    return u < 128 && (foreground[u] >= 0 || background[u] >= 0 || (blink != 0 && c == blink));
  }
};

// Built on first use and shared by every call. It depends only on ColourCode, so one instance
// serves all.
const CodeTable& Codes() {
  static const CodeTable table;
  return table;
}

// Bytes from 128 up count as word characters, so a code page 437 letter next to a name stops a
// whole-word match.
bool IsWordCharacter(char c) {
  const auto u = static_cast<unsigned char>(c);
  return std::isalnum(u) || u >= 128 || c == '_';
}

}  // namespace

std::string GlyphText(std::string_view cp437) {
  std::string text;
  // Only a starting size, since a byte above 127 becomes more than one UTF-8 byte.
  text.reserve(cp437.size());
  for (char c : cp437)
    text += Cp437Glyph(static_cast<unsigned char>(c));
  return text;
}

std::string PrintableCp437(std::string_view cp437) {
  std::string text(cp437);
  for (char& c : text)
    if (IsControl(static_cast<unsigned char>(c))) c = '.';
  return text;
}

std::string AsciiText(std::string_view cp437) {
  std::string text;
  text.reserve(cp437.size());
  for (char c : cp437) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 128) {
      text += kAsciiHigh[u - 128];
    } else {
      // DEL and codes below 32 become '.'; all other ASCII passes through unchanged.
      text += IsControl(u) ? '.' : c;
    }
  }
  return text;
}

std::vector<ColouredPiece> SplitHostColours(std::string_view text) {
  const CodeTable& codes = Codes();
  // Starts with one empty piece whose colours are -1, the "as before" state for any text ahead of
  // the first code.
  std::vector<ColouredPiece> pieces(1);
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A '~' not followed by a known code character, including a final '~', is kept as ordinary
    // text.
    if (text[i] == '~' && i + 1 < text.size() && codes.IsCode(text[i + 1])) {
      const char code = text[++i];
      // The new piece inherits the current colours, so a background code keeps the foreground and
      // a blink code keeps both.
      ColouredPiece next = pieces.back();
      next.text.clear();
      const auto u = static_cast<unsigned char>(code);
      if (codes.foreground[u] >= 0) {
        next.foreground = codes.foreground[u];
        next.blink = false;  // a colour starts steady; the blink code follows it
      } else if (code == codes.blink) {
        next.blink = true;
      } else {
        next.background = codes.background[u];
      }
      // Consecutive codes with no text between them update the same piece instead of leaving empty
      // pieces. For "A", then a foreground code, then the blink code, then "B", the result is two
      // pieces: "A" and a blinking "B".
      if (pieces.back().text.empty()) {
        pieces.back() = next;
      } else {
        pieces.push_back(next);
      }
      continue;
    }
    pieces.back().text += text[i];
  }
  return pieces;
}

std::string StripHostColours(std::string_view text) {
  std::string plain;
  for (const ColouredPiece& piece : SplitHostColours(text))
    plain += piece.text;
  return plain;
}

bool NamesAny(std::string_view text, const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    if (name.empty()) continue;
    // Searching again from at + 1 finds every occurrence, so a rejected match inside a longer word
    // does not hide a later whole-word one. In "Kaldri10 Kaldri1", the name "Kaldri1" fails at 0
    // and matches at 9.
    for (std::size_t at = text.find(name); at != text.npos; at = text.find(name, at + 1)) {
      const bool before = at > 0 && IsWordCharacter(text[at - 1]);
      const std::size_t end = at + name.size();
      const bool after = end < text.size() && IsWordCharacter(text[end]);
      if (!before && !after) return true;
    }
  }
  return false;
}

// A run grows while each next number is exactly one more, so a repeated number breaks it: {5, 5,
// 6} gives "5, 5-6". An empty list gives an empty string.
std::string SectorRanges(const std::vector<int>& ascending) {
  std::string text;
  for (std::size_t i = 0; i < ascending.size();) {
    std::size_t j = i;
    while (j + 1 < ascending.size() && ascending[j + 1] == ascending[j] + 1)
      ++j;
    if (!text.empty()) text += ", ";
    text += std::to_string(ascending[i]);
    if (j > i) text += "-" + std::to_string(ascending[j]);
    i = j + 1;
  }
  return text;
}

std::string Thousands(std::int64_t n) {
  return InsertCommas(IntToStr(n));
}

std::vector<std::string> WrapWords(std::string_view text, std::size_t width) {
  std::vector<std::string> lines;
  // Width 0 could hold no character, so no lines are returned.
  if (width == 0) return lines;
  std::string line;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ')
      ++i;
    std::size_t end = text.find(' ', i);
    if (end == text.npos) end = text.size();
    std::string_view word = text.substr(i, end - i);
    i = end;
    // Only trailing spaces leave an empty word here. Only ' ' separates words, so tabs and
    // newlines stay inside them.
    if (word.empty()) break;
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      lines.push_back(line);
      line.clear();
    }
    // Worked case with width 5 and text "ab cdefghij k": "ab" is flushed when the long word
    // arrives, and "cdefg" becomes a line of its own. Then "hij" takes "k", giving "ab", "cdefg",
    // "hij k".
    while (word.size() > width) {
      if (!line.empty()) {
        lines.push_back(line);
        line.clear();
      }
      lines.emplace_back(word.substr(0, width));
      word.remove_prefix(width);
    }
    if (word.empty()) continue;
    if (!line.empty()) line += ' ';
    line += word;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

std::string HostDateText(std::int16_t day) {
  // As the host store writes it: the day as an unsigned word, a year before the date.
  const auto number = static_cast<std::int32_t>(static_cast<std::uint16_t>(day));
  // Because of the cast, day -1 is read as 65535 and becomes day number 65170 before the
  // conversion.
  const Date date = DayNumberToDate(number - 365);
  auto twoDigits = [](int value) {
    // Only the last two digits are kept, padded to two: month 3 gives "03" and year 1999 gives
    // "99".
    std::string digits = std::to_string(value % 100);
    return digits.size() < 2 ? "0" + digits : digits;
  };
  return twoDigits(date.month) + "/" + twoDigits(date.day) + "/" + twoDigits(date.year);
}

std::string MarkupEscaped(std::string_view text, bool apostrophe) {
  std::string out;
  out.reserve(text.size());
  // Each character is replaced on its own, so an '&' already in the text is escaped again rather
  // than kept as an entity.
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += apostrophe ? "&#39;" : "'";
        break;
      default:
        out += c;
    }
  }
  return out;
}

}  // namespace kald::stat
