// The user record's binary and text forms: the golden record of a fresh user, the line forms
// the service and the rooms write, the order of the id lists, the blocked tests and reports,
// and records cut short or carrying hostile counts and lengths.
#include "net/User.h"
#include "tests/TestRowName.h"

#include "core/Codecs.h"

#include <QBuffer>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Byte offsets in the record of a fresh user (language "en", platform "win64R", no name).
constexpr qsizetype kLangAt = 44;
constexpr qsizetype kNameAt = 70;
constexpr qsizetype kBlockedAt = 75;

// A user with every field set, so that each reads back as something other than its default.
void fillUser(TUser& u)
{
  u.SetID(4242);
  u.SetVersion(0x01000907);
  u.SetRole(ROLE_MODER);
  u.SetGender(1);
  u.SetRating(u"1234567"_s); // the record carries no sign
  u.SetResources(u"3.4.5.6.7"_s);
  u.SetRank(9);
  u.SetGrowthRate(77);
  u.SetLang(u"ru"_s);
  u.SetName(u"Анна"_s);
  u.SetInvisible(true);
  u.addBlocked(5);
  u.addBlocked(7);
}

// Every field the record carries, as text, for comparing two users.
QString fields(const TUser& u)
{
  QStringList ids;
  for (const quint32 id : u.Blocked())
    ids << QString::number(id);
  ids << u"/"_s;
  for (const quint32 id : u.Blockers())
    ids << QString::number(id);
  return u"%1 %2 %3 %4 %5 %6 %7 %8 %9 "_s.arg(u.ID())
             .arg(u.Version())
             .arg(u.Extra())
             .arg(u.Role())
             .arg(u.Gender())
             .arg(u.Rating().toString())
             .arg(u.Resources().toString())
             .arg(u.Rank())
             .arg(u.growthRate())
         + u"%1 %2 %3 %4 %5"_s.arg(
             u.Lang(), u.Platform(), u.StoredName(), QString::number(u.Invisible()), ids.join(u','));
}

void putLength(QByteArray& bytes, qsizetype at, quint32 value)
{
  qToLittleEndian(value, bytes.data() + at);
}

TEST(UserRecord, AFreshUserIsTheGolden83Bytes)
{
  const TUser user(false);
  const QByteArray bytes = user.SerializeBytes();
  EXPECT_EQ(bytes.size(), 83);
  EXPECT_EQ(bytes.toHex(),
            "0000000000000000000000000000000000000000000000000000000a000000000000000000000000000000000400000001650"
            "06e000c00000001770069006e0036003400520000000000000000000000000000");
  EXPECT_EQ(
      user.Serialize(),
      u"AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAACgAAAAAAAAAAAAAAAAAAAAAEAAAAAWUAbgAMAAAAAXcAaQBuADYANABSAAAAAAAAAAAAAAAAAAA="_s);
}

TEST(UserRecord, ARecordRoundTripsToTheSameText)
{
  TUser source(false);
  fillUser(source);
  TUser copy(false);
  ASSERT_TRUE(copy.Unserialize(source.Serialize()));
  EXPECT_EQ(fields(copy), fields(source));
  EXPECT_EQ(copy.Serialize(), source.Serialize());
}

// A record longer than one line (a long name), its "%" breaks replaced by another break.
struct TBreakRow {
  const char* Name;
  QString Break;
};
void PrintTo(const TBreakRow& row, std::ostream* out)
{
  *out << row.Name;
}

class UserRecordBreaks : public ::testing::TestWithParam<TBreakRow> {};

TEST_P(UserRecordBreaks, ReadAlike)
{
  TUser source(false);
  fillUser(source);
  source.SetName(QString(150, u'x'));
  const QString text = source.Serialize();
  ASSERT_TRUE(text.contains(u'%'));
  EXPECT_EQ(text.section(u'%', 0, 0).size(), kUserRecordLineLength);
  TUser copy(false);
  ASSERT_TRUE(copy.Unserialize(QString(text).replace(u'%', GetParam().Break)));
  EXPECT_EQ(fields(copy), fields(source));
}

INSTANTIATE_TEST_SUITE_P(Table,
                         UserRecordBreaks,
                         ::testing::Values(TBreakRow{"Percent", u"%"_s},
                                           TBreakRow{"Dollar", u"$"_s},
                                           TBreakRow{"CarriageReturn", u"\r"_s},
                                           TBreakRow{"CrLf", u"\r\n"_s}),
                         test_rows::TNameFrom<&TBreakRow::Name>());

