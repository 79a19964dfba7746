// The two modes of the game panels: where an item shows its picture, and how a panel moves
// between its items. Scripts see both under these names; each list below is the one source of
// its value names.
//
// Main thread only (plain values).
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <array>

// Where an item shows its picture (TCustomExItem::drawPicture).
// ORDER MATTERS: scripts and the data items' drawImageMode hold the numbers.
enum class TDrawImageMode : quint8 {
  dimStart,
  dimLeft,
  dimTop,
  dimRight,
  dimBottom,
  dimCenter,
  dimCenterFloat,
  dimStretch,
  dimStretchAdaptive,
};
inline constexpr std::array<const char16_t*, 9> kDrawImageModeNames = {
    u"dimStart",
    u"dimLeft",
    u"dimTop",
    u"dimRight",
    u"dimBottom",
    u"dimCenter",
    u"dimCenterFloat",
    u"dimStretch",
    u"dimStretchAdaptive",
};

// How a panel moves between its items: the base panel walks a row (knm1D); in knm2D the base
// changes only what is announced on entry, the board panels walk the grid.
// ORDER MATTERS: scripts hold the numbers.
enum class TKeyboardNavigationMode : quint8 { knm1D, knm2D };
inline constexpr std::array<const char16_t*, 2> kKeyboardNavigationModeNames = {u"knm1D", u"knm2D"};

// A number from outside (a script, a data item) as a draw mode; out of range: dimCenter.
TDrawImageMode DrawImageModeFrom(qint32 aValue);

// A script enumeration's value names from its one list.
template <size_t N> QStringList ScriptEnumNames(const std::array<const char16_t*, N>& aNames)
{
  QStringList names;
  for (const char16_t* name : aNames)
    names << QString::fromUtf16(name);
  return names;
}
