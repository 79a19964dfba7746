// The palette and the colour conversions.
#include "core/NamedColors.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>

namespace {

// Holds a fixed colour table and translates between its indices, its names and native colours,
// whose red and blue bytes are the other way round. Index and name lookups read the table
// directly, and the way back from a native colour is a search for the smallest channel distance.
// The contrast of a palette colour chains these steps: index to native colour, contrast computed
// channel by channel, then back to the nearest index. Indices outside the table turn into the
// default colour or its name instead of being read. Nothing here changes after compilation, so the
// functions need no locking and no order of calls.
struct TPaletteEntry {
  // Points to a zero-terminated UTF-16 literal, whose length is measured at each use. A table with
  // fewer rows than kPaletteSize would still compile, and its last entries would have a null name
  // and the value 0.
  const char16_t* Name;
  // Red is in the high byte here, so the value has to pass through SwapRedBlue before it is
  // compared with or returned as a native colour.
  quint32 Rgb; // 0xRRGGBB
};

// ORDER PALETTE: the index is what scripts store, so entries never move. The values are kept
// as they have always been, including honey_dew = ADFF2F and green_yellow = F0FFF0 (swapped
// against their usual meaning) and the pairs fuchsia/magenta and aqua/cyan of one colour.
constexpr std::array<TPaletteEntry, kPaletteSize> kPalette = {{
    {u"black", 0x000000},                   // 0
    {u"pale_green", 0x98FB98},              // 1
    {u"dark_orchid", 0x9932CC},             // 2
    {u"yellow_green", 0x9ACD32},            // 3
    {u"sienna", 0xA0522D},                  // 4
    {u"brown", 0xA52A2A},                   // 5
    {u"dark_gray", 0xA9A9A9},               // 6
    {u"light_blue", 0xADD8E6},              // 7
    {u"honey_dew", 0xADFF2F},               // 8
    {u"pale_turquoise", 0xAFEEEE},          // 9
    {u"light_steel_blue", 0xB0C4DE},        // 10
    {u"powder_blue", 0xB0E0E6},             // 11
    {u"fire_brick", 0xB22222},              // 12
    {u"dark_golden_rod", 0xB8860B},         // 13
    {u"medium_orchid", 0xBA55D3},           // 14
    {u"rosy_brown", 0xBC8F8F},              // 15
    {u"dark_khaki", 0xBDB76B},              // 16
    {u"silver", 0xC0C0C0},                  // 17
    {u"navy", 0x000080},                    // 18
    {u"medium_violet_red", 0xC71585},       // 19
    {u"indian_red", 0xCD5C5C},              // 20
    {u"peru", 0xCD853F},                    // 21
    {u"violet_red", 0xD02090},              // 22
    {u"feldspar", 0xD19275},                // 23
    {u"chocolate", 0xD2691E},               // 24
    {u"tan", 0xD2B48C},                     // 25
    {u"light_grey", 0xD3D3D3},              // 26
    {u"dark_blue", 0x00008B},               // 27
    {u"pale_violet_red", 0xD87093},         // 28
    {u"thistle", 0xD8BFD8},                 // 29
    {u"orchid", 0xDA70D6},                  // 30
    {u"golden_rod", 0xDAA520},              // 31
    {u"crimson", 0xDC143C},                 // 32
    {u"gainsboro", 0xDCDCDC},               // 33
    {u"plum", 0xDDA0DD},                    // 34
    {u"burly_wood", 0xDEB887},              // 35
    {u"light_cyan", 0xE0FFFF},              // 36
    {u"lavender", 0xE6E6FA},                // 37
    {u"dark_salmon", 0xE9967A},             // 38
    {u"violet", 0xEE82EE},                  // 39
    {u"pale_golden_rod", 0xEEE8AA},         // 40
    {u"light_coral", 0xF08080},             // 41
    {u"khaki", 0xF0E68C},                   // 42
    {u"alice_blue", 0xF0F8FF},              // 43
    {u"green_yellow", 0xF0FFF0},            // 44
    {u"azure", 0xF0FFFF},                   // 45
    {u"sandy_brown", 0xF4A460},             // 46
    {u"wheat", 0xF5DEB3},                   // 47
    {u"beige", 0xF5F5DC},                   // 48
    {u"white_smoke", 0xF5F5F5},             // 49
    {u"mint_cream", 0xF5FFFA},              // 50
    {u"ghost_white", 0xF8F8FF},             // 51
    {u"salmon", 0xFA8072},                  // 52
    {u"antique_white", 0xFAEBD7},           // 53
    {u"linen", 0xFAF0E6},                   // 54
    {u"light_golden_rod_yellow", 0xFAFAD2}, // 55
    {u"midnight_blue", 0x191970},           // 56
    {u"old_lace", 0xFDF5E6},                // 57
    {u"red", 0xFF0000},                     // 58
    {u"fuchsia", 0xFF00FF},                 // 59
    {u"magenta", 0xFF00FF},                 // 60
    {u"deep_pink", 0xFF1493},               // 61
    {u"orange_red", 0xFF4500},              // 62
    {u"tomato", 0xFF6347},                  // 63
    {u"hot_pink", 0xFF69B4},                // 64
    {u"coral", 0xFF7F50},                   // 65
    {u"dark_orange", 0xFF8C00},             // 66
    {u"light_salmon", 0xFFA07A},            // 67
    {u"orange", 0xFFA500},                  // 68
    {u"light_pink", 0xFFB6C1},              // 69
    {u"pink", 0xFFC0CB},                    // 70
    {u"gold", 0xFFD700},                    // 71
    {u"peach_puff", 0xFFDAB9},              // 72
    {u"navajo_white", 0xFFDEAD},            // 73
    {u"moccasin", 0xFFE4B5},                // 74
    {u"bisque", 0xFFE4C4},                  // 75
    {u"misty_rose", 0xFFE4E1},              // 76
    {u"blanched_almond", 0xFFEBCD},         // 77
    {u"papaya_whip", 0xFFEFD5},             // 78
    {u"lavender_blush", 0xFFF0F5},          // 79
    {u"sea_shell", 0xFFF5EE},               // 80
    {u"cornsilk", 0xFFF8DC},                // 81
    {u"lemon_chiffon", 0xFFFACD},           // 82
    {u"floral_white", 0xFFFAF0},            // 83
    {u"snow", 0xFFFAFA},                    // 84
    {u"yellow", 0xFFFF00},                  // 85
    {u"light_yellow", 0xFFFFE0},            // 86
    {u"ivory", 0xFFFFF0},                   // 87
    {u"white", 0xFFFFFF},                   // 88
    {u"dodger_blue", 0x1E90FF},             // 89
    {u"medium_blue", 0x0000CD},             // 90
    {u"light_sea_green", 0x20B2AA},         // 91
    {u"forest_green", 0x228B22},            // 92
    {u"blue", 0x0000FF},                    // 93
    {u"dark_green", 0x006400},              // 94
    {u"sea_green", 0x2E8B57},               // 95
    {u"dark_slate_gray", 0x2F4F4F},         // 96
    {u"green", 0x008000},                   // 97
    {u"teal", 0x008080},                    // 98
    {u"lime_green", 0x32CD32},              // 99
    {u"dark_cyan", 0x008B8B},               // 100
    {u"medium_sea_green", 0x3CB371},        // 101
    {u"turquoise", 0x40E0D0},               // 102
    {u"royal_blue", 0x4169E1},              // 103
    {u"steel_blue", 0x4682B4},              // 104
    {u"dark_slate_blue", 0x483D8B},         // 105
    {u"medium_turquoise", 0x48D1CC},        // 106
    {u"deep_sky_blue", 0x00BFFF},           // 107
    {u"indigo", 0x4B0082},                  // 108
    {u"dark_turquoise", 0x00CED1},          // 109
    {u"dark_olive_green", 0x556B2F},        // 110
    {u"cadet_blue", 0x5F9EA0},              // 111
    {u"medium_spring_green", 0x00FA9A},     // 112
    {u"lime", 0x00FF00},                    // 113
    {u"spring_green", 0x00FF7F},            // 114
    {u"aqua", 0x00FFFF},                    // 115
    {u"cyan", 0x00FFFF},                    // 116
    {u"cornflower_blue", 0x6495ED},         // 117
    {u"medium_aquamarine", 0x66CDAA},       // 118
    {u"dim_gray", 0x696969},                // 119
    {u"slate_blue", 0x6A5ACD},              // 120
    {u"olive_drab", 0x6B8E23},              // 121
    {u"slate_gray", 0x708090},              // 122
    {u"light_slate_gray", 0x778899},        // 123
    {u"medium_slate_blue", 0x7B68EE},       // 124
    {u"lawn_green", 0x7CFC00},              // 125
    {u"chartreuse", 0x7FFF00},              // 126
    {u"aquamarine", 0x7FFFD4},              // 127
    {u"maroon", 0x800000},                  // 128
    {u"purple", 0x800080},                  // 129
    {u"olive", 0x808000},                   // 130
    {u"gray", 0x808080},                    // 131
    {u"light_slate_blue", 0x8470FF},        // 132
    {u"sky_blue", 0x87CEEB},                // 133
    {u"light_sky_blue", 0x87CEFA},          // 134
    {u"blue_violet", 0x8A2BE2},             // 135
    {u"dark_red", 0x8B0000},                // 136
    {u"dark_magenta", 0x8B008B},            // 137
    {u"saddle_brown", 0x8B4513},            // 138
    {u"dark_sea_green", 0x8FBC8F},          // 139
    {u"light_green", 0x90EE90},             // 140
    {u"medium_purple", 0x9370D8},           // 141
    {u"dark_violet", 0x9400D3},             // 142
    {u"mahogany", 0xC04000},                // 143
}};

// Contrast: a colour whose channels lie this far from middle grey together is inverted.
constexpr qint32 kFarFromGrey = 320;
// Contrast of a colour nearer to grey: the distance each channel is moved away from its half.
constexpr qint32 kContrastShift = 160;

// Extracts one byte as a signed number, because callers subtract channels and take the absolute
// value; an unsigned difference would wrap around. With shift 0, 0x2222B2 gives 178.
qint32 channel(quint32 colour, int shift) noexcept
{
  return qint32((colour >> shift) & 0xFF);
}

} // namespace

