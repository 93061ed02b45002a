// The files kaldstat writes: the bulletins byte by byte, the map as an SVG document, and the web
// page as a real browser draws it.

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "console/colours.h"
#include "kaldstat/styles.h"
#include "stat_fixture.h"

namespace kald {
namespace {

namespace fs = std::filesystem;
using test::RichUniverse;

// The lines of a text with CR LF line ends, and last what follows the last line end.
std::vector<std::string> CrLfLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(bytes.substr(start, end - start));
  lines.push_back(bytes.substr(start));
  return lines;
}

// A busy day: more events than one screen holds, the newest last.
void AddManyEvents(RichUniverse& universe) {
  for (int i = 1; i <= 30; ++i)
    universe.AddJournal(RichUniverse::kToday,
                        "~GKaldri1~B~8 DESTROYED~c~i the Star Port in sector ~D~i" +
                            std::to_string(100 + i) + "~c~i, event " + std::to_string(i) +
                            " of a long day of the race's raids on the traders of the galaxy");
}

TEST(KaldstatBulletin, OneScreenOfCodePage437WithCrLf) {
  RichUniverse universe;
  AddManyEvents(universe);
  const test::Finished run =
      universe.Run({"--bulletin", "KALDRIS.ANS", "--bulletin-ascii", "KALDRIS.ASC"});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_NE(run.out.find("bulletin written to KALDRIS.ANS"), std::string::npos) << run.out;
  const std::string ansi = test::ReadFileBytes(universe.Module("KALDRIS.ANS"));
  const std::string ascii = test::ReadFileBytes(universe.Module("KALDRIS.ASC"));

  for (const std::string* bulletin : {&ansi, &ascii}) {
    const std::vector<std::string> lines = CrLfLines(*bulletin);
    ASSERT_FALSE(lines.empty());
    // Every line ends in CR LF: nothing but (at most) a colour reset follows the last one.
    EXPECT_EQ(StripAnsi(lines.back()), "");
    EXPECT_LE(lines.size() - 1, 24u);
    for (const std::string& line : lines) {
      EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << "a bare CR or LF: " << line;
      EXPECT_LE(StripAnsi(line).size(), 79u) << line;
    }
  }
  // The race's name letters are the code page's own bytes, not UTF-8.
  EXPECT_NE(ansi.find("R\x82mi"), std::string::npos);
  EXPECT_EQ(ansi.find("\xC3\xA9"), std::string::npos);
  EXPECT_NE(ansi.find("\x1b["), std::string::npos);
  // The journal's blinking light red, as a colour sequence.
  EXPECT_NE(ansi.find(AnsiColour(colour::BlinkLightRed) + " DESTROYED"), std::string::npos);
  // The newest events fit, the oldest do not and are counted.
  EXPECT_NE(ansi.find("event 30 "), std::string::npos);
  EXPECT_EQ(ansi.find("event 1 "), std::string::npos);
  EXPECT_NE(ansi.find("earlier events in the journal"), std::string::npos);

  EXPECT_TRUE(
      std::ranges::all_of(ascii, [](char c) { return static_cast<unsigned char>(c) < 128; }));
  EXPECT_EQ(ascii.find('\x1b'), std::string::npos);
  EXPECT_EQ(ascii.find('~'), std::string::npos);
  EXPECT_NE(ascii.find("Remi"), std::string::npos);
  EXPECT_NE(ascii.find("event 30 "), std::string::npos);
}

// --- the map

// A small check that the document is well-formed XML: tags nest and close, attribute values
// are quoted, and nothing but markup and text stands between them.
std::string XmlProblem(const std::string& xml) {
  std::vector<std::string> open;
  std::size_t at = 0;
  while ((at = xml.find('<', at)) != std::string::npos) {
    if (xml.compare(at, 4, "<!--") == 0) {
      const std::size_t end = xml.find("-->", at);
      if (end == std::string::npos) return "open comment";
      at = end + 3;
      continue;
    }
    const std::size_t end = xml.find('>', at);
    if (end == std::string::npos) return "open tag at " + std::to_string(at);
    const std::string tag = xml.substr(at + 1, end - at - 1);
    at = end + 1;
    if (tag.starts_with('?') || tag.starts_with('!')) continue;
    if (tag.starts_with('/')) {
      if (open.empty() || open.back() != tag.substr(1)) return "stray </" + tag.substr(1) + ">";
      open.pop_back();
      continue;
    }
    static const std::regex element(
        R"(^([A-Za-z_][\w:.-]*)((\s+[\w:.-]+\s*=\s*("[^"<]*"|'[^'<]*'))*)\s*(/?)$)");
    std::smatch match;
    if (!std::regex_match(tag, match, element)) return "bad tag <" + tag.substr(0, 60) + ">";
    if (match[5].str().empty()) open.push_back(match[1]);
  }
  return open.empty() ? "" : "unclosed <" + open.back() + ">";
}

// The sector numbers of the drawn nodes, from each node group's title.
std::set<int> NodeSectors(const std::string& svg) {
  std::set<int> sectors;
  static const std::regex node(R"(<g id="node\d+" class="node">\s*<title>(\d+)</title>)");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), node); it != std::sregex_iterator();
       ++it)
    sectors.insert(std::stoi((*it)[1]));
  return sectors;
}

