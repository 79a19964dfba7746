// The word arrays of game data parameters (card, square and die words): a parameter's array of
// variants as Int64 words, one word of it, and the array written back whole.
//
// Main thread only.
#pragma once

#include <QList>
#include <QtGlobal>

class TConfigParam;
class TVariant;

namespace ExDataWords {

// A value's array as words (a change query's old or new value); empty when it is no array.
QList<qint64> Of(const TVariant& aValue);
// The parameter's array as words; empty without a parameter or an array.
QList<qint64> Read(const TConfigParam* aParam);
// The word at aPosition; 0 outside the array, without a parameter or an array.
qint64 At(const TConfigParam* aParam, qint32 aPosition);
// Stores aWords as the parameter's array of variants; aStep: its step counter advances.
void Write(TConfigParam& aParam, const QList<qint64>& aWords, bool aStep);

} // namespace ExDataWords