TEST(UserRecord, BlockedIdsAreWrittenLastFirstAndReadBackInOrder)
{
  TUser user(false);
  user.addBlocked(5);
  user.addBlocked(7);
  const QByteArray bytes = user.SerializeBytes();
  EXPECT_EQ(bytes.mid(kBlockedAt, 12).toHex(), "020000000700000005000000");
  TUser copy(false);
  ASSERT_TRUE(copy.UnserializeBytes(bytes));
  EXPECT_EQ(copy.Blocked(), (QList<quint32>{5, 7}));
}

struct TBlockedTextRow {
  const char* Name;
  QString Text;
  bool Blocked;
};
void PrintTo(const TBlockedTextRow& row, std::ostream* out)
{
  *out << row.Name;
}

class UserIsBlocked : public ::testing::TestWithParam<TBlockedTextRow> {};

// The user (id 3) blocked 5 and, oddly, themself.
TEST_P(UserIsBlocked, AsAListOfIds)
{
  TUser user(false);
  user.SetID(3);
  user.addBlocked(5);
  user.addBlocked(3);
  EXPECT_EQ(user.isBlocked(GetParam().Text), GetParam().Blocked);
}

INSTANTIATE_TEST_SUITE_P(Table,
                         UserIsBlocked,
                         ::testing::Values(TBlockedTextRow{"LastItem", u"3,5"_s, true},
                                           TBlockedTextRow{"FirstItem", u"5,3"_s, true},
                                           TBlockedTextRow{"MiddleItem", u"3,5,7"_s, true},
                                           TBlockedTextRow{"WholeText", u"5"_s, true},
                                           TBlockedTextRow{"AfterALongerId", u"3,55,5"_s, true},
                                           TBlockedTextRow{"InsideAnotherId", u"35"_s, false},
                                           TBlockedTextRow{"OwnIdDoesNotCount", u"3"_s, false}),
                         test_rows::TNameFrom<&TBlockedTextRow::Name>());

TEST(UserRecord, ARecordReportsEachAddedAndEachRemovedIdOnce)
{
  TUser user(false);
  for (const quint32 id : {1, 2, 3})
    user.addBlocked(id);
  QStringList reports;
  user.SetBlockedCallback([&](TUser& sender, quint32 id, bool added) {
    EXPECT_EQ(&sender, &user);
    reports << (added ? u"+"_s : u"-"_s) + QString::number(id);
  });
  TUser source(false);
  for (const quint32 id : {2, 3, 4, 5})
    source.addBlocked(id);
  ASSERT_TRUE(user.Unserialize(source.Serialize()));
  EXPECT_EQ(reports.join(u' '), u"+4 +5 -1"_s);
  EXPECT_EQ(user.Blocked(), (QList<quint32>{2, 3, 4, 5}));
  reports.clear();
  EXPECT_FALSE(user.addBlocked(4));
  EXPECT_TRUE(user.removeBlocked(2));
  EXPECT_FALSE(user.removeBlocked(2));
  EXPECT_EQ(reports.join(u' '), u"-2"_s);
  EXPECT_EQ(user.Blocked(), (QList<quint32>{3, 4, 5}));
}

// --- Records cut short or hostile ------------------------------------------------------------

// Every prefix of a full record: the fields it holds whole are read, and every later field
// keeps the value the reader had.
TEST(UserRecordHostile, EveryTruncationReadsWhatItHoldsAndKeepsTheRest)
{
  TUser source(false);
  fillUser(source);
  source.SetName(u"Ann"_s);
  const QByteArray bytes = source.SerializeBytes();
  TUser keeper(false);
  keeper.SetName(u"kept"_s);
  keeper.SetLang(u"de"_s);
  keeper.addBlocked(99);
  for (qsizetype n = 0; n <= bytes.size(); ++n) {
    TUser reader(false);
    reader.SetName(u"kept"_s);
    reader.SetLang(u"de"_s);
    reader.addBlocked(99);
    ASSERT_TRUE(reader.UnserializeBytes(bytes.left(n))) << n;
    EXPECT_EQ(reader.ID(), n >= 4 ? source.ID() : 0u) << n;
    EXPECT_EQ(reader.Lang(), n >= kLangAt + 9 ? u"ru"_s : u"de"_s) << n;
    EXPECT_EQ(reader.StoredName(), n >= bytes.size() - 17 ? u"Ann"_s : u"kept"_s) << n;
    EXPECT_EQ(reader.Blocked(), n >= bytes.size() - 4 ? source.Blocked() : keeper.Blocked()) << n;
  }
}

