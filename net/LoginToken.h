// Saved sign-in tokens: the service's token text turned into the account's key number, and
// the token files of the per-user folder, sealed with the device key.
//
// The service issues a token as "<k>.<t>": k the key number in decimal, t the 64 lower-case
// hexadecimal digits of HMAC-SHA256 over "<k>/<login>/<m>" (m the machine identifier as
// unsigned decimal) keyed with the service's token key. A token file holds that text sealed
// with AES-128-GCM under the device key: one line of standard Base64 over a random nonce,
// the cipher text and the tag, so that a file from another user or machine, or one changed
// by anybody, opens as nothing.
#pragma once

#include <QByteArray>
#include <QString>

// The key number a token stands for on this machine for this login; 0 for any other form
// (k not canonical decimal, k = 0 or k above 2^32 - 1, t not 64 lower-case hexadecimal digits)
// and for a tag that differs (compared in constant time). An empty token key refuses every
// token: no service key, no saved sign-in. Never raises.
quint32 DecodeLoginToken(const QString& token, const QString& login, quint32 machineId, const QByteArray& tokenKey);

// The name of a login's token file in the per-user folder: the upper-case hexadecimal SHA-1
// of the login, "/" and the machine identifier as signed decimal, then ".key".
QString loginTokenFileName(const QString& login, quint32 machineId);

// The longest token file read: a sealed token of the service's form takes some 150 bytes;
// anything longer holds no token of it.
inline constexpr qint64 kMaxLoginTokenFileSize = 4096;

// Writes token, sealed with deviceKey (16 bytes), as the file at path: mode 0600, written to
// a temporary file and renamed, so that a link at path is replaced, never followed. Raises
// Exception when the key has the wrong size or the file cannot be written.
void saveLoginTokenFile(const QString& path, const QString& token, const QByteArray& deviceKey);
// The token held by the file at path, trimmed; '' when the file is missing, not a regular
// file (a link is not followed), larger than kMaxLoginTokenFileSize, unreadable, or does not
// open under deviceKey. Never raises.
QString readLoginTokenFile(const QString& path, const QByteArray& deviceKey);
