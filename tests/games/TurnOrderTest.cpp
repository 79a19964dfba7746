// Placeholder row so that the games test program links; replaced by the real tests.
#include "tests/TestRowName.h"

#include <gtest/gtest.h>

namespace {

struct PlaceholderRow {
  const char* name;
};

class TurnOrderTestPlaceholder : public testing::TestWithParam<PlaceholderRow> {};

TEST_P(TurnOrderTestPlaceholder, Links)
{
  EXPECT_NE(GetParam().name, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Rows,
                         TurnOrderTestPlaceholder,
                         testing::Values(PlaceholderRow{"links"}),
                         test_rows::TNameFrom<&PlaceholderRow::name>());

} // namespace
