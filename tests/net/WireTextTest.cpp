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
    // ASCII converts unit for unit, a NUL byte too.
    {"NUL byte inside", std::string_view("bo\0th", 5), QString::fromUtf16(u"bo\0th", 5)},
    {"JID longer than the stack room",
     "A123456789B123456789C123456789D123456789E123456789F123456789G123456789H123456789I123456789J123456789@x",
     QString()},
};
INSTANTIATE_TEST_SUITE_P(Table, WireTextAgrees, testing::ValuesIn(kWireRows), test_rows::TNameFrom<&TWireRow::name>());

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
