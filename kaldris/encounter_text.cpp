/*
 * Builds the coloured pieces of progress lines. Piece wraps text in a colour and always appends
 * Green. LineStart opens in green, so plain text between pieces stays green. For example,
 * Count(1234) gives yellow "1234" and then green again.
 */
#include "kaldris/encounter_text.h"

#include "console/colours.h"
#include "kaldris/run_state.h"
#include "runtime/text.h"

namespace kald {

namespace {

std::string Piece(const std::string& colour, std::string_view text) {
  return colour + std::string(text) + Green();
}

}  // namespace

std::string LineStart(int indent) {
  return Green() + FillString(indent, ' ') + std::string(kGuillemet) + " ";
}

std::string RaceName(const RunState& run) {
  return Piece(LightCyan(), run.PlayerName());
}

std::string Count(std::int64_t n) {
  return Piece(Yellow(), std::to_string(n));
}

std::string Damage(std::int64_t n) {
  return Piece(Yellow(), InsertCommas(std::to_string(n)));
}

std::string PlanetName(const PlanetRecord& planet) {
  return Piece(Magenta(), TrimRight(planet.get(PlanetRecord::Name)));
}

std::string Alarm(std::string_view word) {
  return Piece(LightRed(), word);
}

std::string Highlight(std::string_view text) {
  return Piece(Yellow(), text);
}

}  // namespace kald
