// The palette's conversions: the nearest colour and its ties, contrast, names both ways, and
// indices past the palette.
#include "core/NamedColors.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

qint32 distance(TNativeColor a, TNativeColor b)
{
  qint32 sum = 0;
  for (int shift : {0, 8, 16})
    sum += std::abs(qint32((a >> shift) & 0xFF) - qint32((b >> shift) & 0xFF));
  return sum;
}

} // namespace

TEST(NamedColors, NearestColorOfKnownColours)
{
  const std::pair<quint32, TColor> cases[] = {
      {0x98FB98, 1},   // pale_green
      {0xFF00FF, 60},  // fuchsia and magenta: the higher index
      {0x00FFFF, 116}, // aqua and cyan: the higher index
      {0x000040, 18},  // as far from black (0) as from navy (18)
      {0x000000, 0},
      {0xFFFFFF, 88},
      {0x010101, 0},
  };
  for (const auto& [rgb, expected] : cases)
    EXPECT_EQ(NearestNamedColor(SwapRedBlue(rgb)), expected) << std::hex << rgb;
}

TEST(NamedColors, NearestColorIsClosestAndTakesTheHighestIndexOnATie)
{
  // A grid over the colour cube: the answer is at the smallest distance, and no higher index
  // lies at that distance too.
  for (quint32 r = 0; r < 256; r += 17) {
    for (quint32 g = 0; g < 256; g += 17) {
      for (quint32 b = 0; b < 256; b += 17) {
        const TNativeColor colour = r | (g << 8) | (b << 16);
        const TColor nearest = NearestNamedColor(colour);
        ASSERT_LT(nearest, kPaletteSize);
        const qint32 best = distance(NamedColorValue(nearest), colour);
        for (qint32 i = 0; i < kPaletteSize; ++i) {
          const qint32 d = distance(NamedColorValue(TColor(i)), colour);
          ASSERT_GE(d, best) << std::hex << colour << " " << i;
          if (i > nearest && NamedColorValue(TColor(i)) != NamedColorValue(nearest)) {
            ASSERT_GT(d, best) << std::hex << colour << " " << i;
          }
        }
      }
    }
  }
}

TEST(NamedColors, ConversionsOfThePalette)
{
  EXPECT_EQ(SwapRedBlue(0x12345678), 0x00785634u);
  EXPECT_EQ(NamedColorValue(1), 0x98FB98u);  // symmetric in red and blue
  EXPECT_EQ(NamedColorValue(58), 0x0000FFu); // red lands in the lowest byte
  EXPECT_EQ(ColorToName(55), QStringLiteral("light_golden_rod_yellow"));
  for (qint32 i = 0; i < kPaletteSize; ++i) {
    EXPECT_EQ(ColorFromName(ColorToName(TColor(i))), i);
    EXPECT_EQ((NamedColorValue(TColor(i)) >> 24), 0u);
  }
}

TEST(NamedColors, ContrastFarFromGreyInvertsAndNearGreyShifts)
{
  const std::pair<quint32, quint32> cases[] = {
      {0x000000, 0xFFFFFF},   // d = 384: inverted
      {0xFF0000, 0x00FFFF},   // d = 127 + 128 + 128 = 383: inverted
      {0x808080, 0x000000},   // d = 0: each byte - 160, at least 0
      {0x7F7F7F, 0xFFFFFF},   // d = 3: each byte + 160, at most 255
      {0x20C860, 0xC028FF},   // d = 96 + 72 + 32 = 200: + 160, - 160, + 160 capped at 255
      {0xFF123456, 0xB2D4F6}, // the top byte is dropped: d = 110 + 76 + 42 = 228
  };
  for (const auto& [in, out] : cases)
    EXPECT_EQ(ContrastColor(in), out) << std::hex << in;
}

TEST(NamedColors, IndicesPastThePaletteActAsDefault)
{
  EXPECT_EQ(InvertNamedColor(0), 88); // black against white
  for (qint32 i : {144, 145, 200, 255}) {
    EXPECT_EQ(InvertNamedColor(TColor(i)), clrDefault) << i;
    EXPECT_EQ(ColorToName(TColor(i)), QStringLiteral("default")) << i;
    EXPECT_EQ(NamedColorValue(TColor(i)), kDefaultControlColor) << i;
  }
  for (const char* name : {"default", "Dark_Orchid", "", " dark_orchid"})
    EXPECT_EQ(ColorFromName(QString::fromUtf8(name)), clrDefault) << name;
  EXPECT_EQ(ColorFromName(QStringLiteral("dark_orchid")), 2);
}
