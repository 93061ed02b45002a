/*
 * Builds the status JSON document from a RaceStatus with nlohmann's ordered_json, so keys appear
 * in the order written here. Helpers turn defences, players and planets into objects. StatusJson
 * gathers arrays for players, planets, events and notes and nests them in one document. Text
 * fields pass through GlyphText, and event text is first stripped of host colour codes. Optional
 * values start as null and are filled in only when present, so each key is always in the document.
 */
#include "kaldstat/status_json.h"

#include "config/race_identity.h"
#include "kaldstat/texts.h"
#include "runtime/program_info.h"

namespace kald::stat {

namespace {

using json = nlohmann::ordered_json;

// One defence total, used for both race-space and elsewhere defences.
json DefencesJson(const Defences& d) {
  return {{"fighters", d.fighters},
          {"armidMines", d.armids},
          {"limpetMines", d.limpets},
          {"sectors", d.sectors}};
}

// shipClass and className start as null so the keys exist for a player whose ship was not found;
// they are filled in only when shipFound is set.
json PlayerJson(const PlayerStatus& p) {
  json player = {{"user", p.user},
                 {"name", GlyphText(p.name)},
                 {"ship", p.ship},
                 {"shipClass", nullptr},
                 {"className", nullptr},
                 {"sector", p.sector},
                 {"shipSector", p.shipSector},
                 {"turns", p.turns},
                 {"fighters", p.fighters},
                 {"shields", p.shields},
                 {"deathDelayDays", p.deathDelayDays}};
  if (p.shipFound) {
    player["shipClass"] = p.shipClass;
    player["className"] = GlyphText(p.className);
  }
  return player;
}

json PlanetJson(const PlanetStatus& p) {
  return {{"record", p.record},     {"name", GlyphText(p.name)}, {"sector", p.sector},
          {"type", p.type},         {"citadel", p.citadel},      {"citadelDays", p.citadelDays},
          {"fighters", p.fighters}, {"shields", p.shields}};
}

}  // namespace

json StatusJson(const RaceStatus& status) {
  json players = json::array();
  for (const PlayerStatus& player : status.players)
    players.push_back(PlayerJson(player));
  json planets = json::array();
  for (const PlanetStatus& planet : status.planets)
    planets.push_back(PlanetJson(planet));
  json events = json::array();
  // Each event becomes an object with date, time and text, all passed through GlyphText.
  for (const JournalEvent& event : status.events) {
    events.push_back({{"date", GlyphText(event.date)},
                      {"time", GlyphText(event.time)},
                      {"text", GlyphText(StripHostColours(event.text))}});
  }
  json notes = json::array();
  for (const std::string& note : status.notes)
    notes.push_back(GlyphText(note));

  // The sector counts are the sizes of the same vectors written beside them, and the ranges are
  // the SectorRanges form of raceSpace.
  json document = {
      {"schema", kJsonSchemaVersion},
      {"program", "kaldstat"},
      {"version", std::string(ProjectVersion())},
      {"race", std::string(race::kName)},
      {"hostDirectory", GlyphText(status.hostDirectory)},
      {"hostDay", status.today},
      {"hostDate", status.todayDate},
      {"lastRun", nullptr},
      {"unfinishedRun", status.unfinishedRun},
      {"notes", notes},
      {"home",
       {{"sector", status.homeSector},
        {"inUniverse", status.homeInUniverse},
        {"nebula", GlyphText(status.homeNebula)}}},
      {"corporation", {{"number", status.corp}, {"name", GlyphText(status.corpName)}}},
      {"players", players},
      {"planets", planets},
      {"raceSpace",
       {{"sectorCount", status.raceSpace.size()},
        {"sectors", status.raceSpace},
        {"ranges", SectorRanges(status.raceSpace)},
        {"defences", DefencesJson(status.defences)},
        {"elsewhere", DefencesJson(status.elsewhere)}}},
      {"spaceLanes",
       {{"known", status.lanesKnown},
        {"sectorCount", status.laneSectors.size()},
        {"sectors", status.laneSectors},
        {"maxHops", nullptr}}},
      {"universeSectors", status.maxSectors},
      {"events", {{"days", status.days}, {"dates", status.dates}, {"entries", events}}},
  };
  // lastRun and maxHops replace their null placeholders only when the status holds a value.
  if (status.lastRun)
    document["lastRun"] = {{"date", status.lastRun->date}, {"time", status.lastRun->time}};
  if (status.maxHops) document["spaceLanes"]["maxHops"] = *status.maxHops;
  return document;
}

}  // namespace kald::stat