// The edge group of the warp from a to b.
std::string EdgeGroup(const std::string& svg, int a, int b) {
  const std::string title =
      "<title>" + std::to_string(a) + "&#45;&gt;" + std::to_string(b) + "</title>";
  const std::size_t at = svg.find(title);
  if (at == std::string::npos) return "";
  return svg.substr(at, svg.find("</g>", at) - at);
}

TEST(KaldstatMap, OneNodePerSectorOfRaceSpaceAndTwoWarpsAround) {
  RichUniverse universe;
  const test::Finished run = universe.Run({"--map", "race.svg"});
  ASSERT_EQ(run.code, 0) << run.err;
  const std::string svg = test::ReadFileBytes(universe.Module("race.svg"));
  ASSERT_EQ(XmlProblem(svg), "");
  // Race space 20-23 and 30, Remi's ship in 35; one warp away 19, 24, 5, 29, 31 (the ring and
  // 23's one-way warp to 5); two warps away 18, 25, 4, 6, 28, 32.
  const std::set<int> expected = {20, 21, 22, 23, 30, 35, 19, 24, 5, 29, 31, 18, 25, 4, 6, 28, 32};
  EXPECT_EQ(NodeSectors(svg), expected);
  std::size_t groups = 0;
  for (std::size_t at = 0; (at = svg.find("class=\"node\"", at)) != std::string::npos; ++at)
    ++groups;
  EXPECT_EQ(groups, expected.size());
  // A one-way warp has its arrow head; a two-way warp is one plain line.
  EXPECT_NE(EdgeGroup(svg, 23, 5).find("<polygon"), std::string::npos);
  ASSERT_NE(EdgeGroup(svg, 20, 21), "");
  EXPECT_EQ(EdgeGroup(svg, 20, 21).find("<polygon"), std::string::npos);
  EXPECT_EQ(EdgeGroup(svg, 21, 20), "");
  // Names of the race's planets and ships, and the legend.
  for (const char* text : {"P Kelvar", "P Z\u00e9ta", "S Kaldri1", "S R\u00e9mi", "home sector",
                           "FedSpace", "space lane", "warp one way"})
    EXPECT_NE(svg.find(text), std::string::npos) << text;
  EXPECT_EQ(svg.find("Left out"), std::string::npos);
}

// --- the page in a browser

struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;
  std::string error;
};

// libpng is loaded when needed: the test programs share one link line.
Picture ReadPng(const fs::path& file) {
  Picture picture;
  void* library = dlopen("libpng16.so.16", RTLD_NOW);
  if (library == nullptr) {
    picture.error = "libpng16.so.16 cannot be loaded (scripts/ensure-deps.sh installs libpng-dev)";
    return picture;
  }
  auto begin = reinterpret_cast<decltype(&png_image_begin_read_from_file)>(
      dlsym(library, "png_image_begin_read_from_file"));
  auto finish =
      reinterpret_cast<decltype(&png_image_finish_read)>(dlsym(library, "png_image_finish_read"));
  auto release = reinterpret_cast<decltype(&png_image_free)>(dlsym(library, "png_image_free"));
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (begin == nullptr || finish == nullptr || release == nullptr ||
      begin(&image, file.c_str()) == 0) {
    picture.error = "not a PNG: " + file.string();
  } else {
    image.format = PNG_FORMAT_RGB;
    picture.rgb.resize(PNG_IMAGE_SIZE(image));
    if (finish(&image, nullptr, picture.rgb.data(), 0, nullptr) == 0) {
      picture.error = "the PNG could not be decoded";
    } else {
      picture.width = static_cast<int>(image.width);
      picture.height = static_cast<int>(image.height);
    }
    release(&image);
  }
  dlclose(library);
  return picture;
}

