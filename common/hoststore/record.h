#pragma once

// Host records are fixed-size byte buffers. Each layout declares its fields once, as typed
// offsets; reading and writing a field touches only that field's bytes, so a record read from a
// host file, changed through named fields and written back keeps every other byte.

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

#include "hoststore/real6.h"

namespace kald {

// A little-endian integer field of type T at byte Offset.
template <typename T, std::size_t Offset>
struct NumField {
  static_assert(std::is_integral_v<T>);
  using value_type = T;
  static constexpr std::size_t offset = Offset;
  static constexpr std::size_t width = sizeof(T);
};

template <std::size_t Offset>
using ByteField = NumField<std::uint8_t, Offset>;
template <std::size_t Offset>
using Int16Field = NumField<std::int16_t, Offset>;
template <std::size_t Offset>
using WordField = NumField<std::uint16_t, Offset>;
template <std::size_t Offset>
using Int32Field = NumField<std::int32_t, Offset>;

// Count little-endian integers of type T one after another from byte Offset.
template <typename T, std::size_t Offset, std::size_t Count>
struct NumArrayField {
  static_assert(std::is_integral_v<T>);
  using value_type = T;
  static constexpr std::size_t offset = Offset;
  static constexpr std::size_t count = Count;
  static constexpr std::size_t width = sizeof(T) * Count;
};

// An 8-byte IEEE double at byte Offset.
template <std::size_t Offset>
struct DoubleField {
  static constexpr std::size_t offset = Offset;
  static constexpr std::size_t width = 8;
};

// A 6-byte real at byte Offset.
template <std::size_t Offset>
struct Real6Field {
  static constexpr std::size_t offset = Offset;
  static constexpr std::size_t width = 6;
};

// A length-prefixed string of at most MaxLen code page 437 characters: MaxLen + 1 bytes.
template <std::size_t Offset, std::size_t MaxLen>
struct StrField {
  static_assert(MaxLen <= 255);
  static constexpr std::size_t offset = Offset;
  static constexpr std::size_t max_length = MaxLen;
  static constexpr std::size_t width = MaxLen + 1;
};

// A run of Length raw bytes at byte Offset (unnamed areas the programs only clear).
template <std::size_t Offset, std::size_t Length>
struct BytesField {
  static constexpr std::size_t offset = Offset;
  static constexpr std::size_t width = Length;
};

// A little-endian integer of type T from raw record bytes.
template <typename T>
T LoadLittleEndian(const std::uint8_t* at) {
  std::make_unsigned_t<T> value = 0;
  for (std::size_t i = 0; i < sizeof(T); ++i) {
    value |= static_cast<std::make_unsigned_t<T>>(static_cast<std::make_unsigned_t<T>>(at[i])
                                                  << (8 * i));
  }
  return static_cast<T>(value);
}

template <std::size_t Size>
class Record {
 public:
  static constexpr std::size_t kSize = Size;
  using Bytes = std::array<std::uint8_t, Size>;

  Bytes bytes{};

  std::uint8_t* data() { return bytes.data(); }
  const std::uint8_t* data() const { return bytes.data(); }

  template <typename T, std::size_t O>
  T get(NumField<T, O>) const {
    static_assert(O + sizeof(T) <= Size, "field outside the record");
    return Load<T>(O);
  }

  // Stores the low bits of the value (the field's own width), as the host's packed layout does.
  template <typename T, std::size_t O>
  void set(NumField<T, O>, std::type_identity_t<T> value) {
    static_assert(O + sizeof(T) <= Size, "field outside the record");
    Store<T>(O, value);
  }

  // Entry i of the array; i must be below N.
  template <typename T, std::size_t O, std::size_t N>
  T get(NumArrayField<T, O, N>, std::size_t i) const {
    static_assert(O + sizeof(T) * N <= Size, "field outside the record");
    return Load<T>(O + sizeof(T) * i);
  }

  template <typename T, std::size_t O, std::size_t N>
  void set(NumArrayField<T, O, N>, std::size_t i, std::type_identity_t<T> value) {
    static_assert(O + sizeof(T) * N <= Size, "field outside the record");
    Store<T>(O + sizeof(T) * i, value);
  }

  // Stores a wide value cut to the field's range instead of wrapping.
  template <typename T, std::size_t O>
  void setClamped(NumField<T, O> field, std::int64_t value) {
    constexpr auto lo = static_cast<std::int64_t>(std::numeric_limits<T>::min());
    constexpr auto hi = static_cast<std::int64_t>(std::numeric_limits<T>::max());
    set(field, static_cast<T>(std::clamp(value, lo, hi)));
  }

  template <std::size_t O>
  double get(DoubleField<O>) const {
    static_assert(O + 8 <= Size, "field outside the record");
    std::uint64_t raw = 0;
    for (std::size_t i = 0; i < 8; ++i)
      raw |= static_cast<std::uint64_t>(bytes[O + i]) << (8 * i);
    return std::bit_cast<double>(raw);
  }

