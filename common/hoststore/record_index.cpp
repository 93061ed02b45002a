/*
 * Keeps two views of one key field that always describe the same records: keys_ holds each
 * record's key, and runs_ holds each key's record numbers as sorted runs. Building appends blocks
 * from record 0, and FinishBuilding then marks the index usable. Update acts only once the index
 * is built, patching both structures after each store write, and Forget drops everything. Next
 * walks a key's runs to find the next matching record and also returns records beyond keys_, so
 * records with no known key are not passed over.
 */
#include "hoststore/record_index.h"

#include <algorithm>
#include <limits>

#include "hoststore/record.h"

namespace kald {

namespace {

// The first run that starts after record n.
template <typename Runs>
auto FirstRunAfter(Runs& runs, std::int32_t n) {
  // Yields the first run with first > n, so the run before it, if any, is the only one that can
  // contain n or end right at n.
  return std::upper_bound(runs.begin(), runs.end(), n,
                          [](std::int32_t record, const auto& run) { return record < run.first; });
}

}  // namespace

RecordIndex::Key RecordIndex::KeyOf(const std::uint8_t* record) const {
  const std::uint8_t* at = record + field_.offset;
  // A one-byte key widens to 0..255; a two-byte key keeps its sign.
  return field_.width == 1 ? Key{*at} : LoadLittleEndian<Key>(at);
}

void RecordIndex::Forget() {
  // With keys_ and runs_ empty, Next then returns after + 1 for every key, so callers fall back to
  // reading each record; Update does nothing until the index is built again.
  built_ = false;
  keys_.clear();
  runs_.clear();
}

void RecordIndex::Append(const std::uint8_t* records, std::size_t count, std::size_t size) {
  const std::size_t first = keys_.size();
  keys_.resize(first + count);
  Key* keys = keys_.data() + first;
  // The width is asked once a block, not once a record: this loop is most of building.
  const std::uint8_t* at = records + field_.offset;
  if (field_.width == 1) {
    for (std::size_t i = 0; i < count; ++i, at += size)
      keys[i] = Key{*at};
  } else {
    for (std::size_t i = 0; i < count; ++i, at += size)
      keys[i] = LoadLittleEndian<Key>(at);
  }
  // Neighbours mostly share their key (runs of empty records): one lookup per run.
  for (std::size_t i = 0; i < count;) {
    std::size_t end = i + 1;
    while (end < count && keys[end] == keys[i])
      ++end;
    Runs& runs = runs_[keys[i]];
    // Record numbers continue from the keys already held, so blocks must come in file order.
    const auto n = static_cast<std::int32_t>(first + i);
    const auto length = static_cast<std::int32_t>(end - i);
    // A run that ends where this one begins is extended, so a run that crosses a block boundary
    // stays one run: records 98..99 followed by a block starting at 100 with the same key become
    // one run from 98.
    if (!runs.empty() && runs.back().End() == n)
      runs.back().count += length;
    else
      runs.push_back({n, length});
    i = end;
  }
}

void RecordIndex::Update(std::int32_t n, const std::uint8_t* record) {
  if (!built_ || n < 0) return;
  const auto known = static_cast<std::int32_t>(keys_.size());
  // A write past the end would leave records with no key between, so the whole index is dropped.
  if (n > known) return Forget();
  const Key key = KeyOf(record);
  if (n == known) {
    keys_.push_back(key);
    Insert(key, n);
    return;
  }
  Key& old = keys_[static_cast<std::size_t>(n)];
  if (old == key) return;
  // Record n leaves the old key's runs before it joins the new key's; keys_ changes last.
  Erase(old, n);
  Insert(key, n);
  old = key;
}

void RecordIndex::Insert(Key key, std::int32_t n) {
  Runs& runs = runs_[key];
  const auto after = FirstRunAfter(runs, n);
  const bool joinsBefore = after != runs.begin() && std::prev(after)->End() == n;
  const bool joinsAfter = after != runs.end() && after->first == n + 1;
  if (joinsBefore && joinsAfter) {
    // Runs 2..4 and 6..7 with n = 5 merge into one run 2..7 of count 6, which keeps runs never
    // adjacent.
    std::prev(after)->count += 1 + after->count;
    runs.erase(after);
  } else if (joinsBefore) {
    ++std::prev(after)->count;
  } else if (joinsAfter) {
    --after->first;
    ++after->count;
  } else {
    runs.insert(after, {n, 1});
  }
}

void RecordIndex::Erase(Key key, std::int32_t n) {
  const auto found = runs_.find(key);
  if (found == runs_.end()) return;
  Runs& runs = found->second;
  auto at = FirstRunAfter(runs, n);
  // n lies in no run of this key, so there is nothing to remove.
  if (at == runs.begin() || n >= std::prev(at)->End()) return;
  --at;
  if (at->count == 1) {
    runs.erase(at);
  } else if (n == at->first) {
    ++at->first;
    --at->count;
  } else if (n == at->End() - 1) {
    --at->count;
  } else {
    // Splitting run 2..7 at n = 4 leaves 2..3 (count 2) and a tail 5..7 (count 3).
    const Run tail{n + 1, at->End() - n - 1};
    at->count = n - at->first;
    runs.insert(std::next(at), tail);
  }
  // A key left with no runs is removed from the map.
  if (runs.empty()) runs_.erase(found);
}

std::int32_t RecordIndex::Next(std::int32_t key, std::int32_t after, std::int32_t last) const {
  std::int32_t next = 0;
  // The key argument is 32-bit but stored keys are 16-bit; a key outside that range has no runs.
  const bool fits =
      key >= std::numeric_limits<Key>::min() && key <= std::numeric_limits<Key>::max();
  if (auto found = fits ? runs_.find(static_cast<Key>(key)) : runs_.end(); found != runs_.end()) {
    const Runs& runs = found->second;
    // The first run that ends after `after`.
    const auto at = std::upper_bound(
        runs.begin(), runs.end(), after,
        [](std::int32_t record, const Run& run) { return record < run.End() - 1; });
    if (at != runs.end()) {
      // The found run's last record lies after `after`, but its first may not, hence the max.
      const std::int32_t candidate = std::max(at->first, after + 1);
      if (candidate <= last) next = candidate;
    }
  }
  // Records from keys_.size() on have no known key; with 100 records known, after = 50, last = 200
  // and no run found, the result is 100.
  const std::int32_t unknown = std::max(after + 1, static_cast<std::int32_t>(keys_.size()));
  if (unknown <= last && (next == 0 || unknown < next)) next = unknown;
  return next;
}

}  // namespace kald
