// The test service's side of a room (prosody on loopback with mod_vynd_service, started and
// stopped by the suite), spoken to through the program's request queue: a room's "get" in each
// mode brings the room's package, built from the fixture room's development folder, and the
// start reply the room start reads (its term's head with the server id, done and manager, the
// user record, title and description, further lines); "out" is answered "ok"; both are logged.
#include "core/Base64.h"
#include "net/User.h"
#include "tests/TestRowName.h"
#include "tests/rooms/RoomPackage.h"
#include "tests/screens/base/ProsodyScreenThread.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace Qt::StringLiterals;
using namespace room_fixtures;
using screen_test::TProsodyPeer;
using screen_test::TProsodyScreenThread;

// What the service knows of the lobby, and the first server id it gives a new room.
constexpr quint32 kManager = 7;
constexpr quint32 kFirstRoomId = 40;
// The fixture account's user id in its record (the login's last six digits).
constexpr quint32 kUserId = 234567;

struct TStartRow {
  const char* Name;
  QString Path;
  QStringList Params;
  // The request fails: the service names no such room.
  bool Fails;
  // The reply carries the lobby's package.
  bool Package;
  // The data lines; "<user>" stands for the account's user record.
  QStringList Lines;
  // The cache hash of the package the client has ("*": none); the request's hash line is the
  // content hash "*", then "#" and that hash when there is one.
  QString CacheHash = u"*"_s;
};

void PrintTo(const TStartRow& row, std::ostream* out)
{
  *out << row.Name;
}

const QString kUser = u"<user>"_s;

const TStartRow kStartRows[] = {
    {"OpenByAMember",
     u"rcus/lobby"_s,
     {u"hello"_s, u"open"_s, u"15"_s},
     false,
     true,
     {u"{rcus_lobby,[{i__,[{id,15},{done,true},{manager,7}]}]}."_s, kUser, u"Lobby|lobby#desc"_s, u"x=1"_s}},
    {"OpenInvisible",
     u"rcus/lobby"_s,
     {u"hello/ri"_s, u"open"_s, u"16"_s, u"seat"_s},
     false,
     true,
     {u"{rcus_lobby,[{i__,[{id,16},{done,true},{manager,7}]}]}."_s, kUser, u"Lobby|lobby#desc"_s, u"x=1"_s}},
    {"NewIsManagedByItsCreator",
     u"rcus/lobby"_s,
     {u"hello"_s, u"new"_s},
     false,
     true,
     {u"{rcus_lobby,[{i__,[{id,40},{done,false},{manager,234567}]}]}."_s, kUser, u"Lobby|lobby#desc"_s, u"x=1"_s}},
    {"Offline", u"rcus/lobby"_s, {u"hello"_s, u"offline"_s}, false, true, {u"offline"_s, u"Lobby"_s, u"lobby#desc"_s}},
    {"RoomWithoutPackage",
     u"ruse/club"_s,
     {u"hello"_s, u"open"_s, u"3"_s},
     false,
     false,
     {u"{ruse_club,[{i__,[{id,3},{done,true},{manager,0}]}]}."_s, kUser, u"club|"_s}},
    {"UnknownRoom", u"rcus/nowhere"_s, {u"hello"_s, u"open"_s, u"15"_s}, true, false, {}},
    // A room's refresh: a client that has the lobby's package gets the start reply alone, one
    // whose cached package is another gets the package again.
    {"InfoWithTheCachedPackage",
     u"rcus/lobby"_s,
     {u"hello"_s, u"info"_s, u"15"_s},
     false,
     false,
     {u"{rcus_lobby,[{i__,[{id,15},{done,true},{manager,7}]}]}."_s, kUser, u"Lobby|lobby#desc"_s, u"x=1"_s},
     packageCacheHash(roomPackageText(u"rcus"_s, u"lobby"_s, u"en"_s))},
    {"InfoWithAnotherPackage",
     u"rcus/lobby"_s,
     {u"hello"_s, u"info"_s, u"15"_s},
     false,
     true,
     {u"{rcus_lobby,[{i__,[{id,15},{done,true},{manager,7}]}]}."_s, kUser, u"Lobby|lobby#desc"_s, u"x=1"_s},
     packageCacheHash(u"lobby.interface.pas=0"_s)},
};

