// Text digests (MD5, SHA-1, SHA-256) and the password-based string cipher.
#pragma once

#include <QByteArray>
#include <QString>

// Digests of the UTF-8 bytes of a text, as upper-case hexadecimal (32, 40 and 64 characters).
QString md5(const QString& text);
QString sha1(const QString& text);
QString sha256(const QString& text);

// The raw 32-byte SHA-256 digest of bytes.
QByteArray sha256Digest(const QByteArray& bytes);

// AES-256 in CFB-8 mode over the UTF-8 bytes of source, as one line of standard Base64. The key
// is the SHA-256 of the 64 ASCII characters of sha256(password); the initial vector is the
// encryption of a zero block under that key, so equal texts and passwords give equal cipher
// texts, and texts sharing a prefix share the cipher bytes of that prefix. The cipher text has
// as many bytes as the plain text: it hides the text from casual reading, it does not
// authenticate it. Key material is wiped after each call. Thread-safe.
QString encryptString(const QString& source, const QString& password);
// The reverse of encryptString. A wrong password or a damaged cipher text is not detected: the
// result is some other text (invalid Base64 characters are skipped, invalid UTF-8 becomes
// U+FFFD). Never raises for bad input.
QString decryptString(const QString& source, const QString& password);
