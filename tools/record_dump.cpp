/*
 * Turns raw host records into text and into a byte layout. WithRecordType maps a HostFile to its
 * record type. DumpAs copies the bytes into that record and feeds ForEachPart's sequence to
 * FieldWriter. ForEachPart walks R::kFields in order and puts a raw ByteRange part before, between
 * and after the named fields. FieldWriter picks an Add overload for each field kind. LayoutOf
 * walks the same sequence to list labels and ranges, so the layout and the dump always agree line
 * for line.
 */
#include "record_dump.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <tuple>
#include <type_traits>

#include "console/cp437.h"
#include "hoststore/real6.h"
#include "runtime/text.h"

namespace kald::tools {

namespace {

// The Add overloads stay out of line: GCC otherwise folds identical instantiations for different
// record types and then warns about bounds of the wrong record.
class FieldWriter {
 public:
  template <typename R, typename T, std::size_t O>
  [[gnu::noinline]] void Add(std::string_view name, const R& record, NumField<T, O> field) {
    // Widened to int64 before printing, so one-byte fields print as numbers, not characters.
    Line(name, std::to_string(static_cast<std::int64_t>(record.get(field))));
  }
  template <typename R, typename T, std::size_t O, std::size_t N>
  [[gnu::noinline]] void Add(std::string_view name, const R& record, NumArrayField<T, O, N> field) {
    std::string values;
    // Array elements are printed in index order, separated by single spaces.
    for (std::size_t i = 0; i < N; ++i) {
      values +=
          (i > 0 ? " " : "") + std::to_string(static_cast<std::int64_t>(record.get(field, i)));
    }
    Line(name, values);
  }
  template <typename R, std::size_t O>
  void Add(std::string_view name, const R& record, DoubleField<O> field) {
    Line(name, Number(record.get(field)));
  }
  template <typename R, std::size_t O>
  void Add(std::string_view name, const R& record, Real6Field<O> field) {
    Line(name, Number(record.get(field)));
  }
  template <typename R, std::size_t O, std::size_t N>
  [[gnu::noinline]] void Add(std::string_view name, const R& record, StrField<O, N> field) {
    // Text fields are converted from CP437 to UTF-8 and quoted.
    Line(name, "\"" + Cp437ToUtf8(record.get(field)) + "\"");
  }
  template <typename R, std::size_t O, std::size_t L>
  void Add(std::string_view name, const R& record, BytesField<O, L> field) {
    Line(name, Raw(record.get(field)));
  }
  template <typename R>
  void Add(std::string_view name, const R& record, ByteRange range) {
    // Shows only the bytes of this run, taken straight from the record's byte array.
    Line(name, Raw(std::span(record.bytes).subspan(range.offset, range.width)));
  }
  void Line(std::string_view name, const std::string& value) {
    out_ << "  " << name << ": " << value << "\n";
  }
  std::string Text() const { return out_.str(); }

