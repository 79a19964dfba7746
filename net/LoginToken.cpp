// Saved sign-in tokens and their sealed files: see LoginToken.h.
#include "net/LoginToken.h"

#include "core/Base64.h"
#include "core/CHandle.h"
#include "core/Exception.h"
#include "core/FileRead.h"
#include "core/FileWrite.h"
#include "core/Hashes.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <algorithm>
#include <optional>

namespace {

// The key number: at most the ten digits of 4294967295.
constexpr qsizetype kMaxKeyDigits = 10;
// Ten digits reach 9999999999, so the digit limit alone does not keep a number within 32 bits.
constexpr quint64 kMaxKeyNumber = 0xFFFFFFFFu;
// The tag: HMAC-SHA256, 32 bytes as 64 hexadecimal digits.
constexpr qsizetype kTagBytes = 32;
constexpr qsizetype kTagDigits = kTagBytes * 2;

// AES-128-GCM: the device key's own 16 bytes, the recommended 12-byte nonce, a 16-byte tag.
constexpr int kSealKeySize = 16;
constexpr int kNonceSize = 12;
constexpr int kSealTagSize = 16;

using TCipherCtx = TCHandle<EVP_CIPHER_CTX, EVP_CIPHER_CTX_free>;

// Overwrites bytes that held a token once they are no longer needed.
void wipe(QByteArray& bytes)
{
  // data() detaches a shared array, so the wipe reaches the token's bytes only when bytes is their
  // sole owner.
  if (!bytes.isEmpty())
    OPENSSL_cleanse(bytes.data(), size_t(bytes.size()));
}

// Upper case is refused because the computed tag is compared as toHex() writes it, in lower case.
bool isLowerHexDigit(QChar c)
{
  return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f');
}

// The key number of k, canonical decimal (no sign, no leading zero) from 1 to 2^32 - 1; 0
// otherwise.
quint32 keyNumberOf(QStringView k)
{
  // Capping the length first keeps the sum below far from overflowing 64 bits.
  if (k.isEmpty() || k.size() > kMaxKeyDigits || k.front() == u'0')
    return 0;
  quint64 value = 0;
  for (const QChar c : k) {
    if (c < u'0' || c > u'9')
      return 0;
    value = value * 10 + quint64(c.unicode() - u'0');
  }
  // "4294967295" passes, while "4294967296" has ten digits too and gives 0 here.
  return value > kMaxKeyNumber ? 0 : quint32(value);
}

// nonce || cipher text || tag; nothing when the library fails.
QByteArray sealBytes(const QByteArray& plain, const QByteArray& key)
{
  // GCM's cipher text is as long as the plain text: 75 bytes of token make 12 + 75 + 16 = 103.
  QByteArray out(kNonceSize + plain.size() + kSealTagSize, Qt::Uninitialized);
  auto* bytes = reinterpret_cast<unsigned char*>(out.data());
  const TCipherCtx ctx(EVP_CIPHER_CTX_new());
  int written = 0;
  int last = 0;
  // Each seal draws a new nonce, since repeating one under the same key breaks GCM. The chain
  // stops at the first failure, so ctx is tested before its first use.
  if (RAND_bytes(bytes, kNonceSize) != 1 || !ctx
      || EVP_EncryptInit_ex(
             ctx.get(), EVP_aes_128_gcm(), nullptr, reinterpret_cast<const unsigned char*>(key.constData()), bytes)
             != 1
      || EVP_EncryptUpdate(ctx.get(),
                           bytes + kNonceSize,
                           &written,
                           reinterpret_cast<const unsigned char*>(plain.constData()),
                           int(plain.size()))
             != 1
      || EVP_EncryptFinal_ex(ctx.get(), bytes + kNonceSize + written, &last) != 1
      || EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kSealTagSize, bytes + kNonceSize + written + last) != 1)
    return QByteArray();
  return out;
}

