/*
 * Renders the RaceStatus as a text sheet. Each section function builds Lines of coloured code page
 * 437 cells and puts them on a Sheet, which renders every line at once into one growing string.
 * StatusText calls the sections in a fixed order: header, race, players, planets, space and
 * events. With terminal set, each cell is preceded by its ANSI colour and each line ends with a
 * reset. Otherwise colours are dropped and trailing spaces trimmed.
 */
#include "kaldstat/status_text.h"

#include <string_view>
#include <vector>

#include "config/race_identity.h"
#include "console/colours.h"
#include "kaldstat/texts.h"
#include "runtime/text.h"

namespace kald::stat {

namespace {

// A line made of coloured cells of code page 437 text; widths count characters, so the
// columns stay straight once the text is UTF-8.
class Line {
 public:
  // Appends the text as it is, with no width, so a cell is as wide as its text.
  Line& Add(std::string_view cp437, int colour = colour::LightGrey) {
    cells_.push_back({std::string(cp437), colour});
    return *this;
  }
  // Cuts the text to width, then pads it out to width. For example, Left("Corporation", 5) gives
  // "Corpo".
  Line& Left(std::string_view cp437, int width, int colour = colour::LightGrey) {
    std::string text(cp437.substr(0, static_cast<std::size_t>(width)));
    return Add(Pad(text, width, true), colour);
  }
  // Right does not cut first, so a value longer than the width widens its column and shifts the
  // cells after it.
  Line& Right(std::string_view cp437, int width, int colour = colour::LightGrey) {
    return Add(Pad(cp437, width, false), colour);
  }
  // Padding is counted on code page 437 text before GlyphText converts each cell, which keeps
  // multi-byte UTF-8 glyphs from skewing the widths.
  std::string Render(bool terminal) const {
    std::string text;
    for (const Cell& cell : cells_) {
      if (terminal) text += AnsiColour(cell.colour);
      text += GlyphText(cell.text);
    }
    if (terminal) text += "\x1b[0m";  // the terminal as it was
    // Padding in the last cell, such as the blank death-delay column, leaves trailing spaces,
    // which plain output drops.
    while (!terminal && !text.empty() && text.back() == ' ')
      text.pop_back();
    return text + "\n";
  }

 private:
  struct Cell {
    std::string text;
    int colour;
  };
  std::vector<Cell> cells_;
};

class Sheet {
 public:
  explicit Sheet(bool terminal) : terminal_(terminal) {}
  void Put(const Line& line) { text_ += line.Render(terminal_); }
  void Blank() { text_ += "\n"; }
  // Each heading is preceded by a blank line, which separates the sections.
  void Heading(const std::string& title, const std::string& detail = "") {
    Blank();
    Put(Line().Add(title, colour::White).Add(detail, colour::LightGrey));
  }
  // Words wrapped at the sheet's width behind an indent.
  void Wrapped(const std::string& cp437, int indent, int colour = colour::LightGrey,
               const std::string& first = "") {
    // The text wraps at kStatusWidth minus the indent. Only the first line carries `first` in the
    // indent column; later lines get blank padding.
    const std::vector<std::string> lines =
        WrapWords(cp437, static_cast<std::size_t>(kStatusWidth - indent));
    for (std::size_t i = 0; i < lines.size(); ++i) {
      Line line;
      line.Left(i == 0 ? first : "", indent, colour::LightGrey);
      Put(line.Add(lines[i], colour));
    }
  }
  std::string Text() const { return text_; }

