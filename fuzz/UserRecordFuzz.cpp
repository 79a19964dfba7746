// Fuzz target of the user record's text form: any text is read into a user that has blocked
// ids and a blocked-list callback. Nothing may raise; a refused record changes nothing; what a
// user holds after any text serialises to a record that another user reads back to the same
// record.
#include "net/User.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void require(bool condition)
{
  if (!condition)
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
  TUser user(false);
  user.addBlocked(5);
  user.addBlocked(7);
  qint64 reports = 0;
  user.SetBlockedCallback([&reports](TUser&, quint32, bool) { ++reports; });
  const QString before = user.Serialize();
  const bool accepted = user.Unserialize(text);
  const QString after = user.Serialize();
  require(accepted || (after == before && reports == 0));
  TUser copy(false);
  require(copy.Unserialize(after));
  require(copy.Serialize() == after);
  return 0;
}
