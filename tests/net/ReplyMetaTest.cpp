// The meta lines of replies: each row reads a reply text and checks the text left and the one
// value the row is about; the local user's record and the presence sent again have their own
// table.
#include "net/ReplyMeta.h"
#include "appcore/CoreGlobals.h"
#include "appcore/CoreObjects.h"
#include "config/ConfigManager.h"
#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "tests/TestRowName.h"

#include <gtest/gtest.h>

namespace {

// Runs StripReplyMeta on small reply texts and looks at what it leaves behind. The results land in
// three places: the text that remains, the global values of the program, and two fakes standing
// for the host and the local user. The fixture resets the globals before each row and points Me
// and Conf at its own members, so rows do not affect one another. One table reads a single value
// per row through a probe function, the other counts how often the presence is sent again.
class TFakeHost : public IReplyMetaHost {
public:
  void SaveLoginToken(const QString& token) override { tokens += token; }
  bool clientOnline() const override { return online; }
  bool ownPresenceOffline() const override { return presenceOffline; }
  void ResendPresence() override { ++resent; }
  QStringList tokens;
  bool online = true;
  bool presenceOffline = false;
  int resent = 0;
};

// The local user: its record's text is its name.
class TFakeMe : public TCoreLocalUser {
public:
  void SetID(quint32) override {}
  quint32 ID() const override { return 0; }
  void SetVersion(quint32) override {}
  quint32 Version() const override { return 0; }
  void SetLang(const QString&) override {}
  QString Name() const override { return fName; }
  void SetGender(quint8 value) override { gender = value; }
  quint8 Gender() const override { return quint8(gender); }
  void SetRole(quint8) override {}
  quint8 Role() const override { return 0; }
  // Takes the whole record as the name and succeeds for every text, so a row can choose between a
  // changed and an unchanged user by the text alone.
  bool Unserialize(const QString& value) override
  {
    fName = value;
    return true;
  }
  QString fName = QStringLiteral("me");
  // Wider than the quint8 it receives, so that -1 can mean SetGender was never called.
  int gender = -1;
};

class MetaFixture : public testing::Test {
public:
  void SetUp() override
  {
    // These objects are global and would otherwise carry the values of the row before.
    Updater = TUpdater();
    MainScreenValues = TMainScreenValues();
    ShareFriendLogins.clear();
    Me = &fMe;
    // The reply code switches the visibility of this setting, so it has to exist before a reply is
    // read; the betAllowed probe looks it up again.
    fConf.get(u"games")->addLocalParam(u"bet_allowed"_qs, TConfigParamType::cpBool, false, true);
    Conf = &fConf;
  }
  // Me and Conf point at members of the fixture, which is destroyed right after this.
  void TearDown() override
  {
    Me = nullptr;
    Conf = nullptr;
  }
  // Works on a copy, because StripReplyMeta edits the text in place, and returns what is left of
  // it. With saveToken false a login token in the text must not reach the host.
  QString read(const QString& text, bool saveToken = true)
  {
    QString rest = text;
    StripReplyMeta(rest, saveToken, &fHost);
    return rest;
  }