// A Lua string literal of a text of Base64 characters.
QString luaText(const QByteArray& text)
{
  return u'"' + QString::fromLatin1(text) + u'"';
}

class TRoomServiceFixture : public testing::Test {
protected:
  static void SetUpTestSuite()
  {
    const QByteArray package = roomPackageBlock(u"rcus"_s, u"lobby"_s, u"en"_s).toUtf8();
    sPeer = new TProsodyPeer(
        u"vynd_packages = { [\"rcus/lobby\"] = %1 }\n"
        "\tvynd_rooms = { [\"rcus/lobby\"] = { title = \"Lobby\", description = \"lobby#desc\", manager = %2,"
        " lines = { \"x=1\" } }, [\"ruse/club\"] = { } }\n"
        "\tvynd_first_room_id = %3"_s.arg(luaText(base64Encode(package, TBase64LineBreak::None)))
            .arg(kManager)
            .arg(kFirstRoomId));
  }
  static void TearDownTestSuite()
  {
    delete sPeer;
    sPeer = nullptr;
  }

  void SetUp() override
  {
    ASSERT_TRUE(sPeer && sPeer->ready()) << "prosody did not start";
    fThread = std::make_unique<TProsodyScreenThread>(
        fLoop, sPeer->prosody(), sPeer->caFile(), QString(), [this](const QString& text) { fPushes << text; });
    ASSERT_TRUE(fThread->SignedIn);
  }
  void TearDown() override
  {
    if (fThread) {
      EXPECT_TRUE(fThread->stop());
    }
  }

  // Sends a room request as the room screen does (a "get" with the package reader, which
  // inflates the reply) and serves the thread until its reply; nullopt when it failed.
  std::optional<QString>
  ask(const QString& path, const QString& method, const QStringList& params, const QString& hash = u"*"_s)
  {
    TVariantDynArray values;
    for (const QString& param : params)
      values.push_back(TVariant(param));
    std::optional<TRequestStatus> status;
    QString reply;
    const bool get = method == u"get"_s;
    fThread->Queue->QueueRequest(
        nullptr,
        0,
        [&](TRequestStatus rs, const QString&, const QString& text) {
          if (rs != TRequestStatus::rsWait) {
            status = rs;
            reply = text;
          }
        },
        path,
        method,
        get ? hash : QString(),
        values,
        get ? TGetInterfaceEvent([](QString&) {}) : TGetInterfaceEvent());
    fThread->Thread->thread->wake();
    if (!fThread->until([&] { return status.has_value(); }) || status != TRequestStatus::rsSuccess)
      return std::nullopt;
    return reply;
  }
  static QString requestLine(const QString& path, const QString& method, const QStringList& params)
  {
    return (QStringList{u"en"_s, u"interf"_s, path, TProsodyScreenThread::kVersionLine.toString(), method} + params)
        .join(u'|');
  }
  std::string why() const { return sPeer->prosody().requestLog().toStdString(); }

  static inline TProsodyPeer* sPeer = nullptr;
  TVirtualMainLoop fLoop;
  std::unique_ptr<TProsodyScreenThread> fThread;
  // The service's pushes, in order.
  QStringList fPushes;
};

class RoomServiceStart : public TRoomServiceFixture, public testing::WithParamInterface<TStartRow> {};

