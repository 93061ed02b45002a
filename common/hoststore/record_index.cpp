#include "hoststore/record_index.h"

#include <algorithm>
#include <numeric>

namespace kald {

void RecordIndex::Forget() {
  built_ = false;
  keys_.clear();
  records_.clear();
}

void RecordIndex::Append(const std::uint8_t* records, std::size_t count, std::size_t size) {
  const std::size_t first = keys_.size();
  for (std::size_t i = 0; i < count; ++i)
    keys_.push_back(keyOf_(records + i * size));
  const std::int32_t* keys = keys_.data() + first;
  // Neighbours mostly share their key (runs of empty records): one lookup and one append per
  // run. Records arrive in order, so every list stays ascending.
  for (std::size_t i = 0; i < count;) {
    std::size_t end = i + 1;
    while (end < count && keys[end] == keys[i])
      ++end;
    std::vector<std::int32_t>& list = records_[keys[i]];
    // A long run is most likely the file's empty records: room for all of them at once.
    if (list.empty() && end - i >= 64) list.reserve(std::max(expected_, first + count) - first - i);
    const std::size_t from = list.size();
    list.resize(from + (end - i));
    std::iota(list.begin() + static_cast<std::ptrdiff_t>(from), list.end(),
              static_cast<std::int32_t>(first + i));
    i = end;
  }
}

void RecordIndex::FinishBuilding() {
  built_ = true;
}

void RecordIndex::Update(std::int32_t n, const std::uint8_t* record) {
  if (!built_ || n < 0) return;
  const auto known = static_cast<std::int32_t>(keys_.size());
  if (n > known) return Forget();
  const std::int32_t key = keyOf_(record);
  if (n == known) {
    keys_.push_back(key);
    Insert(key, n);
    return;
  }
  std::int32_t& old = keys_[static_cast<std::size_t>(n)];
  if (old == key) return;
  Erase(old, n);
  Insert(key, n);
  old = key;
}

void RecordIndex::Insert(std::int32_t key, std::int32_t n) {
  std::vector<std::int32_t>& list = records_[key];
  list.insert(std::lower_bound(list.begin(), list.end(), n), n);
}

void RecordIndex::Erase(std::int32_t key, std::int32_t n) {
  auto found = records_.find(key);
  if (found == records_.end()) return;
  std::vector<std::int32_t>& list = found->second;
  auto at = std::lower_bound(list.begin(), list.end(), n);
  if (at != list.end() && *at == n) list.erase(at);
  if (list.empty()) records_.erase(found);
}

std::int32_t RecordIndex::Next(std::int32_t key, std::int32_t after, std::int32_t last) const {
  std::int32_t next = 0;
  if (auto found = records_.find(key); found != records_.end()) {
    const std::vector<std::int32_t>& list = found->second;
    auto at = std::upper_bound(list.begin(), list.end(), after);
    if (at != list.end() && *at <= last) next = *at;
  }
  const std::int32_t unknown = std::max(after + 1, static_cast<std::int32_t>(keys_.size()));
  if (unknown <= last && (next == 0 || unknown < next)) next = unknown;
  return next;
}

}  // namespace kald
