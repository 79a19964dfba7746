// String utilities shared by every subsystem: splitting, joining, membership, lenient number
// parsing, small conversions and text measures. Texts are UTF-16; "characters" are code units.
#pragma once

#include <QString>

// Two upper-case hexadecimal digits per byte, in memory order.
QString bytesToHex(const void* data, qsizetype count);

// The text with leading and trailing characters up to U+0020 removed (control characters
// count, Unicode spaces above U+0020 do not).
QString trimText(const QString& text);
