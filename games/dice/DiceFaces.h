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

#include <QPoint>
#include <QString>

namespace DiceFaces {

QString faceName(TDiceVariety aVariety, quint8 aFace);
// The key whose text is the caption: "_app_rolls" for face 7; "_app_card_value_" + name for
// dvPoints and dvArabic; for dvCardSuits "_app_card_suit_" + name for faces 0 to 4,
// "_app_card_value_" + name for 6 and the name itself for 5; the name itself for dvArithmetic,
// dvProperties and dvCustom.
QString captionKey(TDiceVariety aVariety, quint8 aFace);

// The cell of the dice sheet (x the column, y the row) a built-in die shows: row 5, column 2
// while selected; the rolling frame aFrame (row 5) while animating; row 5, column 2 for face 7;
// else row = variety, column = face - 1. A null point (-1, -1) for no cell: face 0, a face
// above 7, or dvCustom (whose pictures come from the game).
QPoint sheetCell(TDiceVariety aVariety, quint8 aFace, bool aSelected, bool aAnimating, qint32 aFrame);

} // namespace DiceFaces