TEST_P(RoomServiceStart, GetAnswersWithThePackageAndTheStartReply)
{
  const TStartRow& row = GetParam();
  const std::optional<QString> reply = ask(row.Path, u"get"_s, row.Params, row.CacheHash);
  if (row.Fails) {
    EXPECT_FALSE(reply.has_value()) << reply.value_or(QString()).toStdString();
    return;
  }
  ASSERT_TRUE(reply.has_value()) << why();
  const QString hashLine = row.CacheHash == u"*"_s ? row.CacheHash : u"*#"_s + row.CacheHash;
  EXPECT_TRUE(sPeer->prosody().requestLog().contains(requestLine(row.Path, u"get"_s, QStringList{hashLine} + row.Params)
                                                     + u'\n'))
      << why();

  const TPackageReply scanned = scanPackageReply(*reply);
  EXPECT_EQ(scanned.NewPackage, row.Package);
  if (row.Package) {
    // The package is the development folder's texts, as the loader names them.
    EXPECT_EQ(joinPackageLines(scanned.ScriptLines), roomPackageText(u"rcus"_s, u"lobby"_s, u"en"_s).trimmed());
    QStringList names;
    for (const TPackageEntry& entry : readPackageEntries(scanned.ScriptLines).Entries)
      names << entry.Name;
    EXPECT_EQ(names,
              (QStringList{u"config.custom.pas"_s,
                           u"control.pas"_s,
                           u"done.interface.pas"_s,
                           u"get.description.str"_s,
                           u"get.title.str"_s,
                           u"get.version.str"_s,
                           u"interface.pas"_s,
                           u"synchronized.interface.pas"_s,
                           u"user.private.pas"_s,
                           u"lng"_s}));
  }
  QStringList expected = row.Lines;
  const qsizetype user = expected.indexOf(kUser);
  if (user >= 0) {
    // The user line is the signed-in account's record, which the client reads.
    ASSERT_GT(scanned.DataLines.size(), user);
    TUser record(false);
    EXPECT_TRUE(record.Unserialize(scanned.DataLines[user]));
    EXPECT_EQ(record.ID(), kUserId);
    EXPECT_EQ(record.Name(), u"Anna"_s);
    expected[user] = scanned.DataLines[user];
  }
  EXPECT_EQ(scanned.DataLines, expected);
}

INSTANTIATE_TEST_SUITE_P(Modes,
                         RoomServiceStart,
                         testing::ValuesIn(kStartRows),
                         test_rows::TNameFrom<&TStartRow::Name>());

// Leaving: the room's "out" with its server id and the base class's "user" is answered "ok"
// and logged.
using RoomServiceOut = TRoomServiceFixture;

TEST_F(RoomServiceOut, IsAnsweredAndLogged)
{
  const QString path = u"rcus/lobby"_s;
  const QStringList params{u"15"_s, u"user"_s};
  EXPECT_EQ(ask(path, u"out"_s, params), std::optional<QString>(u"ok"_s)) << why();
  EXPECT_TRUE(sPeer->prosody().requestLog().contains(requestLine(path, u"out"_s, params) + u'\n')) << why();
}

// A room's new manager: the trigger's push tells the members, and the session's later start
// and refresh replies name the new manager.
using RoomServiceManager = TRoomServiceFixture;

TEST_F(RoomServiceManager, LaterRepliesNameTheTriggersManager)
{
  ASSERT_TRUE(ask(u"rcus/lobby"_s, u"trigger:room-manager"_s, {u"15"_s, u"9"_s}).has_value()) << why();
  ASSERT_TRUE(fThread->until([&] {
    fLoop.drain();
    return !fPushes.isEmpty();
  }));
  EXPECT_EQ(fPushes, QStringList{u"mngr=15|9"_s});
  const std::optional<QString> reply = ask(u"rcus/lobby"_s, u"get"_s, {u"hello"_s, u"info"_s, u"15"_s});
  ASSERT_TRUE(reply.has_value()) << why();
  EXPECT_EQ(scanPackageReply(*reply).DataLines.value(0), u"{rcus_lobby,[{i__,[{id,15},{done,true},{manager,9}]}]}."_s);
}

} // namespace
