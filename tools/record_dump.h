#pragma once

// Host records as readable text: one "Name: value" line per field of the record's table and one
// per run of bytes no field names ("bytes 141..171: ..."), so every byte shows; texts in UTF-8.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "hoststore/host_files.h"

namespace kald::tools {

// The host file a file name (with or without a directory, any letter case) names.
std::optional<HostFile> HostFileFromName(std::string_view fileName);

// Every byte of one record of the file; the span holds exactly one record.
std::string DumpRecord(HostFile file, std::span<const std::uint8_t> record);

// A line of the dump: its label and the bytes of the record it shows.
struct DumpPart {
  std::string label;
  ByteRange bytes;
};

// The lines DumpRecord prints for a record of the file, in order.
std::vector<DumpPart> DumpLayout(HostFile file);

}  // namespace kald::tools
