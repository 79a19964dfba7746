// Fuzz target of the saved sign-in's token text: DecodeLoginToken takes any text as outside
// data (a token file's content, a "$sc$" line). A key number it gives must be the one the
// text names in canonical decimal; anything else must end quietly with 0.
#include "net/LoginToken.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// The login, machine and key the seeds' valid token was issued for.
const QString kLogin = QStringLiteral("79001234567");
constexpr quint32 kMachine = 3735928559u;
const QByteArray kTokenKey = QByteArrayLiteral("test-token-key");

void require(bool condition)
{
  if (!condition)
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  const QString token = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
  const quint32 key = DecodeLoginToken(token, kLogin, kMachine, kTokenKey);
  if (key != 0)
    require(token.section(u'.', 0, 0) == QString::number(key));
  return 0;
}
