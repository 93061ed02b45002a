#include "config/text_lines.h"

#include <cstdio>
#include <memory>

namespace kald {

bool ReadTextLines(const std::string& fileName, std::vector<std::string>& lines,
                   std::size_t maxLength, std::size_t maxLines) {
  lines.clear();
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(fileName.c_str(), "rb"),
                                                       &std::fclose);
  if (!file) return false;
  std::string line;
  bool pending = false;  // characters read since the last line end
  auto endLine = [&] {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > maxLength) line.resize(maxLength);
    lines.push_back(std::move(line));
    line.clear();
    pending = false;
  };
  int c;
  while (lines.size() < maxLines && (c = std::fgetc(file.get())) != EOF) {
    if (c == '\n') {
      endLine();
      continue;
    }
    pending = true;
    // One character beyond the limit keeps the CR of a CR LF line of exactly maxLength.
    if (line.size() <= maxLength) line.push_back(static_cast<char>(c));
  }
  if (pending && lines.size() < maxLines) endLine();
  return true;
}

}  // namespace kald
