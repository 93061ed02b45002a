/*
 * Tests the record dumper on every host file kind. Each dump line is parsed into label and value
 * and checked against DumpLayout: every byte is covered once and in order, and each raw label
 * agrees with its range. Unnamed runs must show only their own bytes. Named field lines are
 * compared with a reference text file, read section by section.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <filesystem>
#include <optional>
#include <set>
#include <sstream>

#include "record_dump.h"
#include "support/temp_dir.h"

namespace kald::tools {
namespace {

// Byte i is 0x20 + (i * 37) % 0x5F: never 0, printable, and different from its neighbours.
std::vector<std::uint8_t> Pattern(std::size_t size) {
  std::vector<std::uint8_t> bytes(size);
  for (std::size_t i = 0; i < size; ++i)
    bytes[i] = static_cast<std::uint8_t>(0x20 + (i * 37) % 0x5F);
  return bytes;
}

struct Line {
  std::string label;
  std::string value;
};

// Every dump line must be "  label: value". A line without ": " fails the test and is skipped.
std::vector<Line> Lines(const std::string& dump) {
  std::vector<Line> lines;
  std::istringstream in(dump);
  for (std::string text; std::getline(in, text);) {
    auto colon = text.find(": ");
    EXPECT_TRUE(text.starts_with("  ") && colon != std::string::npos) << text;
    if (colon == std::string::npos) continue;
    // The offset of 2 drops the two-space indent from the label.
    lines.push_back({text.substr(2, colon - 2), text.substr(colon + 2)});
  }
  return lines;
}

// The whole text must parse as a decimal number; leftover characters fail the test.
std::size_t Number(std::string_view text) {
  std::size_t n = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
  EXPECT_TRUE(error == std::errc{} && end == text.data() + text.size()) << text;
  return n;
}

// The bytes a label of unnamed bytes ("byte 126", "bytes 0..60") gives; nullopt for a field name.
std::optional<ByteRange> RawRange(std::string_view label) {
  // "byte 126" gives offset 126 and width 1.
  if (label.starts_with("byte ")) return ByteRange{Number(label.substr(5)), 1};
  if (!label.starts_with("bytes ")) return std::nullopt;
  label.remove_prefix(6);
  auto dots = label.find("..");
  // A "bytes " label without ".." still counts as raw, but with an empty range.
  if (dots == std::string_view::npos) return ByteRange{};
  std::size_t first = Number(label.substr(0, dots));
  std::size_t last = Number(label.substr(dots + 2));
  // "bytes 0..60" is inclusive: offset 0, width 60 + 1 - 0 = 61.
  return ByteRange{first, last + 1 - first};
}

class EveryKind : public ::testing::TestWithParam<HostFile> {
 protected:
  std::size_t Size() const { return InfoOf(GetParam()).recordSize; }
};

TEST_P(EveryKind, ShowsEveryByteOnceInOrder) {
  auto parts = DumpLayout(GetParam());
  auto lines = Lines(DumpRecord(GetParam(), Pattern(Size())));
  // Every layout part must produce exactly one dump line.
  ASSERT_EQ(lines.size(), parts.size());
  std::set<std::string> labels;
  std::size_t next = 0;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const DumpPart& part = parts[i];
    SCOPED_TRACE(part.label);
    EXPECT_EQ(lines[i].label, part.label);
    EXPECT_TRUE(labels.insert(part.label).second);
    // Each part has to start where the previous one ended, so the layout has no gaps and no
    // overlaps.
    EXPECT_EQ(part.bytes.offset, next);
    EXPECT_GT(part.bytes.width, 0u);
    next = part.bytes.end();
    if (auto raw = RawRange(part.label)) {
      EXPECT_EQ(raw->offset, part.bytes.offset);
      EXPECT_EQ(raw->width, part.bytes.width);
    }
  }
  // The last part has to end exactly at the record size.
  EXPECT_EQ(next, Size());
}

TEST_P(EveryKind, UnnamedBytesShowTheirOwnBytes) {
  auto parts = DumpLayout(GetParam());
  for (const DumpPart& part : parts) {
    if (!RawRange(part.label)) continue;
    SCOPED_TRACE(part.label);
    // A zero record but for the first and last byte of this run.
    std::vector<std::uint8_t> record(Size(), 0);
    record[part.bytes.offset] = 0xA5;
    record[part.bytes.end() - 1] = 0xA5;
    // A run of one byte has its first and last byte in the same place, so only 1 byte is non-zero;
    // longer runs have 2.
    std::string marked = part.bytes.width == 1 ? "1" : "2";
    std::string width = std::to_string(part.bytes.width);
    for (const Line& line : Lines(DumpRecord(GetParam(), record))) {
      if (line.label == part.label) {
        EXPECT_TRUE(line.value.starts_with("A5 ")) << line.value;
        EXPECT_TRUE(line.value.ends_with("(" + marked + " of " + width + " bytes not 0)"))
            << line.value;
      } else if (auto other = RawRange(line.label)) {
        // Every other raw run has to stay all zero, which shows that the marked bytes appear under
        // their own label only.
        EXPECT_EQ(line.value, std::to_string(other->width) + " bytes, all 0");
      }
    }
  }
}

// The named fields' lines as the dump printed them before it showed the unnamed bytes.
std::string NamedFieldLines(std::string_view fileName) {
  // Sections open with "== NAME". Lines starting with "#" are skipped, and everything else belongs
  // to the current section.
  std::istringstream in(test::ReadFileBytes(std::filesystem::path(KALD_SOURCE_DIR) /
                                            "tests/tools/dump_named_fields.txt"));
  std::string lines;
  bool inSection = false;
  for (std::string text; std::getline(in, text);) {
    if (text.starts_with("== ")) {
      inSection = text.substr(3) == fileName;
    } else if (inSection && !text.starts_with("#")) {
      lines += text + "\n";
    }
  }
  return lines;
}

TEST_P(EveryKind, NamedFieldsPrintAsBefore) {
  std::string expected = NamedFieldLines(InfoOf(GetParam()).name);
  // A kind with no section in the reference file fails here, instead of comparing one empty string
  // with another.
  ASSERT_FALSE(expected.empty());
  std::string named;
  for (const Line& line : Lines(DumpRecord(GetParam(), Pattern(Size())))) {
    // Rebuilds the named lines in the dump's own format, leaving out the raw runs.
    if (!RawRange(line.label)) named += "  " + line.label + ": " + line.value + "\n";
  }
  EXPECT_EQ(named, expected);
}

INSTANTIATE_TEST_SUITE_P(Records, EveryKind,
                         ::testing::Values(HostFile::Config, HostFile::User, HostFile::Ship,
                                           HostFile::Planet, HostFile::Sector, HostFile::Port,
                                           HostFile::Corp, HostFile::Message, HostFile::Journal),
                         [](const auto& info) {
                           // Each test is named after the file name up to its first dot.
                           std::string_view name = InfoOf(info.param).name;
                           return std::string(name.substr(0, name.find('.')));
                         });

}  // namespace
}  // namespace kald::tools
