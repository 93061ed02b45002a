/*
 * Renders a race's status as a one-screen bulletin, either ANSI with colours or plain ASCII. Text
 * is built as characters that each carry a style, wrapped into lines of kBulletinWidth and
 * collected by Screen, whose Render emits a colour code only where the style changes. Bulletin
 * lays out a frame, a title, the strength and fleet paragraphs and a heading for the date range.
 * It then places journal events from last to first until the page is full, a count of the rest and
 * a closing frame.
 */
#include "kaldstat/bulletin.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "config/race_identity.h"
#include "console/colours.h"
#include "kaldstat/texts.h"
#include "runtime/text.h"

namespace kald::stat {

namespace {

struct Style {
  int foreground = colour::LightGrey;
  int background = 0;
  bool blink = false;
  // Equality lets Render tell when a new colour code is needed.
  bool operator==(const Style&) const = default;
};

// A character of a bulletin line with its colour.
struct Styled {
  char c;
  Style style;
};
using StyledText = std::vector<Styled>;

StyledText Plain(std::string_view cp437, int foreground) {
  StyledText text;
  for (char c : PrintableCp437(cp437))
    text.push_back({c, {foreground, 0, false}});
  return text;
}

// A journal text in its own colours (light grey until its first code).
StyledText Journal(std::string_view text) {
  StyledText styled;
  // The style carries over from piece to piece, so a piece without a new colour keeps the last
  // one, while blink is taken from each piece.
  Style style;
  for (const ColouredPiece& piece : SplitHostColours(text)) {
    if (piece.foreground >= 0) style.foreground = piece.foreground;
    if (piece.background >= 0) style.background = piece.background;
    style.blink = piece.blink;
    Style shown = style;
    // Text in the colour of its background would vanish.
    if (shown.foreground == shown.background) shown.foreground ^= 8;
    for (char c : PrintableCp437(piece.text))
      styled.push_back({c, shown});
  }
  return styled;
}

StyledText operator+(StyledText a, const StyledText& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Words in lines of at most `width` characters; longer words are cut.
std::vector<StyledText> Wrap(const StyledText& text, std::size_t width) {
  std::vector<StyledText> lines;
  StyledText line, word;
  // Places the pending word. It goes on the current line after a space styled like its first
  // character when it fits. A word too long for an empty line is cut at width. Otherwise the line
  // is closed and the word is tried again on a new one.
  auto flushWord = [&] {
    while (!word.empty()) {
      // Example: width 10, a 4-character line and a 6-character word give room 10 - 5 = 5, so the
      // line is closed first.
      const std::size_t room = line.empty() ? width : width - std::min(width, line.size() + 1);
      if (word.size() <= room) {
        if (!line.empty()) line.push_back({' ', word.front().style});
        line.insert(line.end(), word.begin(), word.end());
        word.clear();
      } else if (line.empty()) {
        line.assign(word.begin(), word.begin() + static_cast<std::ptrdiff_t>(width));
        word.erase(word.begin(), word.begin() + static_cast<std::ptrdiff_t>(width));
        lines.push_back(line);
        line.clear();
      } else {
        lines.push_back(line);
        line.clear();
      }
    }
  };
  for (const Styled& s : text) {
    if (s.c == ' ') {
      // Runs of spaces make empty flushes, so they collapse to one, and leading spaces vanish.
      flushWord();
    } else {
      word.push_back(s);
    }
  }
  flushWord();
  if (!line.empty()) lines.push_back(line);
  return lines;
}

class Screen {
 public:
  explicit Screen(BulletinKind kind) : kind_(kind) {}
  void Put(const StyledText& line) { lines_.push_back(line); }
  void Put(std::string_view cp437, int foreground) { Put(Plain(cp437, foreground)); }
  // The text wrapped behind an indent (the first line may carry a label there).
  std::size_t Paragraph(const StyledText& text, std::size_t indent, const StyledText& label,
                        std::size_t maxLines) {
    std::vector<StyledText> lines = Wrap(text, kBulletinWidth - indent);
    // Lines past maxLines are dropped without any mark.
    if (lines.size() > maxLines) lines.resize(maxLines);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      StyledText line = i == 0 ? label : StyledText{};
      // The label is padded to the indent, or cut to it when longer.
      line.resize(indent, {' ', Style{}});
      Put(line + lines[i]);
    }
    return lines.size();
  }
  std::size_t Count() const { return lines_.size(); }

  std::string Render() const {
    std::string out;
    // Reset, clear the screen and home the cursor before the first line.
    if (kind_ == BulletinKind::Ansi) out += "\x1b[0m\x1b[2J\x1b[H";
    for (const StyledText& line : lines_) {
      std::optional<Style> current;
      std::string text;
      for (const Styled& s : line) {
        if (kind_ == BulletinKind::Ansi && (!current || !(*current == s.style))) {
          out += AnsiColour(s.style.foreground + (s.style.blink ? colour::Blink : 0),
                            s.style.background);
          current = s.style;
        }
        out += kind_ == BulletinKind::Ansi ? std::string(1, s.c) : AsciiText({&s.c, 1});
      }
      // ASCII lines lose trailing spaces, including the padding of an empty line.
      while (kind_ == BulletinKind::Ascii && !out.empty() && out.back() == ' ')
        out.pop_back();
      // Each ANSI line ends back in light grey, so the colour does not run past the line end.
      if (kind_ == BulletinKind::Ansi && current) out += AnsiColour(colour::LightGrey);
      out += "\r\n";
    }
    if (kind_ == BulletinKind::Ansi) out += "\x1b[0m";
    return out;
  }

 private:
  BulletinKind kind_;
  std::vector<StyledText> lines_;
};

std::string Frame() {
  std::string line;
  // Alternates '-' and '=', starting with '-', until the line is kBulletinWidth characters long.
  while (line.size() < static_cast<std::size_t>(kBulletinWidth))
    line += line.size() % 2 == 0 ? '-' : '=';
  return line;
}

std::string Count(std::size_t n, std::string_view one, std::string_view many) {
  // A count of 1 takes the singular; any other count, 0 included, takes the plural.
  return Thousands(static_cast<std::int64_t>(n)) + " " + std::string(n == 1 ? one : many);
}

StyledText Strength(const RaceStatus& status) {
  std::int64_t planetFighters = 0, shipFighters = 0;
  for (const PlanetStatus& planet : status.planets)
    planetFighters += std::max(0, planet.fighters);
  for (const PlayerStatus& player : status.players)
    shipFighters += std::max(0, player.fighters);
  const int grey = colour::LightGrey, value = colour::Yellow;
  StyledText text =
      Plain("Home sector", grey) + Plain(" " + std::to_string(status.homeSector), value);
  if (status.homeInUniverse && !status.homeNebula.empty())
    text = text + Plain(" in", grey) + Plain(" " + status.homeNebula, colour::LightMagenta);
  text =
      text + Plain(";", grey) +
      Plain(" " + Count(status.raceSpace.size(), "sector", "sectors"), value) +
      Plain(" of race space,", grey) +
      Plain(" " + Count(status.planets.size(), "planet", "planets"), value) + Plain(",", grey) +
      Plain(" " + Count(status.players.size(), "warship", "warships"), value) +
      Plain(". Fighters:", grey) + Plain(" " + Thousands(status.TotalFighters()), value) +
      Plain(" (" + Thousands(status.defences.fighters) + " guarding race space, " +
                Thousands(status.elsewhere.fighters) + " beyond it, " + Thousands(planetFighters) +
                " on planets, " + Thousands(shipFighters) + " aboard ships). Mines:",
            grey) +
      Plain(" " + Thousands(status.defences.armids + status.elsewhere.armids) + " armid, " +
                Thousands(status.defences.limpets + status.elsewhere.limpets) + " limpet",
            value) +
      Plain(".", grey);
  return text;
}

StyledText Fleet(const RaceStatus& status) {
  StyledText text;
  for (std::size_t i = 0; i < status.players.size(); ++i) {
    const PlayerStatus& player = status.players[i];
    if (i > 0) text = text + Plain(",", colour::LightGrey) + Plain(" ", colour::LightGrey);
    text = text + Plain(player.name, colour::LightCyan);
    // A player still barred shows the days left instead of a sector; sector 0 shows neither.
    if (player.deathDelayDays > 0) {
      text = text + Plain(" (out for " + std::to_string(player.deathDelayDays) +
                              (player.deathDelayDays == 1 ? " day)" : " days)"),
                          colour::LightRed);
    } else if (player.sector > 0) {
      text = text + Plain(" in " + std::to_string(player.sector), colour::LightGrey);
    }
  }
  return text;
}

}  // namespace

std::string Bulletin(const RaceStatus& status, BulletinKind kind) {
  Screen screen(kind);
  screen.Put(Frame(), colour::LightBlue);
  screen.Put(Center(std::string(race::kName) + "  -  the state of the race on " + status.todayDate,
                    kBulletinWidth),
             colour::LightCyan);
  screen.Put(Frame(), colour::LightBlue);
  screen.Paragraph(Strength(status), 1, {}, 4);
  if (!status.players.empty())
    screen.Paragraph(Fleet(status), 8, Plain(" Fleet:", colour::White), 3);
  screen.Put("", colour::LightGrey);

  // For more than one day the range runs from dates.back() to dates.front(), so dates must not be
  // empty then.
  const std::string range = status.days == 1
                                ? "today (" + status.todayDate + ")"
                                : "in the last " + std::to_string(status.days) + " days (" +
                                      status.dates.back() + " to " + status.dates.front() + ")";
  screen.Paragraph(Plain("What " + std::string(race::kName) + " did " + range +
                             (status.events.size() > 1 ? ", latest first:" : ":"),
                         colour::White),
                   1, {}, 2);

  // The most recent events that fit, newest first; one line is kept for the count of the
  // others and one for the frame.
  constexpr std::size_t kIndent = 10;  // " MM/DD/YY "
  // The last line is kept for the closing frame.
  const std::size_t bottom = kBulletinLines - 1;
  std::size_t shown = 0;
  if (status.events.empty()) screen.Put("  Nothing to report.", colour::DarkGrey);
  for (auto event = status.events.rbegin(); event != status.events.rend(); ++event) {
    const std::vector<StyledText> lines = Wrap(Journal(event->text), kBulletinWidth - kIndent);
    // left counts the events not yet reached; while any remain, one more line is held back for the
    // earlier-events note. Example: bottom 23, 18 lines placed and more events left give room 4.
    const std::size_t left = status.events.size() - shown - 1;
    const std::size_t room = bottom - screen.Count() - (left > 0 ? 1 : 0);
    // Counted as shown, so it never swells the earlier-events note.
    if (lines.empty()) {  // an entry of colour codes alone
      ++shown;
      continue;
    }
    // The first event that does not fit ends the list, so no older, shorter event is fitted in
    // after it.
    if (lines.size() > room) break;
    screen.Paragraph(Journal(event->text), kIndent, Plain(" " + event->date, colour::DarkGrey),
                     lines.size());
    ++shown;
  }
  // The note appears only while a line above the frame is free.
  if (shown < status.events.size() && screen.Count() < bottom) {
    screen.Put("  ... and " +
                   Count(status.events.size() - shown, "earlier event", "earlier events") +
                   " in the journal.",
               colour::DarkGrey);
  }
  screen.Put(Frame(), colour::LightBlue);
  return screen.Render();
}

}  // namespace kald::stat
