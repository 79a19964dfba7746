// Version facts of Windows executables, from portable executables built byte by byte here:
// a 32- and a 64-bit program with a version resource, damaged ones, and files that are not
// programs at all.
#include "core/PeFile.h"
#include "tests/core/PeImageBuilder.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

using namespace Qt::StringLiterals;

namespace {

// The file is closed, and so flushed, when `file` goes out of scope; the caller can read the path
// at once.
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
  // The version packs two 16-bit parts in each word: 0x0006FFFF gives 6 and 65535. The bit depth
  // follows the machine field, not the header format: the 0x01C4 image has the 32-bit layout and
  // still gives 16. Without a version resource the version is all zeros while the depth is still
  // read.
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
  // The high bit marks a subdirectory and the rest is its offset, here 0, so each step down would
  // land on the root again.
  put32(badTree, 0x200 + 20, 0x80000000u | 0); // the type entry points back at the root
  QByteArray badSignature = buildPe({});
  // Overwrites the 0xFEEF04BD signature that buildPe puts in front of the version numbers.
  put32(badSignature, 0x200 + 88 + 40, 0x12345678);
  QByteArray manySections = buildPe({});
  // The section count claims 65535 headers in an image of 768 bytes.
  put16(manySections, 64 + 4 + 2, 0xFFFF);
  struct TCase {
    const char* Name;
    QByteArray Bytes;
    quint8 Bits;
  };
  // Damage behind the machine field costs only the version, so those rows keep 64. The truncated
  // image ends at tree offset 60, before the language directory's entry at 64.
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
