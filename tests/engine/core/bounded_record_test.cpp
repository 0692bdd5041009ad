/*
 * Fills a fixed-capacity record past its limit, optionally resizes it, and checks which entries
 * remain and how many were lost. In each case the entries kept and the dropped count add up to the
 * number added, and a further Add then checks that the record still works.
 */
#include "engine/core/bounded_record.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>


namespace {

struct RecordCase {
  const char* name;
  std::size_t capacity;
  int added;                          // entries 1 … added, in order
  std::optional<std::size_t> resize;  // SetCapacity after adding
  std::vector<int> kept;
  std::size_t dropped;
};

class BoundedRecordTest : public ::testing::TestWithParam<RecordCase> {};

TEST_P(BoundedRecordTest, KeepsTheNewestEntriesOldestFirstAndCountsTheRest) {
  engine::BoundedRecord<int> record(GetParam().capacity);
  for (int i = 1; i <= GetParam().added; ++i) record.Add(i);
  if (GetParam().resize) record.SetCapacity(*GetParam().resize);
  EXPECT_EQ(record.Entries(), GetParam().kept);
  EXPECT_EQ(record.dropped(), GetParam().dropped);
  EXPECT_EQ(record.size(), GetParam().kept.size());

  // Still a working ring after all that.
  record.Add(100);
  // With capacity 0 there are no entries, and back() on an empty vector is undefined.
  if (record.capacity() > 0) {
    EXPECT_EQ(record.Entries().back(), 100);
  }
  EXPECT_LE(record.size(), record.capacity());
}

// ShrunkAfterWrapping: six entries in four places leave 3 to 6 with two dropped, and shrinking to
// two drops 3 and 4 as well, making four. Growing brings nothing back: 4 and 5 stay, with three
// dropped.
INSTANTIATE_TEST_SUITE_P(
    Cases, BoundedRecordTest,
    ::testing::Values(RecordCase{"UnderCapacity", 4, 3, std::nullopt, {1, 2, 3}, 0},
                      RecordCase{"WrappedTwice", 3, 8, std::nullopt, {6, 7, 8}, 5},
                      RecordCase{"NothingKept", 0, 5, std::nullopt, {}, 5},
                      RecordCase{"ShrunkAfterWrapping", 4, 6, 2, {5, 6}, 4},
                      RecordCase{"GrownAfterWrapping", 2, 5, 4, {4, 5}, 3}),
    [](const ::testing::TestParamInfo<RecordCase>& info) { return std::string(info.param.name); });

}  // namespace
