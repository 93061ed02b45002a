#pragma once

// Record numbers of one host file by the value of one small field (the planets and ships of a
// sector, the messages of a player), so that a day finds the few records it needs without
// reading the whole file for each question. Built from one pass over the file and kept true by
// the store's own writes; callers read every record it names fresh before they act on it.

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace kald {

class RecordIndex {
 public:
  using Key = std::int16_t;
  // Where the key lies in a record: an unsigned byte or a little-endian signed 16-bit value.
  struct KeyField {
    std::size_t offset;
    std::size_t width;  // 1 or 2
  };

  explicit RecordIndex(KeyField field) : field_(field) {}

  bool Built() const { return built_; }
  void Forget();
  // While building: the records in order from record 0, `count` records of `size` bytes at a
  // time; `expected` records in all, when known.
  void Reserve(std::size_t expected) { keys_.reserve(expected); }
  void Append(const std::uint8_t* records, std::size_t count, std::size_t size);
  void FinishBuilding() { built_ = true; }
  // After the store wrote record n; a write beyond the records known makes the index forget.
  void Update(std::int32_t n, const std::uint8_t* record);

  // The first record after `after`, and not after `last`, that has the key or lies past the
  // records known (its read then reports what is wrong with the file); 0 when there is none.
  std::int32_t Next(std::int32_t key, std::int32_t after, std::int32_t last) const;

 private:
  // Records first .. first + count - 1. A key's runs are ascending, apart and never adjacent, so
  // a file's empty records, whatever their number, take one or a few.
  struct Run {
    std::int32_t first;
    std::int32_t count;
    std::int32_t End() const { return first + count; }
  };
  using Runs = std::vector<Run>;

  Key KeyOf(const std::uint8_t* record) const;
  void Insert(Key key, std::int32_t n);
  void Erase(Key key, std::int32_t n);

  KeyField field_;
  bool built_ = false;
  std::vector<Key> keys_;  // by record number
  std::unordered_map<Key, Runs> runs_;
};

}  // namespace kald
