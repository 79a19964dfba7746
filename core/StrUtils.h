// String utilities shared by every subsystem: splitting, joining, membership, lenient number
// parsing, small conversions and text measures. Texts are UTF-16; "characters" are code units.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

// A point in time as days since 1899-12-30 00:00; the fraction is the time of day.
using TDateTime = double;

// --- Splitting and joining ---------------------------------------------------------------

// The parts of s between occurrences of separator (plain, case-sensitive search). Empty s or
// a negative limit give no part; an empty separator gives [s]; limit >= 1 caps the number of
// parts, the last one holding the rest of s; limit 0 means no cap. A separator at the very
// end of s yields a final empty part ('a,' gives ['a', '']).
QStringList explode(const QString& separator, const QString& s, qint32 limit = 0);

// The pieces joined with glue between them; empty pieces count, no pieces give ''.
QString implode(const QString& glue, const QStringList& pieces);

// The text before the first occurrence of sub; all of str when sub does not occur. An empty
// sub never occurs.
QString strBefore(const QString& str, const QString& sub);

// The text after the first occurrence of sub; all of str when sub does not occur. An empty
// sub never occurs.
QString strAfter(const QString& str, const QString& sub);

// --- Membership --------------------------------------------------------------------------

// Whether some element equals text once both are trimmed (trimText) and lower-cased.
bool strInArray(const QString& text, const QStringList& array);

// Whether value occurs in array (lists of user identifiers).
bool cardinalInArray(quint32 value, const QList<quint32>& array);

// --- Numbers -----------------------------------------------------------------------------
// The integer reader used below accepts: optional leading blanks (U+0020), an optional sign,
// then decimal digits or "$" and hexadecimal digits, and nothing after them. Decimal values
// must fit the signed target width; hexadecimal ones may use the full unsigned width and are
// reinterpreted as signed ("$FFFFFFFF" is -1 for 32 bits), then negated when signed "-".

// The value of text read as a 64-bit integer by that reader; std::nullopt when it is not such
// a number.
std::optional<qint64> tryStrToInt64(QStringView text);

// The value of text read as a 32-bit integer by that reader; std::nullopt when it is not such
// a number.
std::optional<qint32> tryStrToInt(QStringView text);

// Rounds to the nearest integer, halves to the even neighbour, whatever the FPU rounding mode.
double roundHalfEven(double x);

// The value of text read as a 32-bit integer, or def when it is not such a number.
qint32 strToIntDefault(const QString& text, qint32 def);

// The first suffix of text (dropping one leading character at a time) that reads as a whole
// 64-bit integer; 0 when none does ('x12' gives 12, '12x' gives 0, '#-5' gives -5).
qint64 extractInt64(const QString& text);

qint32 minInt(qint32 a, qint32 b);

// 2 to the power n. Exact (a shift) for 0..62. For 63, whose power does not fit, the value of
// the floating-point form e^(63 ln 2) rounded half-to-even and clamped to the 64-bit range
// (on IEEE doubles just below 2^63). Negative n gives 0 (2^-1 = 0.5 rounds to even, 0);
// n above 63 gives INT64_MAX.
qint64 pow2(qint32 n);

// "a.b.c.d" as (a shl 24) + (b shl 16) + (c shl 8) + d in wrapping 32-bit arithmetic (a part
// above 255 spills into the one to its left); 0 unless there are exactly four parts. Throws
// EConvertError "'<part>' is not a valid integer value" for a part the integer reader
// rejects.
qint32 versionToNumber(const QString& text);

// The text without every character outside "0".."9" (other Unicode digits go too).
QString LeaveOnlyNumbers(const QString& text);

// Whether text is not empty and every code unit is a number character: "0".."9" below
// U+0080, a decimal digit, letter number or other number (Unicode category) above.
bool isNumberStr(const QString& text);

// Two upper-case hexadecimal digits per byte, in memory order.
QString bytesToHex(const void* data, qsizetype count);

// --- Booleans ----------------------------------------------------------------------------

quint8 BoolToByte(bool flag);

// --- Texts -------------------------------------------------------------------------------

// The text without trailing U+0020 (tabs and line breaks stay).
QString trimRightSpaces(const QString& text);

// The text with leading and trailing characters up to U+0020 removed (control characters
// count, Unicode spaces above U+0020 do not).
QString trimText(const QString& text);
// trimText without a copy: the view of text between those characters.
QStringView trimmedView(QStringView text);

// The first CR or LF at or after p, up to end; end when there is none. For long texts: eight
// characters are tested at a time.
const char16_t* findLineBreak(const char16_t* p, const char16_t* end);

// trimText, then every trailing "\" removed.
QString trimTrailingBackslashes(const QString& text);

// Unicode simple case folding, exactly as QString::toCaseFolded: an ASCII text folds without
// Qt's tables, and one already folded comes back shared, without a copy. Names of scripts are
// compared in this form, and most of them are ASCII and written in lower case.
QString foldCase(const QString& text);
// The text in lower case, exactly as QString::toLower, in the same way: ASCII without Qt's
// tables, a text already in lower case shared. Keys of language texts are looked up so.
QString lowerCase(const QString& text);

// The form of a text handed to system and library calls; on this platform the text itself.
QString toSysStr(const QString& text);

// The embedded-resource name of a file name: ".", "/", "\" and "-" become "_", then the
// whole is upper-cased ('dat/main.pas' gives 'DAT_MAIN_PAS').
QString pathToResName(const QString& fileName);

// The last component of a path, "/" and "\" both separating: '' when the path ends with a
// separator, the path itself when it has none.
QString extractFileName(const QString& path);

// n blanks; n below 1 gives ''.
QString spaceStr(qint32 n);

// One "*" per character of text (password fields).
QString maskStr(const QString& text);

// A copy sorted by ordinal (UTF-16 code unit) comparison, case-sensitive: 'B' < 'a'.
QStringList sortStrings(const QStringList& array);

// The 1-based position just after the last ".", "!", "?", U+2026 (or, with withBlank, blank)
// inside the beginning str and templ share; 0 when there is none.
qsizetype coinLeftLength(const QString& str, const QString& templ, bool withBlank);

// str without the beginning it shares with templ, cut after the last sentence mark or blank
// of that beginning and trimmed; str unchanged when there is no such mark.
QString trimCoinLeft(const QString& str, const QString& templ);

// '' for a valid nickname, else the language key of the first rule broken followed by
// "#nickname": "nickname_request" (a character that is no letter, white space or "-_."),
// "simbol_begin" (a separator first or last), "too_many_whitespaces" (two white-space or
// separator characters in a row), "too_short" (below 4), "too_long" (above 32). The text is
// trimmed first.
QString checkNickname(const QString& text);

// --- Dates -------------------------------------------------------------------------------

// Seconds since 1970-01-01 00:00 of the value read as is (no time-zone shift), rounded
// half-to-even. Throws EConvertError when the value is not finite or out of the 64-bit range.
qint64 DateTimeToUnix(TDateTime value);

// seconds / 86400 + 25569 (1970-01-01 as a TDateTime), without a time-zone shift.
TDateTime UnixToDateTime(qint64 seconds);
