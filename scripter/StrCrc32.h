// The interpreter's 32-bit text checksum (the built-in CalcStrCrc32 and the name hashes of
// variable lists).
#pragma once

#include <QString>

// A table-driven CRC over the low byte of each UTF-16 code unit: the register starts at all
// ones, each step is register = table[(register xor byte) and 255] xor (register shr 8), and
// there is no final inversion (the empty text gives FFFFFFFF). The table is that of the
// reflected CRC-32 polynomial EDB88320.
quint32 CalcStrCrc32(const QString& text) noexcept;
