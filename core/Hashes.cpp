// Digests over Qt's hashes and the string cipher over OpenSSL's EVP interface: see Hashes.h.
#include "core/Hashes.h"

#include "core/Base64.h"

#include "core/CHandle.h"
#include "core/Exception.h"
#include "core/StrUtils.h"

#include <QCryptographicHash>

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>

#include <algorithm>

namespace {

constexpr int kKeySize = 32;
constexpr int kBlockSize = 16;
// EVP takes int lengths: longer inputs go through in slices of this size.
constexpr qsizetype kMaxSlice = qsizetype(1) << 30;

[[noreturn]] void throwCryptoError(const char* what)
{
  const unsigned long code = ERR_get_error();
  char reason[256] = "unknown error";
  if (code != 0)
    ERR_error_string_n(code, reason, sizeof(reason));
  ERR_clear_error();
  throw Exception(QStringLiteral("%1 failed: %2").arg(QLatin1String(what), QLatin1String(reason)));
}

// EVP_CIPHER_CTX_free clears the key schedule and the feedback register before freeing.
using TCipherCtx = TCHandle<EVP_CIPHER_CTX, EVP_CIPHER_CTX_free>;

// The digests are Qt's: the same bytes as OpenSSL's, without loading OpenSSL's providers,
// which costs several million instructions at the first use (the device identity hashes at
// every start; the cipher below still starts OpenSSL when it is first used).
QString hexDigest(QCryptographicHash::Algorithm type, const QString& text)
{
  const QByteArray bytes = QCryptographicHash::hash(text.toUtf8(), type);
  return bytesToHex(bytes.constData(), bytes.size());
}

// Overwrites a buffer when it goes out of scope, whichever way the call ends.
class TWipe {
public:
  TWipe(void* data, size_t size) : fData(data), fSize(size) {}
  ~TWipe() { OPENSSL_cleanse(fData, fSize); }
  TWipe(const TWipe&) = delete;
  TWipe& operator=(const TWipe&) = delete;

private:
  void* fData;
  size_t fSize;
};

void wipe(QByteArray& bytes)
{
  if (!bytes.isEmpty())
    OPENSSL_cleanse(bytes.data(), size_t(bytes.size()));
}

// The cipher's key and initial vector, derived from the password; wiped on destruction.
struct TCipherKey {
  unsigned char key[kKeySize];
  unsigned char iv[kBlockSize];
  TWipe keyWipe{key, sizeof(key)};
  TWipe ivWipe{iv, sizeof(iv)};

  explicit TCipherKey(const QString& password)
  {
    // 1. Key: SHA-256 over the upper-case hexadecimal text of the password's SHA-256.
    QByteArray passwordBytes = password.toUtf8();
    unsigned char inner[kKeySize];
    TWipe innerWipe(inner, sizeof(inner));
    unsigned int size = 0;
    const bool innerOk =
        EVP_Digest(passwordBytes.constData(), size_t(passwordBytes.size()), inner, &size, EVP_sha256(), nullptr) == 1;
    wipe(passwordBytes);
    if (!innerOk)
      throwCryptoError("Key derivation");
    static constexpr char kDigits[] = "0123456789ABCDEF";
    char hex[kKeySize * 2];
    TWipe hexWipe(hex, sizeof(hex));
    for (int i = 0; i < kKeySize; ++i) {
      hex[2 * i] = kDigits[inner[i] >> 4];
      hex[2 * i + 1] = kDigits[inner[i] & 0x0F];
    }
    if (EVP_Digest(hex, sizeof(hex), key, &size, EVP_sha256(), nullptr) != 1)
      throwCryptoError("Key derivation");

    // 2. Initial vector: one zero block encrypted under the key.
    TCipherCtx ctx(EVP_CIPHER_CTX_new());
    const unsigned char zero[kBlockSize] = {};
    int outLen = 0;
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_ecb(), nullptr, key, nullptr) != 1
        || EVP_CIPHER_CTX_set_padding(ctx.get(), 0) != 1
        || EVP_EncryptUpdate(ctx.get(), iv, &outLen, zero, kBlockSize) != 1 || outLen != kBlockSize)
      throwCryptoError("Initial vector");
  }
  TCipherKey(const TCipherKey&) = delete;
  TCipherKey& operator=(const TCipherKey&) = delete;
};

// CFB-8 over input, either way; the output has the input's length.
QByteArray runCfb8(const QByteArray& input, const QString& password, bool encrypt)
{
  const TCipherKey material(password);
  TCipherCtx ctx(EVP_CIPHER_CTX_new());
  if (!ctx
      || EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cfb8(), nullptr, material.key, material.iv, encrypt ? 1 : 0) != 1)
    throwCryptoError("Cipher setup");
  QByteArray output(input.size(), Qt::Uninitialized);
  for (qsizetype done = 0; done < input.size(); done += kMaxSlice) {
    const int n = int(std::min(kMaxSlice, input.size() - done));
    int outLen = 0;
    if (EVP_CipherUpdate(ctx.get(),
                         reinterpret_cast<unsigned char*>(output.data() + done),
                         &outLen,
                         reinterpret_cast<const unsigned char*>(input.constData() + done),
                         n)
            != 1
        || outLen != n)
      throwCryptoError("Cipher");
  }
  return output;
}

} // namespace

QString md5(const QString& text)
{
  return hexDigest(QCryptographicHash::Md5, text);
}

QString sha1(const QString& text)
{
  return hexDigest(QCryptographicHash::Sha1, text);
}

QString sha256(const QString& text)
{
  return hexDigest(QCryptographicHash::Sha256, text);
}

QByteArray sha256Digest(const QByteArray& bytes)
{
  return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

QString encryptString(const QString& source, const QString& password)
{
  QByteArray plain = source.toUtf8();
  const QByteArray cipher = runCfb8(plain, password, true);
  wipe(plain);
  return QString::fromLatin1(base64Encode(cipher, TBase64LineBreak::None));
}

QString decryptString(const QString& source, const QString& password)
{
  QByteArray plain = runCfb8(base64Decode(QStringView(source)), password, false);
  const QString text = QString::fromUtf8(plain);
  wipe(plain);
  return text;
}
