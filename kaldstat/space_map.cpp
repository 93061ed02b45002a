/*
 * Chooses the sectors for a map of race space and draws them with Graphviz as SVG. SelectSpaceMap
 * takes race space first, walked outward from home, then sectors holding the race's planets or
 * ships, then the sectors one and two warps out. It cuts this list at a limit and counts what it
 * drops in each layer, then marks each node and collects one edge per warp pair. DrawSpaceMap
 * turns the selection into a graph with a legend, lays it out with neato and renders SVG, keeping
 * Graphviz's error messages for its report. All drawings share one Graphviz context for the
 * process.
 */
#include "kaldstat/space_map.h"

#include <gvc.h>

#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string_view>
#include <unordered_set>

#include "config/race_identity.h"
#include "kaldstat/styles.h"
#include "kaldstat/texts.h"

namespace kald::stat {

namespace {

// At most this many planet names and this many ship names are printed under a sector; the rest
// show as "+N more".
constexpr std::size_t kNamesPerSector = 3;

// Race space in the order it is cut: the home sector, then outwards from it along the warps,
// then whatever cannot be reached from home.
std::vector<int> RaceSpaceOrder(const HostSnapshot& host, const RaceStatus& status) {
  // The walk is breadth-first from home, following only warps that stay inside race space, so
  // nearer sectors come first. Without a home in the universe the queue starts empty, and all of
  // race space follows in ascending order.
  const std::set<int> race(status.raceSpace.begin(), status.raceSpace.end());
  std::vector<int> order;
  std::set<int> seen;
  std::deque<int> queue;
  if (status.homeInUniverse) {
    queue.push_back(status.homeSector);
    seen.insert(status.homeSector);
  }
  while (!queue.empty()) {
    const int s = queue.front();
    queue.pop_front();
    order.push_back(s);
    for (int w : host.Warps(s)) {
      if (race.contains(w) && seen.insert(w).second) queue.push_back(w);
    }
  }
  for (int s : status.raceSpace)
    if (seen.insert(s).second) order.push_back(s);
  return order;
}

// The sectors one warp beyond `from` that are in none of `known`, in the order met.
std::vector<int> NextLayer(const HostSnapshot& host, const std::vector<int>& from,
                           std::set<int>& known) {
  std::vector<int> layer;
  // `known` is updated as sectors are met, so a sector reached from two sources appears once and
  // in no later layer.
  for (int s : from)
    for (int w : host.Warps(s))
      if (known.insert(w).second) layer.push_back(w);
  return layer;
}

}  // namespace

SpaceMap SelectSpaceMap(const HostSnapshot& host, const RaceStatus& status, int limit) {
  SpaceMap map;
  // A limit below 1 is raised to 1.
  map.limit = std::max(1, limit);
  const std::vector<int> core = RaceSpaceOrder(host, status);
  // Race space and the sectors added to `beyond` go into `known`, so NextLayer never repeats them
  // in the warp layers.
  std::set<int> known(core.begin(), core.end());
  std::vector<int> beyond;
  // Sectors with the race's planets or ships outside race space are taken before the warp layers.
  // They stay on the map even when the limit cuts the neighbours.
  for (const PlanetStatus& planet : status.planets)
    if (host.IsSector(planet.sector) && known.insert(planet.sector).second)
      beyond.push_back(planet.sector);
  for (const PlayerStatus& player : status.players)
    if (host.IsSector(player.shipSector) && known.insert(player.shipSector).second)
      beyond.push_back(player.shipSector);
  const std::vector<int> oneWarp = NextLayer(host, core, known);
  const std::vector<int> twoWarps = NextLayer(host, oneWarp, known);

  std::map<int, std::size_t> index;  // sector -> node
  // Once the node count reaches the limit, each further sector is only counted in its layer's
  // left-out total. For example, limit 50 with 40 race sectors and 30 sectors one warp away keeps
  // 10 of those and leaves out 20.
  auto take = [&](const std::vector<int>& sectors, MapNode::Layer layer, int& leftOut) {
    for (int s : sectors) {
      if (static_cast<int>(map.nodes.size()) >= map.limit) {
        ++leftOut;
        continue;
      }
      index[s] = map.nodes.size();
      MapNode node;
      node.sector = s;
      node.layer = layer;
      map.nodes.push_back(node);
    }
  };
  take(core, MapNode::RaceSpace, map.leftOutRace);
  take(beyond, MapNode::Beyond, map.leftOutBeyond);
  take(oneWarp, MapNode::OneWarp, map.leftOutOneWarp);
  take(twoWarps, MapNode::TwoWarps, map.leftOutTwoWarps);

  const std::set<int> race(status.raceSpace.begin(), status.raceSpace.end());
  const std::set<int> lanes(status.laneSectors.begin(), status.laneSectors.end());
  // The marks are independent of each other, but StyleNode picks a single fill in the order home,
  // race, FedSpace, lane.
  for (MapNode& node : map.nodes) {
    node.home = status.homeInUniverse && node.sector == status.homeSector;
    node.race = race.contains(node.sector);
    node.fedSpace = host.IsFedSpace(node.sector);
    node.lane = lanes.contains(node.sector);
  }
  // Names are attached to a sector only when that sector was kept on the map.
  for (const PlanetStatus& planet : status.planets)
    if (auto found = index.find(planet.sector); found != index.end())
      map.nodes[found->second].planets.push_back(planet.name);
  for (const PlayerStatus& player : status.players)
    if (auto found = index.find(player.shipSector); found != index.end())
      map.nodes[found->second].ships.push_back(player.name);

  // An edge is kept only when both ends are on the map and it is not a loop. A warp that runs both
  // ways is added once, from the lower sector. For example, 12 -> 7 and 7 -> 12 give the single
  // edge 7 -> 12 marked twoWay. A one-way warp is added from whichever end it leaves.
  for (const MapNode& node : map.nodes) {
    for (int w : host.Warps(node.sector)) {
      if (w == node.sector || !index.contains(w)) continue;
      const std::vector<int> back = host.Warps(w);
      const bool twoWay = std::find(back.begin(), back.end(), node.sector) != back.end();
      if (twoWay && w < node.sector) continue;  // drawn from the lower sector
      map.edges.push_back({node.sector, w, twoWay});
    }
  }
  return map;
}

std::string_view SvgElement(std::string_view document) {
  // Returns the text from the first "<svg" to the end, dropping whatever comes before it, such as
  // an XML declaration. The view is empty when there is no such tag.
  const std::size_t start = document.find("<svg");
  if (start == document.npos) return {};
  return document.substr(start);
}

namespace {

// Graphviz's C interface takes char* for texts it only reads.
char* Text(std::string& s) {
  // The pointer lives only as long as the string, so each caller keeps its string alive across the
  // Graphviz call.
  return s.data();
}

void Set(void* object, std::string name, std::string value) {
  std::string none;
  // agsafeset declares the attribute, with an empty default, on objects of this kind when it is
  // missing, then sets it on this object.
  agsafeset(object, Text(name), Text(value), Text(none));
}

void Default(Agraph_t* graph, int kind, std::string name, std::string value) {
  // Sets the default of attribute `name` for the graph's graphs, nodes or edges, chosen by `kind`.
  agattr(graph, kind, Text(name), Text(value));
}

std::string XmlEscaped(std::string_view text) {
  return MarkupEscaped(text, false);
}

// A label line: backslashes would start Graphviz escapes.
std::string LabelText(std::string_view cp437) {
  std::string out;
  // GlyphText converts the code page 437 text first. Each backslash is then doubled, so a name
  // holding "\n" is printed as written instead of breaking the label line.
  for (char c : GlyphText(cp437)) {
    if (c == '\\') out += '\\';
    out += c;
  }
  return out;
}

std::string NameLines(const std::vector<std::string>& names, std::string_view mark) {
  std::string lines;
  // Each name starts a new label line (the "\\n" escape in Graphviz) with its mark. For example,
  // five planets give three "P " lines and "+2 more".
  for (std::size_t i = 0; i < names.size() && i < kNamesPerSector; ++i)
    lines += "\\n" + std::string(mark) + LabelText(names[i]);
  if (names.size() > kNamesPerSector)
    lines += "\\n+" + std::to_string(names.size() - kNamesPerSector) + " more";
  return lines;
}

std::string Plural(int n, std::string_view one, std::string_view many) {
  // For example, 1 gives "1 sector" and 0 gives "0 sectors".
  return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

std::string Legend(const SpaceMap& map, const RaceStatus& status) {
  auto swatch = [](std::string_view fill, std::string_view text) {
    return "<TD BGCOLOR=\"" + std::string(fill) +
           "\" BORDER=\"1\" COLOR=\"#555555\" WIDTH=\"22\" HEIGHT=\"14\"></TD><TD ALIGN=\"LEFT\">" +
           std::string(text) + "</TD>";
  };
  // The label is a Graphviz HTML-like table: a title, five colour swatches, three explanation
  // lines and, when the limit dropped sectors, a line counting them by layer. Its texts go through
  // XmlEscaped because the table is markup.
  std::string rows;
  rows += "<TR><TD COLSPAN=\"10\" ALIGN=\"LEFT\"><B>" +
          XmlEscaped(std::string(race::kName) + " - race space on day " + status.todayDate) +
          "</B></TD></TR>";
  rows += "<TR>" + swatch(style::kHomeFill, "home sector") +
          swatch(style::kRaceFill, "race space") + swatch(style::kFedSpaceFill, "FedSpace") +
          swatch(style::kLaneFill, "space lane") + swatch(style::kOtherFill, "other sector") +
          "</TR>";
  auto line = [](const std::string& text) {
    return "<TR><TD COLSPAN=\"10\" ALIGN=\"LEFT\">" + XmlEscaped(text) + "</TD></TR>";
  };
  rows += line(
      "Under a sector's number: the race's planets there (P) and its ships (S, framed in "
      "orange).");
  rows += line("A plain line is a warp both ways, an arrow a warp one way only.");
  std::string shown = "Drawn: " + Plural(static_cast<int>(map.nodes.size()), "sector", "sectors") +
                      ", race space and every sector one or two warps from it.";
  rows += line(shown);
  if (map.LeftOut() > 0) {
    std::vector<std::string> parts;
    if (map.leftOutRace > 0)
      parts.push_back(Plural(map.leftOutRace, "sector", "sectors") + " of race space");
    if (map.leftOutBeyond > 0)
      parts.push_back(Plural(map.leftOutBeyond, "sector", "sectors") +
                      " with race planets or ships");
    if (map.leftOutOneWarp > 0)
      parts.push_back(Plural(map.leftOutOneWarp, "sector", "sectors") + " one warp away");
    if (map.leftOutTwoWarps > 0)
      parts.push_back(Plural(map.leftOutTwoWarps, "sector", "sectors") + " two warps away");
    // For example: "Left out to stay readable (at most 60 sectors): 3 sectors one warp away, 12
    // sectors two warps away."
    std::string text =
        "Left out to stay readable (at most " + std::to_string(map.limit) + " sectors): ";
    for (std::size_t i = 0; i < parts.size(); ++i)
      text += (i > 0 ? ", " : "") + parts[i];
    rows += line(text + ".");
  }
  return "<TABLE BORDER=\"0\" CELLBORDER=\"0\" CELLSPACING=\"3\">" + rows + "</TABLE>";
}

std::string& GraphvizMessages() {
  // Graphviz's error callback receives only the message, so messages gather in this process-wide
  // string. DrawSpaceMap clears it before each drawing.
  static std::string messages;
  return messages;
}

int KeepMessage(char* message) {
  // Appends each message Graphviz reports once agseterrf has installed this function.
  GraphvizMessages() += message;
  return 0;
}

struct ContextDeleter {
  void operator()(GVC_t* context) const { gvFreeContext(context); }
};

// One Graphviz context for the whole process, freed at its end: the text layout of Graphviz
// 2.43 remembers the last font by a pointer into its context, which a second context would
// leave dangling.
GVC_t* Context() {
  // The context is made on first use and freed by the deleter at process exit. It is null if
  // gvContext fails, and DrawSpaceMap checks for that.
  static const std::unique_ptr<GVC_t, ContextDeleter> context(gvContext());
  return context.get();
}
struct GraphDeleter {
  void operator()(Agraph_t* graph) const { agclose(graph); }
};

void StyleNode(Agnode_t* n, const MapNode& node) {
  // The label is the sector number followed by the planet lines and then the ship lines.
  std::string label =
      std::to_string(node.sector) + NameLines(node.planets, "P ") + NameLines(node.ships, "S ");
  Set(n, "label", label);
  std::string_view fill = style::kOtherFill;
  if (node.home) {
    fill = style::kHomeFill;
    Set(n, "fontcolor", "#ffffff");
    Set(n, "peripheries", "2");
  } else if (node.race) {
    fill = style::kRaceFill;
  } else if (node.fedSpace) {
    fill = style::kFedSpaceFill;
  } else if (node.lane) {
    fill = style::kLaneFill;
  }
  Set(n, "fillcolor", std::string(fill));
  // This style replaces the default "rounded,filled", so those two are repeated here together with
  // "dashed".
  if (node.lane) Set(n, "style", "rounded,filled,dashed");
  if (!node.ships.empty()) {
    Set(n, "color", std::string(style::kShipFrame));
    Set(n, "penwidth", "2.5");
  }
  if (!node.planets.empty()) Set(n, "fontname", "Helvetica-Bold");
}

}  // namespace

MapDrawing DrawSpaceMap(const SpaceMap& map, const RaceStatus& status) {
  MapDrawing drawing;
  // Messages from a previous drawing are dropped, so an error here reports only this drawing's
  // messages.
  GraphvizMessages().clear();
  agseterr(AGERR);  // warnings stay quiet; errors are kept for the report
  agseterrf(KeepMessage);
  GVC_t* const context = Context();
  std::string name = "racespace";
  std::unique_ptr<Agraph_t, GraphDeleter> graph(agopen(Text(name), Agdirected, nullptr));
  // Either failure ends the drawing with an error. When agopen succeeded, GraphDeleter closes the
  // graph on this and every later return.
  if (context == nullptr || !graph) {
    drawing.error = "Graphviz could not be started";
    return drawing;
  }
  Agraph_t* g = graph.get();
  Default(g, AGRAPH, "overlap", "false");
  Default(g, AGRAPH, "sep", "+6");
  Default(g, AGRAPH, "start", "1");  // the same picture for the same universe
  // edgesfirst writes the edges before the nodes in the SVG, so the nodes are painted over the
  // lines.
  Default(g, AGRAPH, "outputorder", "edgesfirst");
  Default(g, AGRAPH, "pad", "0.2");
  Default(g, AGRAPH, "fontname", "Helvetica");
  Default(g, AGRAPH, "fontsize", "11");
  Default(g, AGRAPH, "labelloc", "b");
  Default(g, AGRAPH, "labeljust", "l");
  Default(g, AGNODE, "shape", "box");
  Default(g, AGNODE, "style", "rounded,filled");
  Default(g, AGNODE, "fontname", "Helvetica");
  Default(g, AGNODE, "fontsize", "9");
  Default(g, AGNODE, "margin", "0.05,0.02");
  Default(g, AGNODE, "width", "0.3");
  Default(g, AGNODE, "height", "0.2");
  Default(g, AGNODE, "color", "#555555");
  Default(g, AGNODE, "fillcolor", std::string(style::kOtherFill));
  Default(g, AGEDGE, "color", "#808080");
  Default(g, AGEDGE, "arrowsize", "0.6");
  Default(g, AGEDGE, "penwidth", "0.8");
  Default(g, AGEDGE, "dir", "forward");

  std::string legend = Legend(map, status);
  // The legend is registered as an HTML-like string, so Graphviz reads it as a table rather than
  // plain text. It serves as both the label's value and its default, and the reference from
  // agstrdup_html is then released with agstrfree.
  char* html = agstrdup_html(g, Text(legend));
  std::string labelName = "label";
  agsafeset(g, Text(labelName), html, html);
  agstrfree(g, html);

  // Nodes are keyed by sector so each edge can find both of its ends. SelectSpaceMap keeps only
  // edges whose ends are on the map, so at() finds them.
  std::map<int, Agnode_t*> nodes;
  for (const MapNode& node : map.nodes) {
    std::string id = std::to_string(node.sector);
    Agnode_t* n = agnode(g, Text(id), 1);
    StyleNode(n, node);
    nodes[node.sector] = n;
  }
  for (const MapEdge& edge : map.edges) {
    Agedge_t* e = agedge(g, nodes.at(edge.from), nodes.at(edge.to), nullptr, 1);
    // A two-way warp drops the arrowhead that the default dir=forward would draw.
    if (edge.twoWay) Set(e, "dir", "none");
  }

  // neato places the nodes by a spring model. On failure the layout is freed, and Graphviz's kept
  // messages become the error.
  if (gvLayout(context, g, "neato") != 0) {
    gvFreeLayout(context, g);
    drawing.error = GraphvizMessages().empty() ? "the layout failed" : GraphvizMessages();
    return drawing;
  }
  char* data = nullptr;
  unsigned int length = 0;
  // The buffer from gvRenderData is freed whether or not rendering succeeded. An empty result
  // counts as a failure even when Graphviz gave no message.
  const int rendered = gvRenderData(context, g, "svg", &data, &length);
  if (rendered == 0 && data != nullptr) drawing.svg.assign(data, length);
  if (data != nullptr) gvFreeRenderData(data);
  gvFreeLayout(context, g);
  if (drawing.svg.empty())
    drawing.error = GraphvizMessages().empty() ? "the drawing failed" : GraphvizMessages();
  return drawing;
}

}  // namespace kald::stat

// What this program gets from Graphviz it frees (gvFreeRenderData, gvFreeLayout, agclose,
// gvFreeContext). Graphviz 2.43 itself keeps its configuration, the state of its HTML label
// parser and the font caches of the libraries it measures text with for the life of the
// process; the leak checker of sanitizer builds is told so, and only so. Those libraries have
// no frame pointers, so allocations are traced by the slow unwinder: the fast one would stop
// at Graphviz's allocator and hide whether a leak is the library's or ours.
#if defined(__SANITIZE_ADDRESS__)
#define KALD_LEAK_CHECKER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KALD_LEAK_CHECKER 1
#endif
#endif
#ifdef KALD_LEAK_CHECKER
extern "C" const char* __asan_default_options() {
  return "fast_unwind_on_malloc=0";
}
extern "C" const char* __lsan_default_options() {
  // Suppressed leaks are left out of the leak report.
  return "print_suppressions=0";
}
extern "C" const char* __lsan_default_suppressions() {
  // One pattern per line, each a function or shared-library name matched against the stack of the
  // leaked allocation.
  return "leak:gvconfig\n"
         "leak:make_html_label\n"
         "leak:textspan_size\n"
         "leak:libpangoft2-1.0.so\n"
         "leak:libfontconfig.so\n";
}
#endif