 private:
  bool terminal_;
  std::string text_;
};

// Singular only for exactly 1: Days(1) is "1 day" and Days(0) is "0 days".
std::string Days(int n) {
  return std::to_string(n) + (n == 1 ? " day" : " days");
}

// Zero or negative numbers show as "-".
std::string SectorOrDash(int sector) {
  return sector > 0 ? std::to_string(sector) : "-";
}

void Header(Sheet& sheet, const RaceStatus& status) {
  sheet.Put(Line().Add(std::string(race::kName), colour::LightCyan).Add(" - status"));
  // An indent of 20 keeps a long host directory wrapped under the value column, beside the
  // 16-character label.
  sheet.Wrapped(status.hostDirectory, 20, colour::Yellow, "  Host directory");
  sheet.Put(Line()
                .Left("  Host day", 20)
                .Add(Thousands(status.today), colour::Yellow)
                .Add(" (" + status.todayDate + ")"));
  Line run;
  run.Left("  Last daily run", 20);
  if (status.lastRun) {
    run.Add(status.lastRun->date + " " + status.lastRun->time, colour::Yellow);
  } else {
    run.Add("none in KALDRIS.LOG", colour::DarkGrey);
  }
  sheet.Put(run);
  if (status.unfinishedRun) {
    sheet.Put(Line()
                  .Add("  ! An unfinished run awaits rollback", colour::LightRed)
                  .Add(" (KALDRIS.JNL; kaldris /ROLLBACK puts it back).", colour::Red));
  }
  for (const std::string& note : status.notes)
    sheet.Wrapped(note, 4, colour::LightRed, "  !");
}

void Race(Sheet& sheet, const RaceStatus& status) {
  sheet.Blank();
  Line home;
  home.Left("  Home sector", 20).Add(std::to_string(status.homeSector), colour::Yellow);
  if (status.homeInUniverse) {
    home.Add(" in ").Add(status.homeNebula.empty() ? "no nebula" : status.homeNebula,
                         colour::LightMagenta);
  } else {
    home.Add(" (not a sector of this universe)", colour::LightRed);
  }
  sheet.Put(home);
  sheet.Put(Line()
                .Left("  Corporation", 20)
                .Add(std::to_string(status.corp), colour::Yellow)
                .Add("  ")
                .Add(status.corpName.empty() ? "(none)" : status.corpName, colour::LightCyan));
}

// The heading row's "  Name" in width 22 matches the data rows' "  " plus a 20-wide name, so the
// columns line up.
void Players(Sheet& sheet, const RaceStatus& status) {
  sheet.Heading("Players", " (" + std::to_string(status.players.size()) + ")");
  if (status.players.empty()) {
    sheet.Put(Line().Add("  none", colour::DarkGrey));
    return;
  }
  sheet.Put(Line()
                .Left("  Name", 22, colour::DarkGrey)
                .Right("Ship", 5, colour::DarkGrey)
                .Add("  ")
                .Left("Class", 19, colour::DarkGrey)
                .Right("Sector", 7, colour::DarkGrey)
                .Right("Turns", 7, colour::DarkGrey)
                .Add("  ")
                .Add("Death delay", colour::DarkGrey));
  for (const PlayerStatus& player : status.players) {
    Line line;
    line.Add("  ")
        .Left(player.name, 20, colour::LightCyan)
        .Right(SectorOrDash(player.ship), 5)
        .Add("  ")
        .Left(player.shipFound ? player.className : "-", 19)
        .Right(SectorOrDash(player.sector), 7, colour::Yellow)
        .Right(Thousands(player.turns), 7)
        .Add("  ");
    // The death-delay cell is left empty unless the delay is positive.
    if (player.deathDelayDays > 0)
      line.Add(Days(player.deathDelayDays) + " left", colour::LightRed);
    sheet.Put(line);
  }
}

void Planets(Sheet& sheet, const RaceStatus& status) {
  sheet.Heading("Planets", " (" + std::to_string(status.planets.size()) + ")");
  if (status.planets.empty()) {
    sheet.Put(Line().Add("  none", colour::DarkGrey));
    return;
  }
  sheet.Put(Line()
                .Left("  Name", 22, colour::DarkGrey)
                .Right("Sector", 7, colour::DarkGrey)
                .Right("Type", 6, colour::DarkGrey)
                .Right("Citadel", 9, colour::DarkGrey)
                .Add("  ")
                .Left("Next level", 11, colour::DarkGrey)
                .Right("Fighters", 13, colour::DarkGrey)
                .Right("Shields", 8, colour::DarkGrey));
  // A positive citadelDays shows as "in 3 days"; zero or less shows "-".
  for (const PlanetStatus& planet : status.planets) {
    sheet.Put(Line()
                  .Add("  ")
                  .Left(planet.name, 20, colour::LightMagenta)
                  .Right(std::to_string(planet.sector), 7, colour::Yellow)
                  .Right(std::to_string(planet.type), 6)
                  .Right(std::to_string(planet.citadel), 9)
                  .Add("  ")
                  .Left(planet.citadelDays > 0 ? "in " + Days(planet.citadelDays) : "-", 11)
                  .Right(Thousands(planet.fighters), 13)
                  .Right(Thousands(planet.shields), 8));
  }
}

// For example, 1,200 fighters in one sector reads "1,200 fighters, 0 armid mines, 0 limpet mines
// in 1 sector", assuming Thousands inserts commas.
std::string DefenceText(const Defences& d) {
  return Thousands(d.fighters) + " fighters, " + Thousands(d.armids) + " armid mines, " +
         Thousands(d.limpets) + " limpet mines in " + std::to_string(d.sectors) +
         (d.sectors == 1 ? " sector" : " sectors");
}

void Space(Sheet& sheet, const RaceStatus& status) {
  sheet.Heading("Race space", " (" + std::to_string(status.raceSpace.size()) + " sectors of " +
                                  Thousands(status.maxSectors) + ")");
  if (!status.raceSpace.empty()) sheet.Wrapped(SectorRanges(status.raceSpace), 2, colour::Yellow);
  sheet.Wrapped(DefenceText(status.defences), 14, colour::LightGrey, "  Defences");
  sheet.Wrapped(DefenceText(status.elsewhere), 14, colour::LightGrey, "  Elsewhere");

  // The two parts of the lanes heading are chosen independently. With lanes unknown and MaxHops 5,
  // it reads " (FEDSPACE.DAT not read yet, MaxHops 5)".
  std::string lanes = status.lanesKnown
                          ? " (" + std::to_string(status.laneSectors.size()) + " sectors"
                          : " (FEDSPACE.DAT not read yet";
  lanes +=
      status.maxHops ? ", MaxHops " + std::to_string(*status.maxHops) + ")" : ", no MAXHOPS.DAT)";
  sheet.Heading("Space lanes", lanes);
  if (!status.laneSectors.empty())
    sheet.Wrapped(SectorRanges(status.laneSectors), 2, colour::Yellow);
}

void Events(Sheet& sheet, const RaceStatus& status) {
  // Both branches read dates.front(), so dates must not be empty. With days above 1, back() is
  // printed first and front() second.
  std::string range = status.days == 1 ? "today, " + status.dates.front()
                                       : "the last " + Days(status.days) + ", " +
                                             status.dates.back() + " to " + status.dates.front();
  sheet.Heading("Events", " of " + range + " (" + std::to_string(status.events.size()) + ")");
  if (status.events.empty()) sheet.Put(Line().Add("  none", colour::DarkGrey));
  constexpr int kIndent = 24;  // "  MM/DD/YY HH:MM:SS AM  "
  for (const JournalEvent& event : status.events) {
    const std::vector<std::string> lines =
        WrapWords(StripHostColours(event.text), static_cast<std::size_t>(kStatusWidth - kIndent));
    for (std::size_t i = 0; i < lines.size(); ++i) {
      Line line;
      // Date and time fill the first line's indent column; continuation lines get blank padding.
      line.Left(i == 0 ? "  " + event.date + " " + event.time : "", kIndent, colour::DarkGrey);
      sheet.Put(line.Add(lines[i]));
    }
  }
}

}  // namespace

// Each section appends to the same sheet, so this call order is the order of the sections in the
// output.
std::string StatusText(const RaceStatus& status, bool terminal) {
  Sheet sheet(terminal);
  Header(sheet, status);
  Race(sheet, status);
  Players(sheet, status);
  Planets(sheet, status);
  Space(sheet, status);
  Events(sheet, status);
  return sheet.Text();
}

}  // namespace kald::stat
