#pragma once

// Text helpers of kaldstat's outputs. Texts from host records are code page 437 bytes; they
// are kept so in the status model and converted by each output: UTF-8 for the terminal, JSON and
// the web page, code page 437 for the bulletin, 7-bit ASCII for the plain bulletin.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kald::stat {

// UTF-8 of a code page 437 text, control characters as their screen symbols, so that a byte in
// a record can never become a terminal sequence or an invalid character.
std::string GlyphText(std::string_view cp437);
// The code page 437 text for a terminal that interprets sequences: control characters as ".".
std::string PrintableCp437(std::string_view cp437);
// A 7-bit rendering: letters with accents as their base letter, other characters above 127 as
// a near ASCII sign, control characters as ".".
std::string AsciiText(std::string_view cp437);

// The host's colour codes ("~" and one character, see reporting/host_colours.h) removed.
std::string StripHostColours(std::string_view text);

// A piece of a journal text in one host colour; foreground -1 for "as before".
struct ColouredPiece {
  std::string text;
  int foreground = -1;  // 0..15
  int background = -1;  // 0..7
  bool blink = false;
};
// The text cut at its colour codes.
std::vector<ColouredPiece> SplitHostColours(std::string_view text);

// Whether the text names one of the names as a whole word ("Kaldri1" is not named by
// "Kaldri10"); empty names are ignored.
bool NamesAny(std::string_view text, const std::vector<std::string>& names);

// Ascending sector numbers as ranges: {12, 13, 14, 15, 20} gives "12-15, 20".
std::string SectorRanges(const std::vector<int>& ascending);

// 1234567 as "1,234,567".
std::string Thousands(std::int64_t n);

// Words of the text in lines of at most `width` characters; a word longer than a line is cut.
std::vector<std::string> WrapWords(std::string_view text, std::size_t width);

// The text with &, <, > and " (and ' when asked) written as markup entities, for SVG, the
// map's labels and the web page.
std::string MarkupEscaped(std::string_view text, bool apostrophe);

// The host's date text of a day number ("MM/DD/YY", as the journal and the log write it).
std::string HostDateText(std::int16_t day);

}  // namespace kald::stat