 private:
  static std::string Number(double value) {
    char text[64];
    // "%.10g" gives up to ten significant digits without trailing zeros, so 100000.0 prints as
    // "100000".
    std::snprintf(text, sizeof text, "%.10g", value);
    return text;
  }
  // An all-zero run prints as "N bytes, all 0". Otherwise the first 16 bytes print in hex, with
  // "..." if the run is longer, followed by the non-zero count. For A5 00 A5 that is "A5 00 A5 (2
  // of 3 bytes not 0)".
  static std::string Raw(std::span<const std::uint8_t> bytes) {
    auto nonZero = std::count_if(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b; });
    std::string count = std::to_string(bytes.size()) + " bytes";
    if (nonZero == 0) return count + ", all 0";
    std::string hex;
    for (std::size_t i = 0; i < std::min<std::size_t>(bytes.size(), 16); ++i) {
      // Four characters hold two hex digits, a space and the terminating NUL.
      char digits[4];
      std::snprintf(digits, sizeof digits, "%02X ", bytes[i]);
      hex += digits;
    }
    return hex + (bytes.size() > 16 ? "... " : "") + "(" + std::to_string(nonZero) + " of " +
           count + " not 0)";
  }
  std::ostringstream out_;
};

template <typename R>
R Copy(std::span<const std::uint8_t> bytes) {
  R record;
  // Copies at most kSize bytes. Shorter input leaves the remaining bytes as the record was
  // constructed, and longer input is cut.
  std::copy_n(bytes.begin(), std::min(bytes.size(), R::kSize), record.bytes.begin());
  return record;
}

std::string RangeLabel(ByteRange range) {
  // {126, 1} gives "byte 126", and {0, 61} gives "bytes 0..60".
  if (range.width == 1) return "byte " + std::to_string(range.offset);
  return "bytes " + std::to_string(range.offset) + ".." + std::to_string(range.end() - 1);
}

// Calls part(label, field) for each entry of R's table and part(label, range) for each run of
// bytes before, between and after them, in the order of the bytes.
template <typename R, typename Part>
void ForEachPart(Part part) {
  // next is the first byte not yet covered by a part.
  std::size_t next = 0;
  auto rawUpTo = [&](std::size_t end) {
    // Empty gaps produce no part.
    if (next < end) part(RangeLabel({next, end - next}), ByteRange{next, end - next});
  };
  std::apply(
      [&](const auto&... named) {
        ((rawUpTo(named.field.offset), part(named.name, named.field),
          next = named.field.offset + named.field.width),
         ...);
      },
      R::kFields);
  // Bytes after the last field up to the record size form a final raw run.
  rawUpTo(R::kSize);
}

template <typename R>
std::string DumpAs(std::span<const std::uint8_t> bytes) {
  const R record = Copy<R>(bytes);
  FieldWriter writer;
  ForEachPart<R>(
      [&](std::string_view label, const auto& field) { writer.Add(label, record, field); });
  return writer.Text();
}

template <typename R>
std::vector<DumpPart> LayoutOf() {
  std::vector<DumpPart> parts;
  ForEachPart<R>([&](std::string_view label, const auto& field) {
    parts.push_back({std::string(label), {field.offset, field.width}});
  });
  return parts;
}

// Calls use(std::type_identity<R>{}) with the record type R of the file.
template <typename Use>
auto WithRecordType(HostFile file, Use use) {
  switch (file) {
    case HostFile::Config:
      return use(std::type_identity<GameConfig>{});
    case HostFile::User:
      return use(std::type_identity<UserRecord>{});
    case HostFile::Ship:
      return use(std::type_identity<ShipRecord>{});
    case HostFile::Planet:
      return use(std::type_identity<PlanetRecord>{});
    case HostFile::Sector:
      return use(std::type_identity<SectorRecord>{});
    case HostFile::Port:
      return use(std::type_identity<PortRecord>{});
    case HostFile::Corp:
      return use(std::type_identity<CorpRecord>{});
    case HostFile::Message:
      return use(std::type_identity<MessageRecord>{});
    case HostFile::Journal:
      return use(std::type_identity<JournalRecord>{});
  }
  // Reached only for a value outside the enumerators; returns an empty result of the same type.
  return decltype(use(std::type_identity<GameConfig>{})){};
}

}  // namespace

std::optional<HostFile> HostFileFromName(std::string_view fileName) {
  // Matches the upper-cased base name, so "/x/y/twsect.dat" is found as a sector file.
  std::string base = UpperCase(std::filesystem::path(fileName).filename().string());
  for (std::size_t i = 0; i < std::size(kHostFiles); ++i) {
    // The entry's index is cast to HostFile, so kHostFiles must be in the same order as the
    // enumerators.
    if (kHostFiles[i].name == base) return static_cast<HostFile>(i);
  }
  return std::nullopt;
}

std::string DumpRecord(HostFile file, std::span<const std::uint8_t> record) {
  return WithRecordType(file,
                        [&](auto type) { return DumpAs<typename decltype(type)::type>(record); });
}

std::vector<DumpPart> DumpLayout(HostFile file) {
  return WithRecordType(file, [](auto type) { return LayoutOf<typename decltype(type)::type>(); });
}

}  // namespace kald::tools
