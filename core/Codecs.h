// Text codecs for channels that carry one line of plain text per value: Base64 of UTF-8 in
// the "%" line form, zlib data in the same form, quoting and line-break helpers, the SASL
// PLAIN initial response and length-prefixed strings in binary streams. Stateless.
//
// The "%" form: Base64 (standard alphabet, "=" padding) in lines of 76 characters joined by
// "%" instead of CR LF, so a value is one line; 57 bytes or less carry no "%". Readers skip
// every character outside the alphabet, so CR LF, CR, "%" or no breaks at all decode alike.
// The text "*" stands for "no data" where a function says so.
#pragma once

#include "core/Zlib.h"

#include <QIODevice>
#include <QString>

// Longest text body readStrFromStream accepts: no record field comes near it, and it keeps
// a damaged length from allocating without bound.
inline constexpr qint64 kMaxStreamStringBytes = qint64(64) * 1024 * 1024;

// Base64 of the text's UTF-8 bytes in 76-character lines separated by CR LF.
QString base64Utf8(const QString& text);
// Base64 of the text's UTF-8 bytes in the "%" form; '' gives ''.
QString enBase64(const QString& text);
// The text whose UTF-8 bytes the Base64 `text` holds, in any line form; '' and "*" give ''.
// Invalid UTF-8 becomes U+FFFD. Never raises.
QString deBase64(const QString& text);
QString deBase64Core(const QString& text);
// Writes the bytes the Base64 `text` holds at the stream's position; '' and "*" write nothing.
// Raises EWriteError when the stream takes fewer bytes.
void base64ToStream(const QString& text, QIODevice& stream);

// zlib compression of the text's UTF-8 bytes, as Base64 lines separated by CR LF.
QString compressStr(const QString& text);
// Inflates Base64 zlib data (any line form) and reads it as a text file: UTF-8, or the
// encoding a BOM at the start names (UTF-8, UTF-16LE, UTF-16BE); lines end at CR LF, CR or
// LF; the result is every line followed by CR LF. '' and "*" give ''. Raises
// EZDecompressionError for damaged data or data inflating beyond `maxSize` bytes.
QString decompressStr(const QString& text, qsizetype maxSize = kMaxInflatedSize);
// The "%" form of the zlib compression of the whole stream, from position 0 to its end
// whatever its position was (the stream is left at its end). Raises EReadError when the
// stream cannot be read whole, is sequential, or holds more than kMaxInflatedSize bytes
// (what could not be inflated again).
QString compressStream(QIODevice& stream);
// Inflates Base64 zlib data (any line form) and writes the bytes at the stream's position,
// passing them on as they come; '' and "*" write nothing. Errors as decompressStr; what was
// written before an error stays in the stream.
void decompressToStream(const QString& text, QIODevice& stream, qsizetype maxSize = kMaxInflatedSize);

// The text of a file's bytes: a BOM at the start names UTF-8, UTF-16LE or UTF-16BE and is
// dropped; without one the bytes are UTF-8 (invalid sequences become U+FFFD). An odd last
// byte of UTF-16 is dropped.
QString decodeTextFile(const QByteArray& bytes);

// Every LF becomes CR, then every CR CR becomes CR (one pass, left to right), then the text
// is trimmed: CR LF becomes CR, LF LF becomes CR, CR CR CR becomes CR CR.
QString normalizeLineBreaks(const QString& text);
// Removes one pair of enclosing double quotes ('""' gives ''); any other text is returned
// unchanged.
QString unquoteStr(const QString& text);

// SASL PLAIN initial response with an empty authorisation identity: Base64 of U+0000 user
// U+0000 password in UTF-8, as one line.
QString saslPlainAuth(const QString& user, const QString& password);

// Writes the text at the stream's position as: byte length n (signed 32-bit little-endian),
// then, when n > 0, the flag byte 1 and the text in UTF-16LE. Raises EWriteError when the
// stream takes fewer bytes or the text is too long for the length field.
void writeStrToStream(QIODevice& stream, const QString& text);
// Reads one such string at the stream's position; flag 0 means UTF-8 follows, any other
// value UTF-16LE (an odd last byte is dropped). Raises EReadError ("Stream read error") for
// a negative length, a length above `maxBytes`, or a stream that ends before the string does.
QString readStrFromStream(QIODevice& stream, qint64 maxBytes = kMaxStreamStringBytes);
// The text of such a string's body (the bytes after its flag byte), as readStrFromStream
// reads it; for readers that hold the whole string in memory and have checked its length.
QString streamStringBody(QByteArrayView body, bool utf16);
