#pragma once

// index.html for the board's web site: the status, the map inline as SVG and the recent
// events, in one page that loads nothing from anywhere and runs no script.

#include <string>

#include "kaldstat/race_status.h"

namespace kald::stat {

// `svgDocument` is the map as DrawSpaceMap made it; empty when there is none (its place then
// says why: `mapError`).
std::string WebPage(const RaceStatus& status, const std::string& svgDocument,
                    const std::string& mapError);

// Text for an HTML page: & < > " ' escaped.
std::string HtmlEscaped(std::string_view utf8);

}  // namespace kald::stat
