#pragma once

// Host records as readable text: one "Field: value" line per named field, texts in UTF-8.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "hoststore/host_files.h"

namespace kald::tools {

// The host file a file name (with or without a directory, any letter case) names.
std::optional<HostFile> HostFileFromName(std::string_view fileName);

// The named fields of one record of the file; the span holds exactly one record.
std::string DumpRecord(HostFile file, std::span<const std::uint8_t> record);

}  // namespace kald::tools