  TFakeHost fHost;
  TFakeMe fMe;
  TConfigManager fConf{QStringLiteral("app")};
};

// --- One value per row ---------------------------------------------------------------------

QString yesNo(bool value)
{
  return value ? u"yes"_qs : u"no"_qs;
}

// One reply and one expectation. The probe turns the value of interest into text, which lets a
// single table cover flags, numbers, lists and settings.
struct TMetaRow {
  const char* name;
  QString text;
  bool saveToken;
  QString rest;
  // The value the row is about, as text; run after the reply was read.
  QString (*probe)(MetaFixture&);
  QString value;
};

void PrintTo(const TMetaRow& row, std::ostream* out)
{
  *out << row.name;
}

QString noSilent(MetaFixture&)
{
  return yesNo(Updater.NoSilent);
}
QString updateExists(MetaFixture&)
{
  return yesNo(Updater.Exists);
}
QString frozen(MetaFixture&)
{
  return yesNo(MainScreenValues.frozen);
}
// The address is joined to the size to show that a bad size line does not keep the next key from
// being applied; the fee and gender probes do the same.
QString sizeAndAddress(MetaFixture&)
{
  return QString::number(Updater.size) + u' ' + MainScreenValues.clientAddress;
}
QString feeAndAddress(MetaFixture&)
{
  return QString::number(MainScreenValues.gameFee) + u' ' + MainScreenValues.clientAddress;
}
QString genderAndAddress(MetaFixture& f)
{
  // Reads the raw field, since Gender() would turn the untouched -1 into 255.
  return QString::number(f.fMe.gender) + u' ' + MainScreenValues.clientAddress;
}
QString unreadAndTs(MetaFixture&)
{
  return QString::number(MainScreenValues.unreadNotifications) + u' ' + QString::number(MainScreenValues.tsValue);
}
QString specialLogins(MetaFixture&)
{
  return ShareFriendLogins.join(u'|');
}
QString betAllowed(MetaFixture& f)
{
  // Two effects of one key: the flag on the main screen and the visibility of the setting.
  return yesNo(MainScreenValues.betAllowed) + u' ' + yesNo(f.fConf.get(u"games")->find(u"bet_allowed")->Visible());
}
QString savedTokens(MetaFixture& f)
{
  // An empty result means that no token was saved.
  return f.fHost.tokens.join(u'|');
}
QString pendingRooms(MetaFixture&)
{
  return MainScreenValues.pendingRooms;
}

// A known key's line is removed even when its value is bad or ignored; a line without an equals
// sign is ordinary text and stays. CR, LF and CRLF all end a line, and what remains is joined by
// CRLF with empty lines kept. Keys match in any case but the value yes does not, though blanks
// around it are dropped. A gender keeps its low byte: 258 is 256 + 2, so 2 is stored. The bad
// numbers here, such as 1e3 for the fee, leave the starting value.
const TMetaRow kMetaRows[] = {
    {"CapitalKeyMatchesButYesInCapitalsIsNotYes", u"$NS$=YES"_qs, true, u""_qs, noSilent, u"no"_qs},
    {"NoSilentYes", u"$ns$= yes "_qs, true, u""_qs, noSilent, u"yes"_qs},
    {"SizeZeroLeavesNoUpdate", u"$ve$=2.0\r\n$uu$=https://u\r\n$us$=0"_qs, true, u""_qs, updateExists, u"no"_qs},
    {"VersionUrlAndSizeMakeAnUpdate",
     u"$ve$=2.0\r\n$uu$=https://u\r\n$us$=9"_qs,
     true,
     u""_qs,
     updateExists,
     u"yes"_qs},
    {"TokenFromACachedPackageIsNotSaved", u"$sc$=1.ab"_qs, false, u""_qs, savedTokens, u""_qs},
    {"TokenOfAReplyIsSaved", u"$sc$=1.ab\r\nrest"_qs, true, u"rest"_qs, savedTokens, u"1.ab"_qs},
    {"OtherLinesKeepTheirOrderJoinedByCrLf",
     u"a\n$ug$=room_x#1\rb=1\r\n\r\nc"_qs,
     true,
     u"a\r\nb=1\r\n\r\nc"_qs,
     pendingRooms,
     u"room_x#1"_qs},
    {"OnlyTheFirstFrozenLineCounts", u"$fr$=1\r\n$fr$=0"_qs, true, u""_qs, frozen, u"yes"_qs},
    {"OnlyTheFirstFrozenLineCountsEvenWhenItClears", u"$fr$=0\r\n$fr$=1"_qs, true, u""_qs, frozen, u"no"_qs},
    {"ABadSizeLeavesItAndTheOtherKeysApply",
     u"$us$=x1\r\n$ip$=10.0.0.1"_qs,
     true,
     u""_qs,
     sizeAndAddress,
     u"0 10.0.0.1"_qs},
    {"ABadGenderLeavesItAndTheOtherKeysApply",
     u"$sx$=girl\r\n$ip$=10.0.0.1"_qs,
     true,
     u""_qs,
     genderAndAddress,
     u"-1 10.0.0.1"_qs},
    {"AGenderKeepsItsLowByte", u"$sx$=258"_qs, true, u""_qs, genderAndAddress, u"2 "_qs},
    {"ABadFeeLeavesItAndTheOtherKeysApply",
     u"$ip$=10.0.0.1\r\n$fg$=1e3"_qs,
     true,
     u""_qs,
     feeAndAddress,
     u"0 10.0.0.1"_qs},
    {"BadCountsAreZero", u"$cn$=many\r\n$ts$=x"_qs, true, u""_qs, unreadAndTs, u"0 0"_qs},
    {"CountsAreDecimal", u"$cn$=3\r\n$ts$=70000"_qs, true, u""_qs, unreadAndTs, u"3 70000"_qs},
    {"SpecialLoginsAreSplitAtCommas", u"$au$=111,222"_qs, true, u""_qs, specialLogins, u"111|222"_qs},
    {"BetsAllowedShowsTheSetting", u"$ba$=1"_qs, true, u""_qs, betAllowed, u"yes yes"_qs},
    {"BetsNotAllowedHidesTheSetting", u"$ba$=0"_qs, true, u""_qs, betAllowed, u"no no"_qs},
    {"IgnoredKeysAreRemoved", u"$cg$=1\r\n$wl$=1\r\n$st$=1\r\n$aa$=1\r\nkept"_qs, true, u"kept"_qs, frozen, u"no"_qs},
    {"ALineWithoutEqualsIsKept", u"$fr$\r\nx"_qs, true, u"$fr$\r\nx"_qs, frozen, u"no"_qs},
};

// MetaFixture already is a Test, so only the parameter interface is added.
class ReplyMeta : public MetaFixture, public testing::WithParamInterface<TMetaRow> {};

TEST_P(ReplyMeta, LeavesTheRestAndSetsTheValue)
{
  const TMetaRow& row = GetParam();
  // Must come before the probe, which reads the globals and fakes that this call fills.
  EXPECT_EQ(read(row.text, row.saveToken), row.rest);
  EXPECT_EQ(row.probe(*this), row.value);
}

INSTANTIATE_TEST_SUITE_P(Table, ReplyMeta, testing::ValuesIn(kMetaRows), test_rows::TNameFrom<&TMetaRow::name>());

// --- The local user's record ---------------------------------------------------------------

struct TUserRow {
  const char* name;
  QString record; // the fake's record is its name; "me" keeps it
  bool online;
  bool presenceOffline;
  int resent;
};

void PrintTo(const TUserRow& row, std::ostream* out)
{
  *out << row.name;
}

// Sending again needs the client online and one of two reasons: a changed name or an own presence
// that is offline. The last row has both reasons and still expects 0, because the client is not
// online.
const TUserRow kUserRows[] = {
    {"ANewNameSendsThePresenceAgain", u"other"_qs, true, false, 1},
    {"AnOfflineOwnPresenceIsSentAgain", u"me"_qs, true, true, 1},
    {"TheSameNameOnlineSendsNothing", u"me"_qs, true, false, 0},
    {"NothingIsSentWhileTheClientIsNotOnline", u"other"_qs, false, true, 0},
};

class UserRecord : public MetaFixture, public testing::WithParamInterface<TUserRow> {};

TEST_P(UserRecord, SendsThePresenceAgainWhenListed)
{
  const TUserRow& row = GetParam();
  // Set before the read, since the host is asked for both states while the reply is handled.
  fHost.online = row.online;
  fHost.presenceOffline = row.presenceOffline;
  EXPECT_EQ(read(u"$ud$="_qs + row.record), u"");
  // The record is applied in every row, also in the one where the client is not online and nothing
  // is sent.
  EXPECT_EQ(fMe.Name(), row.record);
  EXPECT_EQ(fHost.resent, row.resent);
}

INSTANTIATE_TEST_SUITE_P(Table, UserRecord, testing::ValuesIn(kUserRows), test_rows::TNameFrom<&TUserRow::name>());

} // namespace
