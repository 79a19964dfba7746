// Conversions of values between kinds, and their text forms.
//
// The rules follow the run-time library's variant conversions that the scripts were written
// against:
//
// | from \ to     | integer kinds        | single, double, date | currency       | boolean       | texts                |
// |---------------|----------------------|----------------------|----------------|---------------|----------------------|
// | Empty         | 0                    | 0                    | 0              | false         | ''                   |
// | Null          | error                | error                | error          | error         | error (varToStr: '') |
// | boolean       | -1 / 0               | -1 / 0               | -1 / 0         | itself        | "True" / "False"     |
// | integer kinds | wraps to the width   | exact or nearest     | exact          | not 0         | decimal              |
// | real, date    | rounded half to even | itself               | 4 decimals     | not 0         | general format       |
// | currency      | rounded half to even | value                | itself         | not 0         | up to 4 decimals     |
// | texts         | number read          | number read (dates)  | number read    | true/false/nr | converted            |
// | object        | address              | error                | error          | error         | error                |
// | range         | its 64-bit payload   | error                | error          | error         | error                |
// | array         | error                | error                | error          | error         | error                |
//
// Texts are read with "." as the decimal separator and blanks around the number allowed;
// integers also as "$" hexadecimal. Booleans read "true"/"false" in any case, or a number.
// Dates are written "yyyy-mm-dd", with " hh:nn:ss" unless the time is midnight, and read in
// that form, as a bare time or as a number of days. Narrowing to an integer kind wraps and
// never raises; a real beyond the 64-bit range does not convert.
//
// Errors: EVariantTypeCastError "Could not convert variant of type (%s) into type (%s)" with
// the kind names of varTypeAsText, or "Invalid variant type conversion" for a code that is no
// conversion target.
#pragma once

#include "core/Variant.h"

#include <QStringView>

#include <optional>

// The run-time library's name of a kind, as its error texts show it: "Integer", "Double",
// "UnicodeString", "String", "Null", "Array Variant", ... (our own 22 and 23 are "Object" and
// "Range").
QString varTypeAsText(TVarType code);

// Throws EVariantTypeCastError "Could not convert variant of type (<from>) into type (<to>)".
[[noreturn]] void varCastError(TVarType from, TVarType to);

// Throws EVariantTypeCastError "Invalid variant type conversion".
[[noreturn]] void varInvalidCast();

// A number read from a text: an integer when the text is one that fits 64 bits (isUnsigned:
// a decimal from 2^63 to 2^64 - 1, whose bits integer holds).
struct TTextNumber {
  bool isInteger = false;
  bool isUnsigned = false;
  qint64 integer = 0;
  double real = 0.0;
  double asDouble() const noexcept
  {
    return !isInteger ? real : isUnsigned ? double(quint64(integer)) : double(integer);
  }
};

// The number a text holds: blanks around it, an optional sign, decimal digits or "$" and
// hexadecimal digits, or a real with "." and an optional exponent, or one of the texts of
// the special reals ("NAN", "INF", "-INF"). std::nullopt otherwise.
std::optional<TTextNumber> readTextNumber(QStringView text);

// The date-time a text holds (the forms above, or a number of days); std::nullopt otherwise.
std::optional<double> readTextDate(QStringView text);

// --- Conversions to native values ---
qint64 varToInt64(const TVariant& value);   // integer kinds are their value, 21 its bits
quint64 varToUInt64(const TVariant& value); // same bits as varToInt64
qint32 varToInteger(const TVariant& value); // the low 32 bits of varToInt64
double varToDouble(const TVariant& value);
qint64 varToCurrency(const TVariant& value); // scaled by 10,000
double varToDate(const TVariant& value);
bool varToBoolean(const TVariant& value);
// The text of a value; Null raises.
QString varToString(const TVariant& value);
// The standard text form: as varToString, but Null and Empty give ''.
QString varToStr(const TVariant& value);
// The text as UTF-8 bytes (single-byte strings); Null raises.
QByteArray varToAnsiString(const TVariant& value);

// The value converted to code: integer kinds (wrapping), reals, currency, date, boolean,
// texts, object (from an object or an integer address), range (from a range), an array code
// (from an array: each item converted to the element code). Empty and Null give themselves
// for Empty, Null and the declared-only codes 10, 12 and 13, which keep any value.
TVariant varAsType(const TVariant& value, TVarType code);

// --- Text forms of numbers ---

// A real in the general format with up to precision significant digits, "." as decimal
// separator: fixed notation while the decimal exponent lies in -4 .. precision - 1, else
// scientific ("1E20", "1.5E-5"); "NAN", "INF", "-INF" for the special values.
QString floatToStr(double value, int precision = 15);

// A currency value (scaled by 10,000) with up to four decimals, trailing zeros dropped.
QString currToStr(qint64 scaled);

// A date-time as "yyyy-mm-dd", followed by " hh:nn:ss" unless the time of day is 00:00:00.
QString dateTimeToStr(double days);

// A date as "yyyy-mm-dd" (the time of day is dropped).
QString dateToStr(double days);
