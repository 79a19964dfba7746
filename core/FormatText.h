// Format and FormatFloat: texts from a format and values, with the fixed regional settings
// (core/FormatSettings.h).
//
// Format's placeholders: "%" [index ":"] ["-"] [width] ["." precision] type, where index,
// width and precision may be "*" (taken from the next argument), "%%" writes "%":
//
// | type | argument                         | text                                          |
// |------|----------------------------------|-----------------------------------------------|
// | d    | integer                          | decimal; precision: least digits              |
// | u    | integer                          | as d, negative values read unsigned           |
// | x    | integer                          | upper-case hexadecimal; precision: least digits |
// | e    | real                             | d.ddd…E+ddd with precision digits (15)        |
// | f    | real                             | fixed, precision decimals (2)                 |
// | g    | real                             | shortest of fixed and scientific, precision significant digits (15) |
// | n    | real                             | as f, with thousands separators               |
// | m    | real                             | money: "$1,234.50", "-$1,234.50"              |
// | p    | object or integer                | the address as 16 upper-case hexadecimal digits |
// | s    | text or any other value          | its text; precision: most characters          |
//
// Integers are the integer kinds (32-bit values read unsigned by u and x as 32 bits, 64-bit
// ones as 64 bits), reals the codes 4 to 7. s takes every value but the 32- and 64-bit
// integers and the reals, as the run-time library's routine did. A placeholder whose argument
// is of another kind raises EConvertError "Format '%s' invalid or incompatible with
// argument", one without an argument "No argument for format '%s'" (both with the format,
// cut to 31 characters).
#pragma once

#include "core/Variant.h"

#include <QString>

QString FormatText(const QString& format, const QList<TVariant>& args);

// A real by a picture: up to three sections "positive;negative;zero" of "0" (a digit), "#" (a
// digit when significant), "." (the decimal point), "," (thousands separators), "E+", "E-",
// "e+", "e-" (scientific, exponent digits as the "0"s after it), quoted text and other
// characters as they are. An empty format gives the general text of 15 digits.
QString FormatFloat(const QString& format, double value);

// A real in the general format with precision significant digits: fixed notation while the
// decimal exponent lies in -4 .. precision - 1, scientific otherwise with an exponent of at
// least minExponentDigits digits, signed when that is above 0 ("1E20", "1.5E-5", "1E+020").
QString FormatGeneral(double value, qint32 precision, qint32 minExponentDigits);
