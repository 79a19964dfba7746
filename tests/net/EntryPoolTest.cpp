// The entry pool: objects made and ended in any order keep their own values, each ends once,
// and an object of the heap held beside them ends by the heap.
#include "net/EntryPool.h"
#include "tests/TestRowName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

namespace {

// Fills all its room with its value, so that two objects given the same room show it.
struct TProbe {
  static inline int live = 0;
  explicit TProbe(int v) : value(v)
  {
    words.fill(v);
    ++live;
  }
  ~TProbe() { --live; }
  TProbe(const TProbe&) = delete;
  TProbe& operator=(const TProbe&) = delete;
  bool intact() const
  {
    return std::all_of(words.begin(), words.end(), [this](int w) { return w == value; });
  }
  int value;
  std::array<int, 30> words{};
};

// A step: k > 0 makes object k, k < 0 ends object -k.
std::vector<int> madeThenEnded(int from, int to, int every)
{
  std::vector<int> steps;
  for (int k = from; k <= to; ++k)
    steps.push_back(k);
  for (int k = from; k <= to; k += every)
    steps.push_back(-k);
  return steps;
}

std::vector<int> joined(std::vector<std::vector<int>> parts)
{
  std::vector<int> all;
  for (const auto& p : parts)
    all.insert(all.end(), p.begin(), p.end());
  return all;
}

struct TPoolRow {
  const char* name;
  std::vector<int> steps;
};

void PrintTo(const TPoolRow& row, std::ostream* out)
{
  *out << row.name;
}

const TPoolRow kPoolRows[] = {
    {"one made and ended", {1, -1}},
    {"an ended room goes to the next, the others untouched", {1, 2, 3, -2, 4, -1, 5, 6}},
    {"more than a block, every other ended, then more made",
     joined({madeThenEnded(1, 150, 2), madeThenEnded(151, 230, 3)})},
    {"all ended, then as many made again", joined({madeThenEnded(1, 70, 1), madeThenEnded(71, 140, 5)})},
};

class EntryPool : public testing::TestWithParam<TPoolRow> {};

TEST_P(EntryPool, ObjectsKeepTheirValuesAndEndOnce)
{
  TProbe::live = 0;
  {
    TEntryPool<TProbe> pool;
    std::map<int, TEntryPool<TProbe>::TPtr> objects;
    for (const int step : GetParam().steps) {
      if (step > 0) {
        objects[step] = pool.make(step);
      } else {
        ASSERT_EQ(objects.count(-step), 1u);
        objects.erase(-step);
      }
      ASSERT_EQ(TProbe::live, int(objects.size()));
      for (const auto& [value, object] : objects)
        ASSERT_TRUE(object->value == value && object->intact()) << "object " << value << " after step " << step;
    }
  }
  EXPECT_EQ(TProbe::live, 0);
}

INSTANTIATE_TEST_SUITE_P(Table, EntryPool, testing::ValuesIn(kPoolRows), test_rows::TNameFrom<&TPoolRow::name>());

TEST(EntryPoolHeap, AnAdoptedObjectLivesBesideThePoolsAndEndsByTheHeap)
{
  TProbe::live = 0;
  {
    TEntryPool<TProbe> pool;
    std::vector<TEntryPool<TProbe>::TPtr> objects;
    objects.push_back(pool.make(1));
    objects.push_back(TEntryPool<TProbe>::adopt(std::make_unique<TProbe>(2)));
    objects.push_back(pool.make(3));
    objects.erase(objects.begin() + 1);
    EXPECT_EQ(TProbe::live, 2);
    objects.push_back(pool.make(4));
    EXPECT_EQ(objects[0]->value + objects[1]->value + objects[2]->value, 8);
    EXPECT_TRUE(objects[0]->intact() && objects[1]->intact() && objects[2]->intact());
  }
  EXPECT_EQ(TProbe::live, 0);
}

} // namespace
