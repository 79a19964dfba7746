// String utilities.
#include "core/StrUtils.h"

#include <gtest/gtest.h>

TEST(StrUtils, BytesToHexIsUpperCaseInMemoryOrder)
{
  const unsigned char bytes[] = {0x00, 0x0F, 0xA5, 0xFF};
  EXPECT_EQ(bytesToHex(bytes, 4), QStringLiteral("000FA5FF"));
  EXPECT_EQ(bytesToHex(bytes, 0), QString());
}
