// The names of a die's faces and the language keys of its captions (DiceFaces.h).
#include "games/dice/DiceFaces.h"

#include "games/dice/DiceWord.h"

#include <array>

using namespace Qt::StringLiterals;

namespace {

// The faces 1 to 6 of each named variety, in TDiceVariety's order up to dvCardSuits.
// ORDER MATTERS: rows follow TDiceVariety.
constexpr std::array<std::array<QStringView, 6>, 5> kFaceNames = {{
    {u"one", u"two", u"three", u"four", u"five", u"six"},
    {u"one", u"two", u"three", u"four", u"five", u"six"},
    {u"plus", u"minus", u"divide", u"multiply", u"question", u"dollar"},
    {u"health", u"danger", u"force", u"attack", u"protection", u"dexterity"},
    {u"heart", u"spade", u"club", u"diamond", u"bat", u"joker"},
}};

constexpr QStringView kRolling = u"rolls";
constexpr QStringView kUnknown = u"unknown";
// The card suits' face whose name is its own caption, and the one read as a card value.
constexpr quint8 kBatFace = 5;
constexpr quint8 kJokerFace = 6;
// The sheet's row of rolling frames, and its cell that stands for a selected or rolling die.
constexpr int kRollingRow = 5;
constexpr int kMarkedColumn = 2;

} // namespace

namespace DiceFaces {

QString faceName(TDiceVariety aVariety, quint8 aFace)
{
  if (aFace == DiceWord::kRolling)
    return kRolling.toString();
  if (aVariety == TDiceVariety::dvCustom)
    return QString::number(aFace);
  if (!DiceWord::isRealFace(aFace) || size_t(aVariety) >= kFaceNames.size())
    return kUnknown.toString();
  return kFaceNames[size_t(aVariety)][size_t(aFace - 1)].toString();
}

QString captionKey(TDiceVariety aVariety, quint8 aFace)
{
  const QString name = faceName(aVariety, aFace);
  if (aFace == DiceWord::kRolling)
    return u"_app_"_s + name;
  switch (aVariety) {
  case TDiceVariety::dvPoints:
  case TDiceVariety::dvArabic: return u"_app_card_value_"_s + name;
  case TDiceVariety::dvCardSuits:
    if (aFace == kJokerFace)
      return u"_app_card_value_"_s + name;
    return aFace == kBatFace ? name : u"_app_card_suit_"_s + name;
  case TDiceVariety::dvArithmetic:
  case TDiceVariety::dvProperties:
  case TDiceVariety::dvCustom: break;
  }
  return name;
}

QPoint sheetCell(TDiceVariety aVariety, quint8 aFace, bool aSelected, bool aAnimating, qint32 aFrame)
{
  if (aVariety == TDiceVariety::dvCustom)
    return {-1, -1};
  if (aSelected)
    return {kMarkedColumn, kRollingRow};
  if (aAnimating)
    return {int(aFrame), kRollingRow};
  if (aFace == DiceWord::kRolling)
    return {kMarkedColumn, kRollingRow};
  if (!DiceWord::isRealFace(aFace) || size_t(aVariety) >= kFaceNames.size())
    return {-1, -1};
  return {int(aFace) - 1, int(aVariety)};
}

} // namespace DiceFaces