  template <std::size_t O>
  void set(DoubleField<O>, double value) {
    static_assert(O + 8 <= Size, "field outside the record");
    auto raw = std::bit_cast<std::uint64_t>(value);
    for (std::size_t i = 0; i < 8; ++i)
      bytes[O + i] = static_cast<std::uint8_t>(raw >> (8 * i));
  }

  template <std::size_t O>
  double get(Real6Field<O>) const {
    static_assert(O + 6 <= Size, "field outside the record");
    Real6Bytes raw;
    std::copy_n(bytes.begin() + O, 6, raw.begin());
    return Real6ToDouble(raw);
  }

  template <std::size_t O>
  void set(Real6Field<O>, double value) {
    static_assert(O + 6 <= Size, "field outside the record");
    Real6Bytes raw = DoubleToReal6(value);
    std::copy_n(raw.begin(), 6, bytes.begin() + O);
  }

  // The string's first L characters (L is the length byte, limited to the field's capacity).
  template <std::size_t O, std::size_t N>
  std::string get(StrField<O, N>) const {
    static_assert(O + N + 1 <= Size, "field outside the record");
    std::size_t length = std::min<std::size_t>(bytes[O], N);
    return std::string(reinterpret_cast<const char*>(bytes.data() + O + 1), length);
  }

  // Cuts the text to N characters; the bytes behind the new length keep their old values.
  template <std::size_t O, std::size_t N>
  void set(StrField<O, N>, std::string_view text) {
    static_assert(O + N + 1 <= Size, "field outside the record");
    std::size_t length = std::min(text.size(), N);
    bytes[O] = static_cast<std::uint8_t>(length);
    std::copy_n(reinterpret_cast<const std::uint8_t*>(text.data()), length, bytes.begin() + O + 1);
  }

  template <std::size_t O, std::size_t L>
  void clear(BytesField<O, L>) {
    static_assert(O + L <= Size, "field outside the record");
    std::fill_n(bytes.begin() + O, L, std::uint8_t{0});
  }

  template <std::size_t O, std::size_t L>
  void fill(BytesField<O, L>, std::uint8_t value) {
    static_assert(O + L <= Size, "field outside the record");
    std::fill_n(bytes.begin() + O, L, value);
  }

  template <std::size_t O, std::size_t L>
  std::array<std::uint8_t, L> get(BytesField<O, L>) const {
    static_assert(O + L <= Size, "field outside the record");
    std::array<std::uint8_t, L> out;
    std::copy_n(bytes.begin() + O, L, out.begin());
    return out;
  }

  bool operator==(const Record&) const = default;

 private:
  template <typename T>
  T Load(std::size_t at) const {
    return LoadLittleEndian<T>(bytes.data() + at);
  }

  template <typename T>
  void Store(std::size_t at, T value) {
    auto raw = static_cast<std::make_unsigned_t<T>>(value);
    for (std::size_t i = 0; i < sizeof(T); ++i) {
      bytes[at + i] = static_cast<std::uint8_t>(raw >> (8 * i));
    }
  }
};

// An entry of a record's field table: the field and the name the dump shows for it.
template <typename F>
struct Named {
  std::string_view name;
  F field;
};
template <typename F>
Named(std::string_view, F) -> Named<F>;

// Bytes offset .. offset + width - 1 of a record.
struct ByteRange {
  std::size_t offset;
  std::size_t width;
  constexpr std::size_t end() const { return offset + width; }
};

// The byte ranges of a table's entries, in table order; field(entry) gives the entry's field.
template <typename Table, typename FieldOf>
constexpr auto RangesOf(const Table& table, FieldOf field) {
  return std::apply(
      [&](const auto&... entry) {
        return std::array<ByteRange, sizeof...(entry)>{
            ByteRange{field(entry).offset, field(entry).width}...};
      },
      table);
}

// R::kFields is the table of the fields the dump shows: Named entries in offset order, none
// overlapping another or reaching past the record; the bytes no entry covers show raw. A
// BytesField kept to clear several fields at once stays out of it (its bytes would show twice)
// and goes in R::kSpans instead, where it may not begin or end inside a field.
template <typename R>
constexpr bool FieldTableIsSound() {
  constexpr auto fields = RangesOf(R::kFields, [](const auto& named) { return named.field; });
  std::size_t next = 0;
  for (ByteRange f : fields) {
    if (f.offset < next || f.end() > R::kSize) return false;
    next = f.end();
  }
  if constexpr (requires { R::kSpans; }) {
    auto cuts = [&](std::size_t at) {
      return std::any_of(fields.begin(), fields.end(),
                         [at](ByteRange f) { return f.offset < at && at < f.end(); });
    };
    for (ByteRange s : RangesOf(R::kSpans, [](const auto& span) { return span; })) {
      if (s.end() > R::kSize || cuts(s.offset) || cuts(s.end())) return false;
    }
  }
  return true;
}

}  // namespace kald
