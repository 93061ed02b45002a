#pragma once

// Record numbers of one host file by the value of one field (the planets and ships of a
// sector, the messages of a player), so that a day finds the few records it needs without
// reading the whole file for each question. Built from one pass over the file and kept true by
// the store's own writes; callers read every record it names fresh before they act on it.

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace kald {

class RecordIndex {
 public:
  using KeyOf = std::int32_t (*)(const std::uint8_t* record);

  explicit RecordIndex(KeyOf keyOf) : keyOf_(keyOf) {}

  bool Built() const { return built_; }
  void Forget();
  // While building: the records in order from record 0, `count` records of `size` bytes at a
  // time; `expected` records in all, when known.
  void Reserve(std::size_t expected) {
    keys_.reserve(expected);
    expected_ = expected;
  }
  void Append(const std::uint8_t* records, std::size_t count, std::size_t size);
  void FinishBuilding();
  // After the store wrote record n; a write beyond the records known makes the index forget.
  void Update(std::int32_t n, const std::uint8_t* record);

  // The first record after `after`, and not after `last`, that has the key or lies past the
  // records known (its read then reports what is wrong with the file); 0 when there is none.
  std::int32_t Next(std::int32_t key, std::int32_t after, std::int32_t last) const;

 private:
  void Insert(std::int32_t key, std::int32_t n);
  void Erase(std::int32_t key, std::int32_t n);

  KeyOf keyOf_;
  bool built_ = false;
  std::vector<std::int32_t> keys_;  // by record number
  std::size_t expected_ = 0;        // records the file had when building began
  std::unordered_map<std::int32_t, std::vector<std::int32_t>> records_;  // ascending
};

}  // namespace kald
