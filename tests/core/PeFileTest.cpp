// Version facts of Windows executables, from portable executables built byte by byte here:
// a 32- and a 64-bit program with a version resource, damaged ones, and files that are not
// programs at all.
#include "core/PeFile.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

using namespace Qt::StringLiterals;

namespace {

struct TPeShape {
  quint16 Machine = 0x8664;
  bool Is64 = true;
  bool WithVersion = true;
  quint32 VersionMs = 0x00070001; // 7.1
  quint32 VersionLs = 0x00020003; // 2.3
};

void put16(QByteArray& b, qsizetype at, quint16 v)
{
  qToLittleEndian(v, b.data() + at);
}
void put32(QByteArray& b, qsizetype at, quint32 v)
{
  qToLittleEndian(v, b.data() + at);
}

// A minimal program: DOS header, "PE\0\0", COFF header, optional header with 16 data
// directories, one section ".rsrc" at RVA 0x1000 (file offset 0x200) holding the resource
// tree version -> id 1 -> language 0x409 -> the VS_VERSIONINFO block.
QByteArray buildPe(const TPeShape& shape)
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
  const QString key = u"VS_VERSION_INFO"_s;
  for (qsizetype i = 0; i < key.size(); ++i)
    put16(b, block + 6 + 2 * i, key[i].unicode());
  put32(b, block + 40, 0xFEEF04BD);
  put32(b, block + 48, shape.VersionMs);
  put32(b, block + 52, shape.VersionLs);
  return b;
}

QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
  const QString path = dir.filePath(name);
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
  return path;
}

} // namespace

TEST(PeFileTest, VersionAndBitDepthOfPrograms)
{
  QTemporaryDir dir;
  struct TCase {
    const char16_t* Name;
    TPeShape Shape;
    const char16_t* Version;
    quint8 Bits;
  };
  const TCase cases[] = {
      {u"reaper64.exe", {}, u"7.1.2.3", 64},
      {u"reaper32.exe", {0x014C, false, true, 0x0006FFFF, 0x00000000}, u"6.65535.0.0", 32},
      {u"itanium.exe", {0x0200, true, false}, u"0.0.0.0", 64},
      {u"arm.exe", {0x01C4, false, true}, u"7.1.2.3", 16},
      {u"рипер — копия.exe", {}, u"7.1.2.3", 64},
  };
  for (const TCase& c : cases) {
    const QString path = writeFile(dir, QString::fromUtf16(c.Name), buildPe(c.Shape));
    EXPECT_EQ(getVersion(path), QString::fromUtf16(c.Version)) << path.toStdString();
    EXPECT_EQ(getBitDepth(path), c.Bits) << path.toStdString();
  }
}

TEST(PeFileTest, FilesThatAreNotProgramsOrAreDamagedGiveTheNoAnswers)
{
  QTemporaryDir dir;
  QByteArray farHeader = buildPe({});
  put32(farHeader, 60, 0x7FFFFFF0); // the header pointer leads past the end
  QByteArray badTree = buildPe({});
  put32(badTree, 0x200 + 20, 0x80000000u | 0); // the type entry points back at the root
  QByteArray badSignature = buildPe({});
  put32(badSignature, 0x200 + 88 + 40, 0x12345678);
  QByteArray manySections = buildPe({});
  put16(manySections, 64 + 4 + 2, 0xFFFF);
  struct TCase {
    const char* Name;
    QByteArray Bytes;
    quint8 Bits;
  };
  const TCase cases[] = {
      {"text.txt", "just some text, long enough to have an offset at 60 ....................", 0},
      {"empty.exe", QByteArray(), 0},
      {"far.exe", farHeader, 0},
      {"loop.exe", badTree, 64},
      {"signature.exe", badSignature, 64},
      {"sections.exe", manySections, 64},
      {"truncated.exe", buildPe({}).left(0x200 + 60), 64},
  };
  for (const TCase& c : cases) {
    const QString path = writeFile(dir, QString::fromLatin1(c.Name), c.Bytes);
    EXPECT_EQ(getVersion(path), u"0.0.0.0"_s) << c.Name;
    EXPECT_EQ(getBitDepth(path), c.Bits) << c.Name;
  }
  EXPECT_EQ(getVersion(dir.filePath(u"missing.exe"_s)), u"0.0.0.0"_s);
  EXPECT_EQ(getBitDepth(dir.filePath(u"missing.exe"_s)), 0);
}