TNativeColor NamedColorValue(TColor index) noexcept
{
  // TColor is unsigned, so the upper bound is the only check needed before indexing. Entry 21,
  // 0xCD853F, comes out as 0x3F85CD.
  return index < kPaletteSize ? SwapRedBlue(kPalette[index].Rgb) : kDefaultControlColor;
}

// Scans the whole table unless an entry matches exactly, so the cost is at most kPaletteSize
// steps. 0x0000FE is no palette colour and gives red (58), at distance 1.
TColor NearestNamedColor(TNativeColor colour) noexcept
{
  // Downwards, replacing only on a strictly smaller distance: the highest index wins ties.
  TColor best = 0;
  // The largest possible distance is 3 * 255 = 765, so the first entry examined replaces this
  // start value.
  qint32 bestDistance = std::numeric_limits<qint32>::max();
  // The counter is signed because the loop ends when i drops below 0; an unsigned one would wrap
  // and never end.
  for (qint32 i = kPaletteSize - 1; i >= 0; --i) {
    // Converted to native order first, so that red is measured against red and blue against blue.
    const TNativeColor p = NamedColorValue(TColor(i));
    // This compares all four bytes, while the distance below uses only the lower three. 0x20000000
    // therefore matches no entry here, yet reaches distance 0 at black and gives 0.
    if (p == colour)
      return TColor(i);
    qint32 distance = 0;
    for (int shift : {0, 8, 16})
      distance += std::abs(channel(p, shift) - channel(colour, shift));
    if (distance < bestDistance) {
      best = TColor(i);
      bestDistance = distance;
    }
  }
  // The result is a real palette index, never clrDefault, however far away the colour is.
  return best;
}

