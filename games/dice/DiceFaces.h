// The names of a die's faces by variety, and the language key of the caption a screen reader
// speaks for a face (looked up on the screen of the die's control).
//
//   variety                  1       2       3        4         5            6
//   dvPoints, dvArabic       one     two     three    four      five         six
//   dvArithmetic             plus    minus   divide   multiply  question     dollar
//   dvProperties             health  danger  force    attack    protection   dexterity
//   dvCardSuits              heart   spade   club     diamond   bat          joker
//
// Face 7 is "rolls" for every variety; dvCustom names every other face by its decimal number;
// the other varieties name any other face (0) "unknown".
//
// Pure functions; any thread.
#pragma once

#include "games/dice/Dice.h"

#include <QString>

namespace DiceFaces {

QString faceName(TDiceVariety aVariety, quint8 aFace);
// The key whose text is the caption: "_app_rolls" for face 7; "_app_card_value_" + name for
// dvPoints and dvArabic; for dvCardSuits "_app_card_suit_" + name for faces 0 to 4,
// "_app_card_value_" + name for 6 and the name itself for 5; the name itself for dvArithmetic,
// dvProperties and dvCustom.
QString captionKey(TDiceVariety aVariety, quint8 aFace);

} // namespace DiceFaces
