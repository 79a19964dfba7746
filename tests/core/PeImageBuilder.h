// Synthetic Windows program images, built byte by byte, for the tests that read version facts.
#pragma once

#include <QByteArray>
#include <QString>
#include <QtEndian>

struct TPeShape {
  quint16 Machine = 0x8664;
  bool Is64 = true;
  bool WithVersion = true;
  quint32 VersionMs = 0x00070001; // 7.1
  quint32 VersionLs = 0x00020003; // 2.3
};

inline void put16(QByteArray& b, qsizetype at, quint16 v)
{
  qToLittleEndian(v, b.data() + at);
}
inline void put32(QByteArray& b, qsizetype at, quint32 v)
{
  qToLittleEndian(v, b.data() + at);
}

// A minimal program: DOS header, "PE\0\0", COFF header, optional header with 16 data
// directories, one section ".rsrc" at RVA 0x1000 (file offset 0x200) holding the resource
// tree version -> id 1 -> language 0x409 -> the VS_VERSIONINFO block.
inline QByteArray buildPe(const TPeShape& shape)
{
  constexpr qsizetype kPe = 64, kCoff = kPe + 4, kOptional = kCoff + 20, kRaw = 0x200;
  constexpr quint32 kRva = 0x1000;
  const quint16 optionalSize = shape.Is64 ? 240 : 224;
  const qsizetype sections = kOptional + optionalSize;
  QByteArray b(kRaw + 0x100, '\0');
  b[0] = 'M';
  b[1] = 'Z';
  put32(b, 60, kPe);
  b.replace(kPe, 4, QByteArray("PE\0\0", 4));
  put16(b, kCoff, shape.Machine);
  put16(b, kCoff + 2, 1);
  put16(b, kCoff + 16, optionalSize);
  put16(b, kOptional, shape.Is64 ? 0x20B : 0x10B);
  const qsizetype directories = kOptional + (shape.Is64 ? 108 : 92);
  put32(b, directories, 16);
  if (shape.WithVersion)
    put32(b, directories + 4 + 8 * 2, kRva);
  b.replace(sections, 5, ".rsrc");
  put32(b, sections + 8, 0x100);
  put32(b, sections + 12, kRva);
  put32(b, sections + 16, 0x100);
  put32(b, sections + 20, kRaw);
  const auto directory = [&](qsizetype at, quint32 id, quint32 value) {
    put16(b, kRaw + at + 14, 1);
    put32(b, kRaw + at + 16, id);
    put32(b, kRaw + at + 20, value);
  };
  directory(0, 16, 0x80000000u | 24);
  directory(24, 1, 0x80000000u | 48);
  directory(48, 0x409, 72);
  put32(b, kRaw + 72, kRva + 88);
  put32(b, kRaw + 76, 92);
  const qsizetype block = kRaw + 88;
  put16(b, block, 92);
  put16(b, block + 2, 52);
  const QString key = QStringLiteral("VS_VERSION_INFO");
  for (qsizetype i = 0; i < key.size(); ++i)
    put16(b, block + 6 + 2 * i, key[i].unicode());
  put32(b, block + 40, 0xFEEF04BD);
  put32(b, block + 48, shape.VersionMs);
  put32(b, block + 52, shape.VersionLs);
  return b;
}