// Treats the three channels alike, so either byte order works. For 0x3F85CD the distances from 128
// are 77, 5 and 65, together 147, so the channels are shifted: 205 becomes 45, 133 becomes 0 and
// 63 becomes 223, giving 0xDF002D.
quint32 ContrastColor(quint32 colour) noexcept
{
  // Ranges from 0 for 0x808080 to 384 for black; white reaches 381. The sum must be complete
  // before any channel is converted, since it selects one method for all three.
  qint32 d = 0;
  for (int shift : {0, 8, 16})
    d += std::abs(128 - channel(colour, shift));
  quint32 result = 0;
  for (int shift : {0, 8, 16}) {
    const qint32 c = channel(colour, shift);
    // Each branch leaves a value from 0 to 255. Without the clamps, 127 + 160 = 287 would spill
    // into the next channel, and a negative value would set the higher bits of the result.
    qint32 out = 0;
    if (d >= kFarFromGrey)
      out = 255 - c;
    else if (c < 128)
      out = std::min(c + kContrastShift, 255);
    else
      out = std::max(c - kContrastShift, 0);
    result |= quint32(out) << shift;
  }
  return result;
}

// Inverting twice need not return the starting index: aqua (115) gives red (58), and red gives
// cyan (116).
TColor InvertNamedColor(TColor index) noexcept
{
  // Without this exit the default value would be treated as black, because its lower three bytes
  // are 0, and would turn into white (88).
  if (index >= clrDefault)
    return clrDefault;
  return NearestNamedColor(ContrastColor(NamedColorValue(index)));
}

QString ColorToName(TColor index)
{
  // The text "default" is no palette name, so ColorFromName turns it back into clrDefault.
  return index < kPaletteSize ? QString::fromUtf16(kPalette[index].Name) : QStringLiteral("default");
}

// Searches linearly and needs the exact spelling: "light_grey" gives 26, but "light_gray" gives
// clrDefault, as does an empty text. Names of equal colours keep their own index, so "fuchsia"
// gives 59 although its native colour leads back to 60.
TColor ColorFromName(const QString& name)
{
  for (qint32 i = 0; i < kPaletteSize; ++i) {
    // The view wraps the literal without copying it, so the search allocates no string per entry.
    if (name == QStringView(kPalette[size_t(i)].Name))
      return TColor(i);
  }
  return clrDefault;
}
