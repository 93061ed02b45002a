/*
 * Builds the race's web page as one HTML string from a RaceStatus. The page holds a head with an
 * inline style sheet, warnings, a facts table, player and planet tables, the inline map, the event
 * list and a footer. Record texts arrive as code page 437 and go through Html, which converts them
 * to UTF-8 glyphs and then escapes them; texts that are already UTF-8 go through HtmlEscaped
 * alone. Cell, Row and Days return fragments that the section builders concatenate, and WebPage
 * joins the sections in page order.
 */
#include "kaldstat/web_page.h"

#include "config/race_identity.h"
#include "kaldstat/space_map.h"
#include "kaldstat/styles.h"
#include "kaldstat/texts.h"
#include "runtime/program_info.h"

namespace kald::stat {

namespace {

// A code page 437 text from a record, ready for the page.
std::string Html(std::string_view cp437) {
  // The text is converted first, so the escaping works on the text actually written to the page.
  // Together the two steps keep a record's control bytes and markup characters out of the markup.
  return HtmlEscaped(GlyphText(cp437));
}

// Number cells get class n, which the style sheet right-aligns with tabular figures. The content
// must already be escaped.
std::string Cell(const std::string& html, bool number = false) {
  return std::string(number ? "<td class=\"n\">" : "<td>") + html + "</td>";
}

// The head is written unescaped, so callers pass fixed labels. The html argument must already be
// escaped.
std::string Row(std::string_view head, const std::string& html) {
  return "<tr><th>" + std::string(head) + "</th><td>" + html + "</td></tr>\n";
}

// Days(1) gives "1 day"; every other count, 0 included, is plural.
std::string Days(int n) {
  return std::to_string(n) + (n == 1 ? " day" : " days");
}

std::string Style() {
  // The table-head colour from styles.h is spliced between the raw strings, into the h2 rule and
  // into the list headers.
  return std::string(R"(<style>
body { font-family: "DejaVu Sans", Verdana, sans-serif; margin: 1.5em; color: #1d1d1d;
       background: #ffffff; }
h1 { margin-bottom: 0.2em; }
h2 { margin-top: 1.4em; border-bottom: 2px solid )") +
         std::string(style::kTableHead) + R"(; }
table { border-collapse: collapse; margin: 0.5em 0; }
th, td { padding: 0.25em 0.8em; text-align: left; vertical-align: top; }
table.facts th { white-space: nowrap; }
table.list th { background: )" +
         std::string(style::kTableHead) + R"(; color: #ffffff; }
table.list tr:nth-child(even) td { background: #f1f3f6; }
table.facts th { color: #555555; font-weight: normal; }
td.n { text-align: right; font-variant-numeric: tabular-nums; }
.warning { color: #b00020; font-weight: bold; }
.map svg { max-width: 100%; height: auto; border: 1px solid #cccccc; }
.events li { margin: 0.2em 0; }
.when { color: #666666; font-family: "DejaVu Sans Mono", monospace; margin-right: 0.6em; }
footer { margin-top: 2em; color: #777777; font-size: 0.85em; }
</style>
)";
}

std::string DefenceText(const Defences& d) {
  // For 1500 fighters, 20 armids and 0 limpets in 1 sector this gives "1,500 fighters, 20 armid
  // mines, 0 limpet mines in 1 sector".
  return Thousands(d.fighters) + " fighters, " + Thousands(d.armids) + " armid mines, " +
         Thousands(d.limpets) + " limpet mines in " + std::to_string(d.sectors) +
         (d.sectors == 1 ? " sector" : " sectors");
}

std::string Facts(const RaceStatus& status) {
  std::string rows;
  rows += Row("Host day", Thousands(status.today) + " (" + status.todayDate + ")");
  // The run log's date and time are already UTF-8, so they are only escaped. Without a logged run,
  // the row says so instead of staying blank.
  rows += Row("Last daily run", status.lastRun
                                    ? HtmlEscaped(status.lastRun->date + " " + status.lastRun->time)
                                    : "none in the run log");
  std::string home = std::to_string(status.homeSector);
  // The nebula name is shown only when the home sector lies in this universe.
  home +=
      status.homeInUniverse ? " in " + Html(status.homeNebula) : " (not a sector of this universe)";
  rows += Row("Home sector", home);
  rows += Row("Corporation", std::to_string(status.corp) + " " + Html(status.corpName));
  rows += Row("Race space", std::to_string(status.raceSpace.size()) +
                                " sectors: " + SectorRanges(status.raceSpace));
  rows += Row("Defences in it", DefenceText(status.defences));
  rows += Row("Defences elsewhere", DefenceText(status.elsewhere));
  std::string lanes = status.lanesKnown ? std::to_string(status.laneSectors.size()) + " sectors"
                                        : "not computed yet";
  // MaxHops is appended whenever it is known, even while the lanes are not computed. For example,
  // 12 lane sectors and MaxHops 6 give "12 sectors, MaxHops 6".
  lanes += status.maxHops ? ", MaxHops " + std::to_string(*status.maxHops) : "";
  rows += Row("Space lanes", lanes);
  return "<table class=\"facts\">\n" + rows + "</table>\n";
}

std::string Players(const RaceStatus& status) {
  std::string html = "<h2>Players</h2>\n";
  if (status.players.empty()) return html + "<p>None.</p>\n";
  html +=
      "<table class=\"list\"><thead><tr><th>Name</th><th>Ship</th><th>Class</th><th>Sector</th>"
      "<th>Turns</th><th>Fighters</th><th>Shields</th><th>Death delay</th></tr></thead><tbody>\n";
  for (const PlayerStatus& p : status.players) {
    // A ship or sector number of 0 or less shows as "-", as does the class of a ship that was not
    // found. The death-delay cell stays empty unless days remain.
    html += "<tr>" + Cell(Html(p.name)) + Cell(p.ship > 0 ? std::to_string(p.ship) : "-", true) +
            Cell(p.shipFound ? Html(p.className) : "-") +
            Cell(p.sector > 0 ? std::to_string(p.sector) : "-", true) +
            Cell(Thousands(p.turns), true) + Cell(Thousands(p.fighters), true) +
            Cell(Thousands(p.shields), true) +
            Cell(p.deathDelayDays > 0 ? Days(p.deathDelayDays) + " left" : "") + "</tr>\n";
  }
  return html + "</tbody></table>\n";
}

std::string Planets(const RaceStatus& status) {
  std::string html = "<h2>Planets</h2>\n";
  if (status.planets.empty()) return html + "<p>None.</p>\n";
  html +=
      "<table class=\"list\"><thead><tr><th>Name</th><th>Sector</th><th>Type</th>"
      "<th>Citadel</th><th>Next level</th><th>Fighters</th><th>Shields</th></tr></thead>"
      "<tbody>\n";
  for (const PlanetStatus& p : status.planets) {
    // Citadel days of 0 or less show "-"; 3 gives "in 3 days".
    html += "<tr>" + Cell(Html(p.name)) + Cell(std::to_string(p.sector), true) +
            Cell(std::to_string(p.type), true) + Cell(std::to_string(p.citadel), true) +
            Cell(p.citadelDays > 0 ? "in " + Days(p.citadelDays) : "-") +
            Cell(Thousands(p.fighters), true) + Cell(Thousands(p.shields), true) + "</tr>\n";
  }
  return html + "</tbody></table>\n";
}

std::string Events(const RaceStatus& status) {
  // dates must not be empty, because front() and back() are read unconditionally. With more than
  // one day, the range runs from dates.back() to dates.front().
  std::string range = status.days == 1 ? "today, " + status.dates.front()
                                       : "the last " + Days(status.days) + ", " +
                                             status.dates.back() + " to " + status.dates.front();
  std::string html = "<h2>Events of " + HtmlEscaped(range) + "</h2>\n";
  if (status.events.empty()) return html + "<p>Nothing to report.</p>\n";
  html += "<ul class=\"events\">\n";
  // The events are walked in reverse, so the last event in status.events is listed first.
  for (auto event = status.events.rbegin(); event != status.events.rend(); ++event) {
    // Colour codes are removed while the text is still code page 437, before glyph conversion and
    // escaping.
    html += "<li><span class=\"when\">" + Html(event->date + " " + event->time) + "</span>" +
            Html(StripHostColours(event->text)) + "</li>\n";
  }
  return html + "</ul>\n";
}

}  // namespace

std::string HtmlEscaped(std::string_view utf8) {
  // The apostrophe is escaped as well, so the result also fits inside single-quoted attributes.
  return MarkupEscaped(utf8, true);
}

std::string WebPage(const RaceStatus& status, const std::string& svgDocument,
                    const std::string& mapError) {
  // The whole title is built first and escaped as one piece.
  const std::string title = std::string(race::kName) + " - day " + status.todayDate;
  std::string html = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
  html += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
  html += "<title>" + HtmlEscaped(title) + "</title>\n" + Style() + "</head>\n<body>\n";
  html += "<h1>" + HtmlEscaped(std::string(race::kName)) + "</h1>\n";
  // Warnings come before the facts: the unfinished run first, then each note in order.
  if (status.unfinishedRun)
    html +=
        "<p class=\"warning\">An unfinished run awaits rollback: the figures below may show "
        "half a day.</p>\n";
  for (const std::string& note : status.notes)
    html += "<p class=\"warning\">" + Html(note) + "</p>\n";
  html += Facts(status) + Players(status) + Planets(status);
  html += "<h2>Map of race space</h2>\n<div class=\"map\">\n";
  // An empty result from SvgElement puts the escaped map error in the map's place. A non-empty
  // result is inserted as it is, unescaped.
  const std::string_view svg = SvgElement(svgDocument);
  html += svg.empty() ? "<p>No map: " + HtmlEscaped(mapError) + "</p>\n" : std::string(svg);
  html += "</div>\n" + Events(status);
  // The footer repeats the host day from the status, so the page shows which day it describes.
  html += "<footer>Written by kaldstat " + std::string(ProjectVersion()) + " on host day " +
          status.todayDate + ".</footer>\n</body>\n</html>\n";
  return html;
}

}  // namespace kald::stat
