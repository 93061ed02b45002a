/*
 * Writes each file as its records' raw bytes back to back, in record order, named from the host
 * file table entry for the record type. The config is written as a one-record file.
 */
#include <fstream>
#include <stdexcept>
#include <string>

#include "hoststore/host_files.h"
#include "universe.h"

namespace kald::tools {

namespace {

template <typename R>
void WriteFile(const std::filesystem::path& dir, const std::vector<R>& records) {
  auto path = dir / std::string(InfoOf(FileOfRecord<R>::file).name);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  for (const R& record : records) {
    out.write(reinterpret_cast<const char*>(record.data()), static_cast<std::streamsize>(R::kSize));
  }
  out.close();
  // Closing first flushes the buffer, so a failed open, write or flush all show up in this single
  // check.
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

void WriteUniverse(const Universe& universe, const std::filesystem::path& dir) {
  std::filesystem::create_directories(dir);
  WriteFile(dir, std::vector<GameConfig>{universe.config});
  WriteFile(dir, universe.users);
  WriteFile(dir, universe.ships);
  WriteFile(dir, universe.planets);
  WriteFile(dir, universe.sectors);
  WriteFile(dir, universe.ports);
  WriteFile(dir, universe.corps);
  WriteFile(dir, universe.messages);
  WriteFile(dir, universe.journal);
}

}  // namespace kald::tools
