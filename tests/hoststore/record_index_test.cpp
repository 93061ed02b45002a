#include "hoststore/record_index.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace kald {
namespace {

// Records of four bytes with a 16-bit key at offset 1, and a plain list of their keys beside
// them: every answer of the index must be the list's.
struct Model {
  static constexpr std::size_t kSize = 4;
  RecordIndex index{RecordIndex::KeyField{1, 2}};
  std::vector<std::int16_t> keys;

  static std::vector<std::uint8_t> Record(std::int16_t key) {
    const auto bits = static_cast<std::uint16_t>(key);
    return {0xEE, static_cast<std::uint8_t>(bits & 0xFF), static_cast<std::uint8_t>(bits >> 8),
            0xEE};
  }
  void Build(const std::vector<std::int16_t>& start, std::size_t block) {
    keys = start;
    index.Forget();
    index.Reserve(keys.size());
    for (std::size_t at = 0; at < keys.size(); at += block) {
      std::vector<std::uint8_t> bytes;
      for (std::size_t i = at; i < std::min(keys.size(), at + block); ++i) {
        const auto record = Record(keys[i]);
        bytes.insert(bytes.end(), record.begin(), record.end());
      }
      index.Append(bytes.data(), bytes.size() / kSize, kSize);
    }
    index.FinishBuilding();
  }
  void Write(std::int32_t n, std::int16_t key) {
    if (n == static_cast<std::int32_t>(keys.size())) keys.push_back(key);
    if (n < static_cast<std::int32_t>(keys.size())) keys[static_cast<std::size_t>(n)] = key;
    index.Update(n, Record(key).data());
  }
  std::int32_t Expected(std::int32_t key, std::int32_t after, std::int32_t last) const {
    for (std::int32_t n = after + 1; n <= last; ++n) {
      if (n >= static_cast<std::int32_t>(keys.size()) || keys[static_cast<std::size_t>(n)] == key)
        return n;
    }
    return 0;
  }
  void ExpectAgrees(const char* when) const {
    const auto size = static_cast<std::int32_t>(keys.size());
    for (std::int32_t key : {0, 1, 2, 3, -12, 70000}) {
      for (std::int32_t after = 0; after <= size + 1; ++after) {  // 0 answers "none"
        for (std::int32_t last : {after, after + 1, size / 2, size - 1, size + 2}) {
          ASSERT_EQ(index.Next(key, after, last), Expected(key, after, last))
              << when << ": key " << key << " after " << after << " last " << last;
        }
      }
    }
  }
};

TEST(RecordIndex, AnswersAsAPlainScanOfTheKeysWould) {
  std::mt19937 draw(7);
  auto key = [&] {
    // Mostly the empty key, in long runs, as host files hold.
    const std::int16_t keys[] = {0, 0, 0, 0, 0, 1, 2, 3, -12};
    return keys[draw() % std::size(keys)];
  };
  for (std::size_t block : {1, 3, 64}) {
    Model model;
    std::vector<std::int16_t> start(120);
    for (std::int16_t& k : start)
      k = key();
    model.Build(start, block);
    model.ExpectAgrees("built");
    for (int step = 0; step < 400; ++step) {
      const auto size = static_cast<std::int32_t>(model.keys.size());
      // Rewrites inside the file (splitting and joining runs), appends, and now and then a
      // write past the end, after which the index knows nothing and names everything.
      const std::int32_t n = step % 97 == 96  ? size + 3
                             : step % 10 == 9 ? size
                                              : static_cast<std::int32_t>(draw() % size);
      model.Write(n, key());
      if (n > size) {
        EXPECT_FALSE(model.index.Built());
        model.Build(model.keys, block);
      }
      if (step % 50 == 0) model.ExpectAgrees("after writes");
    }
    model.ExpectAgrees("at the end");
  }
}

TEST(RecordIndex, ReadsAnUnsignedByteKey) {
  RecordIndex index{RecordIndex::KeyField{0, 1}};
  const std::uint8_t records[] = {200, 0xFF, 7, 0xFF, 200, 0xFF};
  index.Append(records, 3, 2);
  index.FinishBuilding();
  EXPECT_EQ(index.Next(200, 0, 2), 2);
  EXPECT_EQ(index.Next(7, 0, 2), 1);
  EXPECT_EQ(index.Next(-56, 0, 1), 0);
}

}  // namespace
}  // namespace kald