std::array<int, 3> Rgb(std::string_view hex) {
  return {std::stoi(std::string(hex.substr(1, 2)), nullptr, 16),
          std::stoi(std::string(hex.substr(3, 2)), nullptr, 16),
          std::stoi(std::string(hex.substr(5, 2)), nullptr, 16)};
}

std::size_t PixelsOf(const Picture& picture, std::string_view hex) {
  const std::array<int, 3> want = Rgb(hex);
  std::size_t count = 0;
  for (std::size_t i = 0; i + 2 < picture.rgb.size(); i += 3) {
    bool near = true;
    for (std::size_t c = 0; c < 3; ++c)
      near = near && std::abs(picture.rgb[i + c] - want[c]) <= 3;
    if (near) ++count;
  }
  return count;
}

std::string FindChromium() {
  for (const char* path : {"/usr/bin/chromium", "/usr/bin/chromium-browser"})
    if (access(path, X_OK) == 0) return path;
  return "";
}

TEST(KaldstatWebPage, SelfContainedAndDrawnByABrowser) {
  RichUniverse universe;
  const test::Finished run = universe.Run({"--html", "web", "--days", "3"});
  ASSERT_EQ(run.code, 0) << run.err;
  const fs::path page = universe.Module("web") / "index.html";
  const std::string html = test::ReadFileBytes(page);
  ASSERT_EQ(XmlProblem(html.substr(html.find("<svg"), html.find("</svg>") + 6 - html.find("<svg"))),
            "");
  EXPECT_EQ(html.find("<script"), std::string::npos);
  for (const char* loads : {"src=", "href=", "@import", "url("})
    EXPECT_EQ(html.find(loads), std::string::npos) << loads;
  // Addresses only in namespace declarations.
  static const std::regex address(R"(https?://)");
  static const std::regex declaration(R"(xmlns(:\w+)?="https?://[^"]*")");
  EXPECT_FALSE(std::regex_search(std::regex_replace(html, declaration, ""), address));
  for (const char* text : {"Kaldri1", "R\u00e9mi", "Z\u00e9ta", "1,234,567", "2 days left",
                           "THE KALDRI HIGH COUNCIL claimed the planet Alicia"})
    EXPECT_NE(html.find(text), std::string::npos) << text;

  const std::string chromium = FindChromium();
  ASSERT_NE(chromium, "") << "chromium is not installed; scripts/ensure-deps.sh installs it "
                             "(apt-get install chromium)";
  test::TempDir browser;
  const fs::path shot = browser / "page.png";
  const test::Finished drawn = test::RunProgram(
      chromium, browser.path(),
      {"--headless", "--no-sandbox", "--disable-gpu", "--hide-scrollbars",
       "--force-color-profile=srgb", "--user-data-dir=" + (browser / "profile").string(),
       "--window-size=1280,1800", "--screenshot=" + shot.string(), "file://" + page.string()},
      std::chrono::seconds(90));
  ASSERT_EQ(drawn.code, 0) << drawn.err;
  const Picture picture = ReadPng(shot);
  ASSERT_EQ(picture.error, "");
  EXPECT_EQ(picture.width, 1280);
  // The tables' heads and the race's sectors on the map are on the screen.
  EXPECT_GT(PixelsOf(picture, stat::style::kTableHead), 5000u);
  EXPECT_GT(PixelsOf(picture, stat::style::kRaceFill), 2000u);
  EXPECT_GT(PixelsOf(picture, stat::style::kHomeFill), 300u);
}

}  // namespace
}  // namespace kald
