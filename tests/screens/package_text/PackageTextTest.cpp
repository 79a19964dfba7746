// The text work of a screen's package without a screen: the scan of replies into blocks, the
// content block's announcement, the entries of a package text, the cache hash, the content
// hash file's bytes, the cache file bytes and the removal of token lines.
#include "screens/package_text/PackageText.h"
#include "core/Exception.h"
#include "core/Hashes.h"
#include "core/Zlib.h"
#include "tests/QStringPrinter.h"
#include "tests/TestRowName.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// --- Reply scanning ----------------------------------------------------------------------

struct TReplyRow {
  // Goes into the test's name through TNameFrom, so it holds letters and digits only and is unique
  // within its table, as GoogleTest requires.
  const char* name;
  QString reply;
  bool isNew;
  // Lines expected between the INTERF markers, in reply order, with the entry headers still among
  // them.
  QStringList script;
  // Lines expected from outside both kinds of block. The marker lines themselves appear in neither
  // list.
  QStringList data;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the row type's
// namespace. Without it a failure would dump the row's raw bytes.
void PrintTo(const TReplyRow& row, std::ostream* out)
{
  *out << row.name;
}

class PackageReplyRows : public ::testing::TestWithParam<TReplyRow> {};

TEST_P(PackageReplyRows, BlocksAndDataLines)
{
  const TPackageReply reply = scanPackageReply(GetParam().reply);
  EXPECT_EQ(reply.NewPackage, GetParam().isNew);
  EXPECT_EQ(reply.ScriptLines, GetParam().script);
  EXPECT_EQ(reply.DataLines, GetParam().data);
}

INSTANTIATE_TEST_SUITE_P(
    Replies,
    PackageReplyRows,
    ::testing::Values(
        TReplyRow{"DataAndMetaLinesOnly", u"hello\r\n$ve$=1.2.3.4\r\n"_s, false, {}, {u"hello"_s, u"$ve$=1.2.3.4"_s}},
        TReplyRow{"TwoEntriesAndData",
                  u"[INTERF_BEGIN]\r\nmain.pas=2\r\nbegin\r\nend.\r\nmain.ini=1\r\n[window]\r\n[INTERF_END]\r\nd=1"_s,
                  true,
                  {u"main.pas=2"_s, u"begin"_s, u"end."_s, u"main.ini=1"_s, u"[window]"_s},
                  {u"d=1"_s}},
        TReplyRow{"ScriptLinesStayUntrimmedMarkersAreTrimmed",
                  u"  [INTERF_BEGIN] \n  x=1\n   y \n\t[INTERF_END]\n"_s,
                  true,
                  {u"  x=1"_s, u"   y "_s},
                  {}},
        TReplyRow{"ASecondBeginEmptiesTheBlock",
                  u"[INTERF_BEGIN]\ra=1\rold\r[INTERF_BEGIN]\rb=1\rnew\r[INTERF_END]"_s,
                  true,
                  {u"b=1"_s, u"new"_s},
                  {}},
        TReplyRow{"ContentLinesLeaveTheData",
                  u"top\r\n[CONVYND_BEGIN]\r\nu=https://h/c.zip\r\n[CONVYND_END]\r\nbottom"_s,
                  false,
                  {},
                  {u"top"_s, u"bottom"_s}},
        TReplyRow{"AMarkerWithOtherTextIsData", u"[INTERF_BEGIN] now\r\n"_s, false, {}, {u"[INTERF_BEGIN] now"_s}}),
    test_rows::TNameFrom<&TReplyRow::name>());

// --- The content block --------------------------------------------------------------------

struct TContentRow {
  const char* name;
  QString block;
  bool announced;
};
void PrintTo(const TContentRow& row, std::ostream* out)
{
  *out << row.name;
}

class ContentBlockRows : public ::testing::TestWithParam<TContentRow> {};

TEST_P(ContentBlockRows, AnnouncesOnlyWithAllFourValues)
{
  // The markers are added here, so a row holds just the key lines and cannot fail because of a
  // missing marker.
  const TPackageReply reply =
      scanPackageReply(QString(u"[CONVYND_BEGIN]\r\n"_s + GetParam().block + u"\r\n[CONVYND_END]"_s));
  EXPECT_EQ(contentAnnounced(reply.Content), GetParam().announced);
}

// The values that decide the announcement are u, m, s and c. The h line is delivered apart from
// them, as the reply's ContentHash.
const QString kFullBlock = u"h=H1\r\nu=https://h/c.zip\r\nm=AB\r\ns=1024\r\nc=-5"_s;

// Each failing row spoils a single value and leaves the other three usable, so a failure points at
// one condition. Zero and text that is no number count as missing for the size, and zero does so
// for the checksum, while a negative checksum such as -5 is valid. In the last row the key U is
// not read as u, which leaves the block without a url.
INSTANTIATE_TEST_SUITE_P(Blocks,
                         ContentBlockRows,
                         ::testing::Values(TContentRow{"AllFour", kFullBlock, true},
                                           TContentRow{"NoUrl", u"m=AB\r\ns=1024\r\nc=-5"_s, false},
                                           TContentRow{"NoMd5", u"u=https://h/c.zip\r\ns=1024\r\nc=-5"_s, false},
                                           TContentRow{"NoSize", u"u=https://h/c.zip\r\nm=AB\r\nc=-5"_s, false},
                                           TContentRow{"NoCrc", u"u=https://h/c.zip\r\nm=AB\r\ns=1024"_s, false},
                                           TContentRow{"SizeZero", u"u=x\r\nm=AB\r\ns=0\r\nc=-5"_s, false},
                                           TContentRow{"CrcZero", u"u=x\r\nm=AB\r\ns=1024\r\nc=0"_s, false},
                                           TContentRow{"SizeNoNumber", u"u=x\r\nm=AB\r\ns=big\r\nc=-5"_s, false},
                                           TContentRow{"KeysAreCaseSensitive", u"U=x\r\nm=AB\r\ns=1\r\nc=1"_s, false}),
                         test_rows::TNameFrom<&TContentRow::name>());

TEST(PackageText, TheContentBlockFillsItsFields)
{
  const TPackageReply reply = scanPackageReply(QString(u"[CONVYND_BEGIN]\r\n"_s + kFullBlock + u"\r\n[CONVYND_END]"_s));
  EXPECT_EQ(reply.Content.url, u"https://h/c.zip"_s);
  EXPECT_EQ(reply.Content.md5, u"AB"_s);
  EXPECT_EQ(reply.Content.size, 1024u);
  // The checksum is a signed number in the reply, so the minus sign has to survive the parse.
  EXPECT_EQ(reply.Content.crc32, -5);
  EXPECT_EQ(reply.ContentHash, u"H1"_s);
}

// --- Entries -------------------------------------------------------------------------------

struct TEntriesRow {
  const char* name;
  QStringList lines;
  // First is the zero-based index, within lines, of the entry's first text line, which is the one
  // after its header.
  QStringList entries; // "name first count"
  // Index of the header line whose count could not be used, or -1 when the read reached the end.
  qsizetype badHeader;
};
void PrintTo(const TEntriesRow& row, std::ostream* out)
{
  *out << row.name;
}

class PackageEntryRows : public ::testing::TestWithParam<TEntriesRow> {};

TEST_P(PackageEntryRows, EntriesInOrder)
{
  const TPackageEntries read = readPackageEntries(GetParam().lines);
  QStringList entries;
  // Flattening each entry to one string lets a single comparison check names, positions, counts
  // and order, and makes a mismatch readable.
  for (const TPackageEntry& entry : read.Entries)
    entries << u"%1 %2 %3"_s.arg(entry.Name).arg(entry.First).arg(entry.Count);
  EXPECT_EQ(entries, GetParam().entries);
  EXPECT_EQ(read.BadHeader, GetParam().badHeader);
}

INSTANTIATE_TEST_SUITE_P(
    Packages,
    PackageEntryRows,
    ::testing::Values(
        TEntriesRow{"TwoEntries",
                    {u"main.pas=2"_s, u"a"_s, u"b"_s, u"main.ini=1"_s, u"c"_s},
                    {u"main.pas 1 2"_s, u"main.ini 4 1"_s},
                    -1},
        TEntriesRow{"ALineWithoutNameOrValueIsSkipped",
                    {u"junk"_s, u"=3"_s, u"x="_s, u" lng = 1 "_s, u"k=v"_s},
                    {u"lng 4 1"_s},
                    -1},
        TEntriesRow{"ACountBeyondTheEndTakesTheLinesLeft", {u"a.pas=9"_s, u"x"_s, u"y"_s}, {u"a.pas 1 2"_s}, -1},
        TEntriesRow{
            "ACountOfZeroGivesAnEmptyText", {u"a.pas=0"_s, u"b.pas=1"_s, u"y"_s}, {u"a.pas 1 0"_s, u"b.pas 2 1"_s}, -1},
        TEntriesRow{"ABadCountEndsTheReadAndKeepsWhatCameBefore",
                    {u"a.pas=1"_s, u"x"_s, u"b.pas=two"_s, u"y"_s},
                    {u"a.pas 1 1"_s},
                    2},
        TEntriesRow{"ANegativeCountIsBad", {u"a.pas=-1"_s, u"x"_s}, {}, 0}),
    test_rows::TNameFrom<&TEntriesRow::name>());

// --- Hashes and file bytes -------------------------------------------------------------------

TEST(PackageText, TheCacheHashIgnoresLineBreaksAndOuterBlanks)
{
  const QString hash = u"D40FADD906A9B91F32482FE33F679137112E5331"_s; // SHA-1 of "main.pas=1begin"
  // The CRLF vanishes without leaving a blank, so the digest is taken over the two lines joined
  // together. The comparison is exact, which also fixes the upper-case hex digits.
  EXPECT_EQ(packageCacheHash(u"main.pas=1\r\nbegin"_s), hash);
  EXPECT_EQ(packageCacheHash(u"  main.pas=1\rbegin\n\r\n"_s), hash);
  // Text that is empty once cleaned gives the mark "*" instead of the digest of an empty string.
  EXPECT_EQ(packageCacheHash(u" \r\n"_s), u"*"_s);
}

TEST(PackageText, TheContentHashFileIsByteForByte)
{
  // The literal is split after the byte order mark because a hex escape takes in every hex digit
  // that follows: joined, \xBF would swallow the "c98e98..." of the digest. The expected bytes
  // also fix the lower-case digits and the closing CRLF.
  EXPECT_EQ(contentHashFileText(1024, -5, u"ab"_s),
            QByteArray("\xEF\xBB\xBF"
                       "c98e9895c4af787d002985edd0cb24f4\r\n"));
}

TEST(PackageText, ACacheFileRoundTripsItsTrimmedText)
{
  // There are no outer blanks here, so trimming changes nothing and the results can be compared
  // with text itself. The accented letter takes two bytes in UTF-8, which would expose a
  // single-byte encoding.
  const QString text = u"main.pas=1\r\nbegin \u00e9"_s;
  const QByteArray bytes = cacheFileBytes(text);
  EXPECT_EQ(zlibInflate(bytes), text.toUtf8());
  EXPECT_EQ(cacheFileText(bytes), text);
  EXPECT_THROW(cacheFileText(QByteArray("not zlib")), EZDecompressionError);
  // A zlib stream ends with a four-byte checksum, so cutting three bytes damages only that. The
  // file must still be refused, even though the packed text is all there.
  EXPECT_THROW(cacheFileText(bytes.left(bytes.size() - 3)), EZDecompressionError);
}

struct TTokenRow {
  const char* name;
  QString text;
  QString kept;
};
void PrintTo(const TTokenRow& row, std::ostream* out)
{
  *out << row.name;
}

class TokenLineRows : public ::testing::TestWithParam<TTokenRow> {};

TEST_P(TokenLineRows, TokenLinesGo)
{
  EXPECT_EQ(withoutTokenLines(GetParam().text), GetParam().kept);
}

// A removed line takes its line break along: "a\r\n$sc$=T\r\nb" becomes "a\r\nb", with no empty
// line between. The breaks of the lines that stay are not rewritten. Blanks before the key and its
// case do not matter, but the equals sign must follow directly, so "$sc$x=T" stays.
INSTANTIATE_TEST_SUITE_P(Texts,
                         TokenLineRows,
                         ::testing::Values(TTokenRow{"AMiddleLine", u"a\r\n$sc$=T\r\nb"_s, u"a\r\nb"_s},
                                           TTokenRow{
                                               "AnyCaseAndBlanks", u"$SC$=T\n  $sc$=U\r$sn$=main"_s, u"$sn$=main"_s},
                                           TTokenRow{"TheOnlyLine", u"$sc$=T"_s, QString()},
                                           TTokenRow{"ALookAlikeStays", u"$sc$x=T\r\nsc=1"_s, u"$sc$x=T\r\nsc=1"_s}),
                         test_rows::TNameFrom<&TTokenRow::name>());

TEST(PackageText, TheScriptNameLineIsFoundAndTaken)
{
  QStringList lines{u"a=1"_s, u"$SN$= lobby "_s, u"$sn$=other"_s};
  // Looking does not change the list, so the call that takes the line still finds the same one.
  // The key matches in any case and the value comes back trimmed.
  EXPECT_EQ(scriptNameLine(lines), u"lobby"_s);
  EXPECT_EQ(takeScriptNameLine(lines), u"lobby"_s);
  // Only the first match is removed; the later $sn$ line stays for a further call.
  EXPECT_EQ(lines, (QStringList{u"a=1"_s, u"$sn$=other"_s}));
  // A list without such a line gives no value at all, which a caller can tell from an empty name.
  EXPECT_EQ(scriptNameLine({u"x"_s}), std::nullopt);
}

} // namespace
