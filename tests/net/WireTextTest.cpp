// The stanza texts read without conversion agree with the converted ones on every input: the
// comparisons, the enumeration readings, the lower-cased JIDs and the roster keys; and texts
// many entries hold alike are kept once.
#include "net/WireText.h"
#include "net/XmppRoster.h"
#include "tests/TestRowName.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

struct TWireRow {
  const char* name;
  std::string_view bytes; // as the parser holds them
  QString other;          // a stored text to compare with
};

void PrintTo(const TWireRow& row, std::ostream* out)
{
  *out << row.name;
}

QString converted(std::string_view bytes)
{
  return QString::fromUtf8(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
}

class WireTextAgrees : public testing::TestWithParam<TWireRow> {};

TEST_P(WireTextAgrees, WithTheConvertedText)
{
  const TWireRow& row = GetParam();
  const QString text = converted(row.bytes);
  EXPECT_EQ(TWireText(row.bytes).equals(row.other), text == row.other);
  EXPECT_EQ(TWireText(row.bytes).text(), text);
  EXPECT_EQ(TWireText(row.bytes).isEmpty(), text.isEmpty());
  EXPECT_EQ(subscribeFromText(TWireText(row.bytes)), subscribeFromText(text));
  EXPECT_EQ(presenceTypeFromText(TWireText(row.bytes)), presenceTypeFromText(text));
  EXPECT_EQ(presenceFromShow(TWireText(row.bytes)), presenceFromShow(text));

  TJidBuffer buffer;
  QString storage;
  EXPECT_EQ(lowerCasedView(row.bytes, buffer, storage), lowerCased(text));
  QString keyStorage;
  EXPECT_EQ(rosterKeyView(text, keyStorage), rosterKey(text));
  EXPECT_EQ(rosterLookupKeyView(text, keyStorage), rosterLookupKey(text));
}

const TWireRow kWireRows[] = {
    {"equal ASCII", "both", u"both"_qs},
    {"shorter ASCII", "bot", u"both"_qs},
    {"ASCII differing in case", "Both", u"both"_qs},
    {"empty against empty", "", QString()},
    {"empty against text", "", u"x"_qs},
    // The conversion drops a leading byte order mark: the text reads "both" all the same.
    {"byte order mark before ASCII",
     "\xEF\xBB\xBF"
     "both",
     u"both"_qs},
    {"byte order mark before a JID",
     "\xEF\xBB\xBF"
     "Bob@Vynd.Test/App",
     u"bob"_qs},
    // An invalid byte becomes U+FFFD.
    {"invalid byte", "bo\xFFth", u"bo\uFFFDth"_qs},
    {"Cyrillic", "\xD0\x96\xD0\x95\xD0\x9D\xD0\xAF@vynd.test", u"\u0416\u0415\u041D\u042F@vynd.test"_qs},
    {"upper-case JID with resource", "Bob@Vynd.Test/App", u"bob@vynd.test/app"_qs},
    {"blanks around the local part", " Bob @vynd.test", u"bob"_qs},
    {"non-ASCII blank before a JID",
     "\xC2\xA0"
     "Bob@vynd.test",
     u"bob"_qs},
    {"ASCII blanks inside a JID",
     "\x0B"
     "Bob \t@ Vynd.Test /\x0C"
     "App\r",
     u"bob"_qs},
    {"slash before the at sign", "Bob/x@vynd.test", u"bob/x"_qs},
    // ASCII converts unit for unit, a NUL byte too.
    {"NUL byte inside", std::string_view("bo\0th", 5), QString::fromUtf16(u"bo\0th", 5)},
    // A byte beyond ASCII in each part of the rest after whole words of eight: 4, 2 and 1 bytes.
    {"beyond ASCII in the four-byte rest", "ab\xC3\xA9", u"ab\u00E9"_qs},
    {"beyond ASCII in the two-byte rest", "abcd\xC3\xA9x", u"abcd\u00E9x"_qs},
    {"beyond ASCII in the last byte", "abcdefghij\xFF", u"abcdefghij\uFFFD"_qs},
    {"beyond ASCII alone", "\xFF", u"\uFFFD"_qs},
    // Bytes are compared while they are ASCII; from the first one beyond, the converted text.
    {"differing before a byte beyond ASCII", "ax\xC3\xA9", u"ab\u00E9"_qs},
    {"the other text ending before a byte beyond ASCII", "abc\xC3\xA9", u"ab"_qs},
    {"the other text longer than equal ASCII", "ab", u"abc"_qs},
    {"an enumeration text before a byte beyond ASCII", "both\xC3\xA9", u"both"_qs},
    {"a show text after a byte order mark",
     "\xEF\xBB\xBF"
     "away",
     u"away"_qs},
    {"a presence type after a byte order mark",
     "\xEF\xBB\xBF"
     "unavailable",
     u"unavailable"_qs},
    // JIDs of 16 bytes and more are lowered in blocks of 16, the last one overlapping the one
    // before: a letter at either edge of a block, in the overlap, beyond ASCII in each.
    {"one block", "ABCDEFGHIJKLMNOP", u"abcdefghijklmnop"_qs},
    {"letters next to the upper-case range", "@AZ[`az{@AZ[`az{", QString()},
    {"a block and an overlap", "Z0000000000000000000000A", QString()},
    {"two blocks", "79000000000@Vynd.Net/App12345678", u"79000000000"_qs},
    {"beyond ASCII in the first block",
     "B\xC3\xA9"
     "b0000000000000000",
     QString()},
    {"beyond ASCII in the overlap", "Bob@vynd.test/app\xD0\x96", QString()},
    {"beyond ASCII only in the overlapped tail", "Bob@vynd.test/appX\xFF", QString()},
    {"control bytes in a block",
     "\x01\x1F\x7F"
     "ABC@vynd.test/app",
     QString()},
    {"JID longer than the stack room",
     "A123456789B123456789C123456789D123456789E123456789F123456789G123456789H123456789I123456789J123456789@x",
     QString()},
};
INSTANTIATE_TEST_SUITE_P(Table, WireTextAgrees, testing::ValuesIn(kWireRows), test_rows::TNameFrom<&TWireRow::name>());

// The short-cuts for JIDs give what Qt's own trimming and search give, on any text: an end
// beyond ASCII is left to Qt, whose blanks include some there (U+0085, U+00A0, U+2003).
struct TTrimRow {
  const char* name;
  QString text;
};

void PrintTo(const TTrimRow& row, std::ostream* out)
{
  *out << row.name;
}

// The parts of a JID computed with Qt alone, as splitRosterJid documents them.
TJidParts referenceParts(const QString& jid)
{
  TJidParts parts;
  QString rest = jid.trimmed().toLower();
  if (const qsizetype slash = rest.indexOf(u'/'); slash >= 0) {
    parts.resource = rest.sliced(slash + 1).trimmed();
    parts.hasResource = true;
    rest.truncate(slash);
  }
  if (const qsizetype at = rest.indexOf(u'@'); at >= 0) {
    parts.host = rest.sliced(at + 1).trimmed();
    rest.truncate(at);
  }
  parts.local = rest.trimmed();
  return parts;
}

class JidTextAgrees : public testing::TestWithParam<TTrimRow> {};

TEST_P(JidTextAgrees, WithQt)
{
  const QString& text = GetParam().text;
  EXPECT_EQ(trimmedAsQt(text), QStringView(text).trimmed());
  for (const char16_t unit : {u'/', u'@', u'\xA0'})
    EXPECT_EQ(indexOfUnit(text, unit), text.indexOf(QChar(unit))) << int(unit);
  const TJidParts parts = splitRosterJid(text), reference = referenceParts(text);
  EXPECT_EQ(parts.local, reference.local);
  EXPECT_EQ(parts.host, reference.host);
  EXPECT_EQ(parts.resource, reference.resource);
  EXPECT_EQ(parts.hasResource, reference.hasResource);
}

const TTrimRow kTrimRows[] = {
    {"empty", QString()},
    {"blanks only", u" \t\r\n"_qs},
    {"ASCII blanks at both ends", u"\x0B\x0C bob@vynd.test/app \r\n"_qs},
    {"control characters are no blanks",
     u"\x01\x1F"
     "bob\x7F"_qs},
    {"non-breaking space at the start",
     u"\xA0"
     "bob@vynd.test"_qs},
    {"next line at the end", u"bob@vynd.test\x85"_qs},
    {"em space inside ASCII blanks", u" \u2003 bob \u2003 "_qs},
    {"non-ASCII letter at an end", u"\u0416@vynd.test/\u0416"_qs},
    {"upper case and blanks inside", u" Bob @ Vynd.Test / App "_qs},
    {"slash before the at sign", u"bob/x@vynd.test"_qs},
    {"two slashes and two at signs", u"a@b@c/d/e"_qs},
    // indexOfUnit reads four units a step below eight units, else eight a step, the last step
    // overlapping the one before: the unit in each lane of a word, in each block, in the
    // overlap, after whole words, and beside units that differ from it in one bit, high or low.
    {"at sign in the first lane", u"@bcdefgh"_qs},
    {"at sign in the second lane", u"a@cdefgh"_qs},
    {"at sign in the third lane", u"ab@defgh"_qs},
    {"at sign in the fourth lane", u"abc@efgh"_qs},
    {"slash in the second word", u"abcdef/h"_qs},
    {"slash in the tail", u"abcdefgh/j"_qs},
    {"at sign alone in the short tail", u"abcdef@"_qs},
    {"slash in the last unit of a block", u"abcdefg/"_qs},
    {"at sign in the second block", u"abcdefghijklm@op"_qs},
    {"at sign in the overlap only", u"abcdefghij@"_qs},
    {"slash in the overlapped units", u"abcdefg/ij"_qs},
    {"a JID of three blocks", u"79000000000@vynd.net/app"_qs},
    {"units one bit apart from the sought", u"聀ŀÀA/耯į¡ "_qs},
};
INSTANTIATE_TEST_SUITE_P(Table, JidTextAgrees, testing::ValuesIn(kTrimRows), test_rows::TNameFrom<&TTrimRow::name>());

// The one-pass reading of the common JID: the JIDs it takes, and for them the lowered text and
// the parts the general path gives; the ones it declines to the general path.
struct TPlainJidRow {
  const char* name;
  std::string_view bytes;
  bool taken;
};

void PrintTo(const TPlainJidRow& row, std::ostream* out)
{
  *out << row.name;
}

class PlainJid : public testing::TestWithParam<TPlainJidRow> {};

TEST_P(PlainJid, ReadsAsTheGeneralPath)
{
  const TPlainJidRow& row = GetParam();
  TJidBuffer plainBuffer;
  TJidViews plain;
  ASSERT_EQ(plainJidViews(row.bytes, plainBuffer, plain), row.taken);
  if (!row.taken)
    return;
  TJidBuffer buffer;
  QString storage, splitStorage;
  const QStringView lowered = lowerCasedView(row.bytes, buffer, storage);
  EXPECT_EQ(QStringView(plainBuffer.constData(), plainBuffer.size()), lowered);
  const TJidViews general = splitJidViews(lowered, splitStorage);
  EXPECT_EQ(plain.local, general.local);
  EXPECT_EQ(plain.host, general.host);
  EXPECT_EQ(plain.resource, general.resource);
  EXPECT_EQ(plain.hasResource, general.hasResource);
  EXPECT_EQ(plain.localIsKey, general.localIsKey);
  // The local part is the key a presence's sender is looked up by.
  const QStringView bare = plain.hasResource ? lowered.left(lowered.size() - plain.resource.size() - 1) : lowered;
  QString keyStorage;
  EXPECT_EQ(plain.local, rosterLookupKeyView(bare, keyStorage));
}

const TPlainJidRow kPlainJidRows[] = {
    {"common", "79000000000@vynd.net/app", true},
    {"upper case", "Bob.Smith@Vynd.Net/App", true},
    {"one block exactly", "bob.smith@vynd.n", true},
    {"two blocks exactly", "bob.smith@vynd.net/app1234567890", true},
    {"the longest", "a123456789b123456789c123456789d123456789e123456789f1234@vynd.net", true},
    {"no resource", "bob.smith@vynd.net", true},
    {"no at sign", "bob.smith.vynd.net/app", true},
    {"neither", "bob.smith.vynd.net", true},
    {"slash before the at sign", "bob/smith@vynd.net", true},
    {"at sign only after the slash", "bob.smith/a@vynd.net", true},
    {"two at signs", "bob@smith@vynd.net/app", true},
    {"two slashes", "bob@vynd.net/app/second", true},
    {"at sign in the overlapped tail", "abcdefghijklmnopq@r", true},
    {"slash in the last byte", "bob.smith@vynd.net/", true},
    {"at sign in the first byte", "@bob.smith.vynd.net", true},
    {"characters beside the letters", "@[`{AZaz09_-.~!#$%^&*()", true},
    {"shorter than a block", "bob@vynd.net/ap", false},
    {"longer than the masks", "a123456789b123456789c123456789d123456789e123456789f12345@vynd.net", false},
    {"a space", "bob smith@vynd.net/app", false},
    {"a blank at an end", "bob.smith@vynd.net/app\n", false},
    {"a control character", "bob.smith@vynd.net\x01app", false},
    {"a NUL byte", std::string_view("bob.smith@vynd\0net", 18), false},
    {"beyond ASCII in the first block",
     "b\xC3\xB6"
     "b.smith@vynd.net",
     false},
    {"beyond ASCII in the overlapped tail", "bob.smith@vynd.net/\xD0\x96", false},
    {"a byte order mark",
     "\xEF\xBB\xBF"
     "bob.smith@vynd.net",
     false},
};
INSTANTIATE_TEST_SUITE_P(Table,
                         PlainJid,
                         testing::ValuesIn(kPlainJidRows),
                         test_rows::TNameFrom<&TPlainJidRow::name>());

TEST(SharedTexts, EntriesOfOneHostAndGroupShareTheirTexts)
{
  TRosterList list;
  TRoster& bob = list.Add(TWireText(std::string_view("Friends")),
                          TWireText(std::string_view("Bob")),
                          u"bob@vynd.net",
                          TWireText(std::string_view("both")),
                          0);
  TRoster& eve = list.Add(TWireText(std::string_view("Friends")),
                          TWireText(std::string_view("Eve")),
                          u"eve@vynd.net",
                          TWireText(std::string_view("both")),
                          0);
  EXPECT_TRUE(bob.Group().isSharedWith(eve.Group()));
  EXPECT_TRUE(bob.Host().isSharedWith(eve.Host()));
  // Another text replaces the kept one; the entries that took the old keep theirs.
  TRoster& ann = list.Add(TWireText(std::string_view("Family")),
                          TWireText(std::string_view("Ann")),
                          u"ann@other.net",
                          TWireText(std::string_view("to")),
                          0);
  EXPECT_EQ(ann.Group(), u"Family");
  EXPECT_EQ(ann.Host(), u"other.net");
  EXPECT_EQ(bob.Group(), u"Friends");
  EXPECT_EQ(eve.Host(), u"vynd.net");
  EXPECT_EQ(ann.Subscribe(), TXMPPSubscribe::csTo);
}

} // namespace
