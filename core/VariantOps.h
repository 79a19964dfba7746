// The generic operations on values: arithmetic, logic, shifts, negation, comparison and set
// membership. The evaluator's fast paths handle the common cases of "+", "-", "*" and "/"
// itself and fall back on these for everything else.
//
// Operand kinds, and what they become (the tables themselves are in VariantOps.cpp):
// - Null propagates through every operation and equals only Null; Empty acts as the zero of
//   the other operand's kind ('' beside a text in "+"), and Empty op Empty stays Empty.
// - Integer kinds combine into the wider kind (signed beside unsigned: the signed kind wide
//   enough for both); a result that does not fit becomes a 64-bit integer (unsigned when
//   only that holds it). Booleans count as integers -1 and 0 in arithmetic.
// - Integer beside a real gives a real (double; single beside single stays single);
//   currency keeps four decimals beside integers and currency, and gives a double beside
//   reals; "+" and "-" with a date give a date (date - date gives a double).
// - Texts: "+" of two texts concatenates; otherwise a text is read as a number (strictly:
//   a text that is no number raises the conversion error).
// - "/" always gives a double; div, mod, shl, shr work on integers (reals rounded half to
//   even); and, or, xor are logical when both sides are booleans (texts "true"/"false"
//   count), bitwise otherwise.
// - Objects, ranges and arrays take part in no arithmetic ("Invalid variant operation");
//   objects compare by reference, and with integers by address.
// - Ordering: numbers by value, texts by ordinal comparison, False < True; a text beside a
//   number is read as a number, beside a boolean as a boolean; Null sorts first, then Empty.
#pragma once

#include "core/Variant.h"

#include <QStringView>

enum class TVarOp : quint8 { Add, Subtract, Multiply, Divide, IntDivide, Modulus, And, Or, Xor, Shl, Shr };

TVariant varOpGeneric(const TVariant& left, const TVariant& right, TVarOp op);

// left op right. Throws EVariantInvalidOpError, EVariantTypeCastError or EDivByZero.
inline TVariant varOp(const TVariant& left, const TVariant& right, TVarOp op)
{
  // The commonest case inline: the sum of two 32-bit integers (a 64-bit one on overflow).
  if (op == TVarOp::Add && left.type() == varInteger && right.type() == varInteger) {
    const qint64 sum = left.rawInt() + right.rawInt();
    return sum == qint64(qint32(sum)) ? TVariant(qint32(sum)) : TVariant(sum);
  }
  return varOpGeneric(left, right, op);
}

// left := left op right; a text appended to a text is appended in place.
void varOpInPlace(TVariant& left, const TVariant& right, TVarOp op);

// not value: logical for booleans, bitwise (in the value's own width) for integers.
TVariant varNot(const TVariant& value);

// -value.
TVariant varNegate(const TVariant& value);

enum class TVarCompareResult : quint8 { Less, Equal, Greater, Unordered };

// How left compares with right (Unordered: a NaN took part). Throws EVariantInvalidOpError
// for arrays, ranges beside other kinds and objects beside non-numbers, or the conversion
// error of a text that is no number beside a number.
TVarCompareResult varCompare(const TVariant& left, const TVariant& right);

enum class TVarCompareOp : quint8 { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual };

// The comparison operators of the language over varCompare.
bool varCompareOp(const TVariant& left, const TVariant& right, TVarCompareOp op);

inline bool varEqual(const TVariant& left, const TVariant& right)
{
  return varCompareOp(left, right, TVarCompareOp::Equal);
}

// Membership of value in a set or array literal: an item that is itself an array is a
// range pair (value within its two bounds; a one-character Unicode text by its character
// code), any other item matches by equality. Throws EVariantNotAnArrayError "Variant is not
// an array" when elements is no array.
bool varInSet(const TVariant& value, const TVariant& elements);

// The evaluator's lenient reading of a text as a number: leading blanks, an optional sign,
// digits, an optional "." or "," with fraction digits, an optional exponent ("e" or "E",
// optional "-", digits). Anything else, or an exponent above 16, gives 0. Never raises.
double lenientStrToFloat(QStringView text);
