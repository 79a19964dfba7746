// String utilities: see StrUtils.h.
#include "core/StrUtils.h"

QString bytesToHex(const void* data, qsizetype count)
{
  static constexpr char kDigits[] = "0123456789ABCDEF";
  const auto* bytes = static_cast<const unsigned char*>(data);
  QString result(count * 2, Qt::Uninitialized);
  QChar* out = result.data();
  for (qsizetype i = 0; i < count; ++i) {
    *out++ = QLatin1Char(kDigits[bytes[i] >> 4]);
    *out++ = QLatin1Char(kDigits[bytes[i] & 0x0F]);
  }
  return result;
}

QString trimText(const QString& text)
{
  qsizetype begin = 0;
  qsizetype end = text.size();
  while (begin < end && text.at(begin).unicode() <= 0x20)
    ++begin;
  while (end > begin && text.at(end - 1).unicode() <= 0x20)
    --end;
  return text.mid(begin, end - begin);
}
