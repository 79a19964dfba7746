// Texts of parsed stanzas: see WireText.h.
#include "net/WireText.h"

#include "net/XmppRoster.h"

#include <cstring>

bool isAsciiText(std::string_view utf8)
{
  // Eight bytes at a time: any byte with its top bit set shows in the mask.
  constexpr quint64 kHighBits = 0x8080808080808080;
  const char* p = utf8.data();
  size_t i = 0;
  quint64 bits = 0;
  for (; i + 8 <= utf8.size(); i += 8) {
    quint64 word;
    std::memcpy(&word, p + i, sizeof word);
    bits |= word;
  }
  // The rest (most texts are shorter than a word) in at most three loads: 4, 2 and 1 bytes.
  const size_t rest = utf8.size() - i;
  if (rest & 4) {
    quint32 word;
    std::memcpy(&word, p + i, sizeof word);
    bits |= word;
    i += 4;
  }
  if (rest & 2) {
    quint16 word;
    std::memcpy(&word, p + i, sizeof word);
    bits |= word;
    i += 2;
  }
  if (rest & 1)
    bits |= quint64(static_cast<unsigned char>(p[i]));
  return (bits & kHighBits) == 0;
}

const QString& TWireText::text() const
{
  if (!fConverted) {
    // ASCII text converts unit for unit; the general conversion only for the rest (and for
    // empty text, whose null or empty form is the conversion's to choose).
    if (!fUtf8.empty() && isAsciiText(fUtf8)) {
      fText = QString(qsizetype(fUtf8.size()), Qt::Uninitialized);
      char16_t* units = reinterpret_cast<char16_t*>(fText.data());
      for (const char c : fUtf8)
        *units++ = char16_t(c);
    } else {
      fText = QString::fromUtf8(QByteArrayView(fUtf8.data(), qsizetype(fUtf8.size())));
    }
    fConverted = true;
  }
  return fText;
}

bool TWireText::equals(QStringView other) const
{
  std::string_view bytes;
  if (!asciiBytes(bytes))
    return QStringView(text()) == other;
  if (qsizetype(bytes.size()) != other.size())
    return false;
  const char16_t* units = other.utf16();
  for (size_t i = 0; i < bytes.size(); ++i)
    if (char16_t(bytes[i]) != units[i])
      return false;
  return true;
}

bool TWireText::asciiBytes(std::string_view& bytes) const
{
  if (fConverted || !isAsciiText(fUtf8))
    return false;
  bytes = fUtf8;
  return true;
}

QStringView lowerCasedView(std::string_view utf8, TJidBuffer& buffer, QString& storage)
{
  if (!isAsciiText(utf8)) {
    storage = lowerCased(QString::fromUtf8(QByteArrayView(utf8.data(), qsizetype(utf8.size()))));
    return storage;
  }
  buffer.resize(qsizetype(utf8.size()));
  for (size_t i = 0; i < utf8.size(); ++i) {
    const char c = utf8[i];
    buffer[qsizetype(i)] = char16_t(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  return QStringView(buffer.constData(), buffer.size());
}
