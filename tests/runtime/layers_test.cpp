// The folders of common/ form layers that read one way: a folder includes only itself and the
// folders below it, so no include cycle can creep in between them.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace kald::test {
namespace {

namespace fs = std::filesystem;

// Bottom first.
const std::vector<std::string> kLayers = {"runtime",    "console",   "hoststore", "config",
                                          "navigation", "reporting", "process"};

TEST(Layers, EveryFolderOfCommonIncludesOnlyFoldersBelowIt) {
  const fs::path common = fs::path(KALD_SOURCE_DIR) / "common";
  const std::regex include(R"(^\s*#include\s+"([a-z_]+)/)");
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(common)) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    const std::string folder = fs::relative(entry.path(), common).begin()->string();
    const auto own = std::find(kLayers.begin(), kLayers.end(), folder);
    ASSERT_NE(own, kLayers.end()) << "a folder of common/ not in the layers: " << folder;
    ++files;
    std::ifstream in(entry.path());
    std::string line;
    std::smatch match;
    while (std::getline(in, line)) {
      if (!std::regex_search(line, match, include)) continue;
      const auto used = std::find(kLayers.begin(), kLayers.end(), match[1].str());
      if (used == kLayers.end()) continue;  // not a folder of common/
      EXPECT_LE(used - kLayers.begin(), own - kLayers.begin())
          << entry.path().string() << " reaches up into " << match[1].str();
    }
  }
  EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace kald::test
