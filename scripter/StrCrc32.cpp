// The interpreter's text checksum: see StrCrc32.h.
#include "scripter/StrCrc32.h"

#include <array>

namespace {

constexpr std::array<quint32, 256> makeTable()
{
  std::array<quint32, 256> table{};
  for (quint32 i = 0; i < 256; ++i) {
    // Advances one byte value through eight shifts of the reflected CRC-32 polynomial.
    quint32 c = i;
    for (int k = 0; k < 8; ++k)
      c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[i] = c;
  }
  return table;
}

constexpr std::array<quint32, 256> kTable = makeTable();

} // namespace

quint32 CalcStrCrc32(const QString& text) noexcept
{
  quint32 crc = 0xFFFFFFFFu;
  // Only the low byte of each UTF-16 unit enters: U+0141 counts like 'A' (0x41). The result gets
  // no final inversion.
  for (const QChar c : text)
    crc = kTable[(crc ^ c.unicode()) & 0xFF] ^ (crc >> 8);
  return crc;
}