// The plain text of nonce || cipher text || tag; nothing when it does not authenticate.
std::optional<QByteArray> openSealed(const QByteArray& sealed, const QByteArray& key)
{
  // 28 bytes is an empty plain text with its nonce and tag; anything shorter would make cipherSize
  // negative.
  if (sealed.size() < kNonceSize + kSealTagSize)
    return std::nullopt;
  const auto* bytes = reinterpret_cast<const unsigned char*>(sealed.constData());
  const int cipherSize = int(sealed.size()) - kNonceSize - kSealTagSize;
  QByteArray plain(cipherSize, Qt::Uninitialized);
  auto* out = reinterpret_cast<unsigned char*>(plain.data());
  QByteArray tag = sealed.right(kSealTagSize);
  const TCipherCtx ctx(EVP_CIPHER_CTX_new());
  int written = 0;
  int last = 0;
  // The tag must be set before the final step, which is the one that checks it.
  const bool ok =
      ctx
      && EVP_DecryptInit_ex(
             ctx.get(), EVP_aes_128_gcm(), nullptr, reinterpret_cast<const unsigned char*>(key.constData()), bytes)
             == 1
      && EVP_DecryptUpdate(ctx.get(), out, &written, bytes + kNonceSize, cipherSize) == 1
      && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kSealTagSize, tag.data()) == 1
      && EVP_DecryptFinal_ex(ctx.get(), out + written, &last) == 1;
  // Decryption has already written text to plain before the tag is checked, so a failure must wipe
  // it and return none of it.
  if (!ok) {
    wipe(plain);
    return std::nullopt;
  }
  plain.truncate(written + last);
  return plain;
}

} // namespace

// Checks the token's form first, then recomputes the tag over the key number, login and machine
// and compares the two as hexadecimal text.
quint32 DecodeLoginToken(const QString& token, const QString& login, quint32 machineId, const QByteArray& tokenKey)
{
  if (tokenKey.isEmpty())
    return 0;
  const qsizetype dot = token.indexOf(u'.');
  // For a key number of "7" the dot is at 1 and the token has 66 characters: 66 - 1 - 1 = 64.
  if (dot < 0 || token.size() - dot - 1 != kTagDigits)
    return 0;
  const quint32 key = keyNumberOf(QStringView(token).left(dot));
  const QStringView tag = QStringView(token).mid(dot + 1);
  if (key == 0 || !std::all_of(tag.begin(), tag.end(), isLowerHexDigit))
    return 0;
  // The machine identifier goes in unsigned here, unlike in loginTokenFileName; changing either
  // form would orphan issued tokens or saved files.
  const QByteArray message = (QStringView(token).left(dot) + u'/' + login + u'/' + QString::number(machineId)).toUtf8();
  unsigned char mac[EVP_MAX_MD_SIZE];
  unsigned int macSize = 0;
  if (!HMAC(EVP_sha256(),
            tokenKey.constData(),
            int(tokenKey.size()),
            reinterpret_cast<const unsigned char*>(message.constData()),
            size_t(message.size()),
            mac,
            &macSize)
      || macSize != kTagBytes)
    return 0;
  // fromRawData only borrows mac; toHex makes the copy that is kept.
  const QByteArray expected = QByteArray::fromRawData(reinterpret_cast<const char*>(mac), kTagBytes).toHex();
  const QByteArray given = tag.toLatin1();
  // Both sides are 64 bytes by now, given by the length check and expected by macSize, so the
  // comparison stays in range.
  return CRYPTO_memcmp(expected.constData(), given.constData(), size_t(kTagDigits)) == 0 ? key : 0;
}

QString loginTokenFileName(const QString& login, quint32 machineId)
{
  // The cast makes a machine identifier of 4294967295 read "-1" in the hashed text.
  return sha1(login + u'/' + QString::number(qint32(machineId))) + QStringLiteral(".key");
}

void saveLoginTokenFile(const QString& path, const QString& token, const QByteArray& deviceKey)
{
  if (deviceKey.size() != kSealKeySize)
    throw Exception(QStringLiteral("The device key is not %1 bytes").arg(kSealKeySize));
  QByteArray plain = token.toUtf8();
  const QByteArray sealed = sealBytes(plain, deviceKey);
  // Wiped before the result is checked, so the failing path leaves no plain copy here either.
  wipe(plain);
  if (sealed.isEmpty())
    throw Exception(QStringLiteral("The sign-in cannot be sealed"));
  const QByteArray line = base64Encode(sealed, TBase64LineBreak::None) + '\n';
  writeFileAtomically(path, line, TFileAccess::Private);
}

QString readLoginTokenFile(const QString& path, const QByteArray& deviceKey)
{
  if (deviceKey.size() != kSealKeySize)
    return QString();
  std::optional<QByteArray> text;
  try {
    text = readCappedFileIfPresent(path, kMaxLoginTokenFileSize);
  } catch (const EFileReadError&) {
    // Unreadable: as if there were none.
  }
  if (!text)
    return QString();
  // Trimming drops the line feed that saveLoginTokenFile adds after the Base64 text.
  std::optional<QByteArray> plain = openSealed(base64Decode(QByteArrayView(*text).trimmed()), deviceKey);
  if (!plain)
    return QString();
  const QString token = QString::fromUtf8(*plain).trimmed();
  wipe(*plain);
  return token;
}