// The record's texts read as the stream reader reads the same string: UTF-8 after a flag of
// 0, UTF-16LE after any other flag with an odd last byte dropped.
TEST(UserRecord, TextsReadAsTheStreamReaderReadsThem)
{
  const struct {
    const char* name;
    char flag;
    QByteArray body;
  } rows[] = {
      {"utf8", 0, QByteArray("Ann\xC3\xA9")},
      {"utf16_odd_last_byte", 1, QByteArray("A\0n\0x", 5)},
      {"other_flag_is_utf16", 7, QByteArray("A\0", 2)},
  };
  for (const auto& row : rows) {
    QByteArray string(4, Qt::Uninitialized);
    qToLittleEndian(qint32(row.body.size()), string.data());
    string += row.flag + row.body;
    QBuffer stream(&string);
    ASSERT_TRUE(stream.open(QIODevice::ReadOnly));
    const QString expected = readStrFromStream(stream);
    QByteArray bytes = TUser(false).SerializeBytes();
    bytes.replace(kNameAt, 4, string);
    TUser reader(false);
    ASSERT_TRUE(reader.UnserializeBytes(bytes)) << row.name;
    EXPECT_EQ(reader.StoredName(), expected) << row.name;
    EXPECT_FALSE(expected.isEmpty()) << row.name;
  }
}

struct THostileRow {
  const char* Name;
  qsizetype At;   // where the 32-bit value goes in a fresh user's record
  quint32 Value;  // the count or length written there
  qsizetype Tail; // bytes appended after the record
  bool Accepted;
};
void PrintTo(const THostileRow& row, std::ostream* out)
{
  *out << row.Name;
}

class UserRecordHostile : public ::testing::TestWithParam<THostileRow> {};

// The reader's fields stay as they were whenever the record is refused, and beyond the
// damaged field when it is cut short.
TEST_P(UserRecordHostile, EndsWithoutAllocatingAndKeepsTheRest)
{
  const THostileRow& row = GetParam();
  QByteArray bytes = TUser(false).SerializeBytes();
  putLength(bytes, row.At, row.Value);
  bytes.append(row.Tail, 'A');
  TUser reader(false);
  reader.SetName(u"kept"_s);
  reader.SetID(7);
  reader.addBlocked(1);
  EXPECT_EQ(reader.UnserializeBytes(bytes), row.Accepted);
  EXPECT_EQ(reader.ID(), row.Accepted ? 0u : 7u);
  EXPECT_EQ(reader.StoredName(), row.At > kNameAt && row.Accepted ? QString() : u"kept"_s);
  EXPECT_EQ(reader.Blocked(), QList<quint32>{1});
}

constexpr quint32 kOverCap = quint32(kMaxUserTextBytes) + 2;

INSTANTIATE_TEST_SUITE_P(
    Table,
    UserRecordHostile,
    ::testing::Values(THostileRow{"HugeBlockedCount", kBlockedAt, 0xFFFFFFFFu, 0, true},
                      THostileRow{"BlockedCountBeyondTheBytes", kBlockedAt, 4, 8, true},
                      THostileRow{"HugeNameLength", kNameAt, 0x7FFFFFFFu, 0, false},
                      THostileRow{"NegativeNameLength", kNameAt, 0x80000000u, 0, false},
                      THostileRow{"NameLengthBeyondTheBytes", kNameAt, 1000, 0, true},
                      THostileRow{"NameAboveTheCapWithItsBytes", kNameAt, kOverCap, qsizetype(kOverCap) + 1, false},
                      THostileRow{"LanguageAboveTheCap", kLangAt, kOverCap, 0, false}),
    test_rows::TNameFrom<&THostileRow::Name>());

TEST(UserRecordHostile, AResourcesLengthBeyondTheBytesStopsTheRecordThere)
{
  QByteArray bytes = TUser(false).SerializeBytes();
  bytes[27] = char(255); // the resources' length byte
  TUser reader(false);
  reader.SetLang(u"de"_s);
  ASSERT_TRUE(reader.UnserializeBytes(bytes));
  EXPECT_EQ(reader.Lang(), u"de"_s);
}

TEST(UserRecordHostile, TextThatIsNoBase64ChangesNothing)
{
  TUser reader(false);
  reader.SetID(7);
  EXPECT_TRUE(reader.Unserialize(u"$$%%!!\r\n"_s));
  EXPECT_EQ(reader.ID(), 7u);
}

} // namespace
