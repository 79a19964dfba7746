// The named colours: a palette of 144 colours with their names, the conversions between
// palette indices, native colours and names, the palette colour nearest to a native colour
// and a contrasting colour. Controls take their colours from this palette only.
#pragma once

#include <QString>
#include <QtGlobal>

// A palette index: 0 to 143 name palette colours, clrDefault stands for the owner's colour.
// Values above clrDefault name nothing; every function below answers them like clrDefault.
using TColor = quint8;

inline constexpr qint32 kPaletteSize = 144;
inline constexpr TColor clrDefault = 144;

// Native colours have the form 0x00BBGGRR (red in the lowest byte); palette values 0xRRGGBB.
using TNativeColor = quint32;

// What NamedColorValue gives for clrDefault and above: the controls' "default colour" value.
// Its top byte is set, so no palette entry and no colour read back from a control equals it.
inline constexpr TNativeColor kDefaultControlColor = 0x20000000;

// The colour with its lowest and third byte exchanged and the top byte cleared.
constexpr quint32 SwapRedBlue(quint32 colour) noexcept
{
  return ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
}

// The native colour of a palette entry; kDefaultControlColor for clrDefault and above.
TNativeColor NamedColorValue(TColor index) noexcept;
// The palette index nearest to a native colour (sum of the channel distances); the highest
// index wins a tie, so FF00FF gives magenta (60), not fuchsia (59).
TColor NearestNamedColor(TNativeColor colour) noexcept;
// A colour that stands out against colour, in the same byte order, top byte 0: the inverse of
// a colour far from middle grey, else each channel moved 160 away from its half.
quint32 ContrastColor(quint32 colour) noexcept;
// The palette colour that contrasts with a palette colour; clrDefault for clrDefault and above.
TColor InvertNamedColor(TColor index) noexcept;
// The palette name ("dark_orchid"); "default" for clrDefault and above.
QString ColorToName(TColor index);
// The index of a palette name, compared case-sensitively; clrDefault for "default" and for
// every other text.
TColor ColorFromName(const QString& name);
