// The room screen's notification intercepts on the fixture room "bet" (data/dev/rcus/bet),
// whose program files its intercepts and reports what they read: a push named after one
// reaches it through the service's pushes (an online room of server id 15) and through a
// development room's local flush, with the values after the server id; a second intercept of
// the name is never reached, an index past the values raises, a name no intercept takes is
// logged, and script-made intercepts belong to no room.
#include "core/Log.h"
#include "rooms/NotificationIntercept.h"
#include "scripter/FunctionBuilder.h"
#include "scripter/ListError.h"
#include "scripter/lib/ScriptStringList.h"
#include "tests/TestRowName.h"
#include "tests/rooms/RoomInterfFixture.h"

#include <QFile>
#include <QTemporaryDir>

namespace room_test {
namespace {

using C = TControlRequestMode;

// What the bet room's intercepts told: the text and the room each named.
struct THeard {
  QString Text;
  TObject* Room;
};
std::vector<THeard>& heard()
{
  static std::vector<THeard> lines;
  return lines;
}
void recordHeard(const QString& aText, TObject* aRoom)
{
  heard().push_back({aText, aRoom});
}
QStringList heardTexts()
{
  QStringList texts;
  for (const THeard& line : heard())
    texts << line.Text;
  return texts;
}

// The bet room's program as its package cache holds it: "bet.interface.pas=<lines>", then the
// lines of the fixture's interface text.
QString cachedBet()
{
  QFile source(QStringLiteral(VYND_TEST_DATA "/dev/rcus/bet/source/interface.pas"));
  if (!source.open(QIODevice::ReadOnly))
    return QString();
  const QStringList lines = QString::fromUtf8(source.readAll()).trimmed().split(u'\n');
  return u"bet.interface.pas="_s + QString::number(lines.size()) + u"\r\n"_s + lines.join(u"\r\n"_s);
}

class RoomInterceptTest : public RoomInterfFixture {
protected:
  void SetUp() override
  {
    RoomInterfFixture::SetUp();
    static const bool registered = [] {
      RegisterFunction<&recordHeard>(*GetScriptGlobal(), u"TestInterceptHeard(Text: string; Room: TObject);"_s);
      return true;
    }();
    (void)registered;
    heard().clear();
    setLogFolder(fLog.path());
  }
  void TearDown() override
  {
    RoomInterfFixture::TearDown();
    setLogFolder(QString());
  }

  // The online bet room of server id 15 from the package cache, its start reply applied.
  TCustomRoomInterf* onlineBet()
  {
    writeRoomCache(u"rcus_bet"_s, cachedBet());
    wire();
    TCustomRoomInterf* room = open(u"bet"_s, C::crmInternet, 15);
    wire().sendNext();
    drain();
    room->RequestCompleted(
        TRequestStatus::rsSuccess, u"rcus/bet/get"_s, roomHead(u"rcus_bet"_s, 15, false) + u"\r\rT|D"_s);
    drain();
    return room;
  }
  // The managing development instance of the bet room, which serves it here.
  TCustomRoomInterf* developmentBet()
  {
    TCustomRoomInterf* room = open(u"@bet"_s, C::crmInternet, 0);
    drain();
    return room;
  }

  // The log lines that hold aText.
  QStringList logLines(const QString& aText) const
  {
    QFile file(fLog.filePath(u"vynd.log"_s));
    if (!file.open(QIODevice::ReadOnly))
      return {};
    return QString::fromUtf8(file.readAll()).split(u"\r\n"_s).filter(aText);
  }

private:
  QTemporaryDir fLog;
};

// How a push line reaches the room: the service's push entry, or the local flush of the
// control that serves the room.
enum class TRoute : quint8 { ServerPush, LocalFlush };

struct TInterceptRow {
  const char* Name;
  TRoute Route;
};

class RoomInterceptRoutes : public RoomInterceptTest, public ::testing::WithParamInterface<TInterceptRow> {
protected:
  TCustomRoomInterf* openBet() { return GetParam().Route == TRoute::ServerPush ? onlineBet() : developmentBet(); }
  // The push aName with aValues after the room's server id.
  void push(TCustomRoomInterf& aRoom, const QString& aName, const QString& aValues)
  {
    const QString id = QString::number(aRoom.ServerID());
    if (GetParam().Route == TRoute::ServerPush) {
      Main->ProcessServerPush(aName + u'=' + id + u'|' + aValues);
      return;
    }
    TCustomRoomCtrl& control = *aRoom.Control();
    control.sendNotification(id, aName, aValues);
    control.armNotificationTimer(QString());
    loop().advance(100);
    drain();
  }
};

TEST_P(RoomInterceptRoutes, PushReachesTheFirstInterceptOfItsName)
{
  TCustomRoomInterf* room = openBet();
  ASSERT_NE(room, nullptr);
  ASSERT_NE(room->ServerID(), 0u);
  // The program ran: its idle intercept had no values yet.
  ASSERT_EQ(heardTexts(), QStringList{u"before 0"_s});
  ASSERT_NE(room->notificationList(), nullptr);
  EXPECT_EQ(room->notificationList()->Text(), u"idle\r\nbet\r\nbet\r\n"_s);

  push(*room, u"bet"_s, u"a|b"_s);
  EXPECT_EQ(heardTexts(), (QStringList{u"before 0"_s, u"first 2 b"_s}));
  EXPECT_EQ(heard().back().Room, room);
  EXPECT_EQ(logLines(u"List index out of bounds (5)"_s).size(), 1);

  // A name in another case reaches the same intercept, with the new values only.
  push(*room, u"BET"_s, u"c|d|e"_s);
  EXPECT_EQ(heardTexts().last(), u"first 3 d"_s);

  push(*room, u"nobody"_s, u"x"_s);
  EXPECT_EQ(logLines(u"Unknown command: nobody for server #"_s + QString::number(room->ServerID())).size(), 1);
  EXPECT_EQ(heard().size(), 3u);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Rows, RoomInterceptRoutes, ::testing::Values(
  TInterceptRow{"OnlineThroughServerPush", TRoute::ServerPush},
  TInterceptRow{"DevelopmentThroughLocalFlush", TRoute::LocalFlush}
), test_rows::TNameFrom<&TInterceptRow::Name>());
// clang-format on

TEST_F(RoomInterceptTest, InterceptValuesAndIndexOutsideThem)
{
  TNotificationIntercept intercept(nullptr);
  EXPECT_EQ(intercept.countParams(), 0);
  EXPECT_THROW(intercept.params(0), EListError);
  intercept.setParams({u"a"_s, u"b"_s});
  EXPECT_EQ(intercept.params(1), u"b"_s);
  try {
    intercept.params(5);
    ADD_FAILURE() << "params(5) did not raise";
  } catch (const EListError& e) {
    EXPECT_EQ(e.message(), u"List index out of bounds (5)"_s);
  }
  EXPECT_THROW(intercept.params(-1), EListError);
}

// A room whose intercepts were freed by its end takes no push and files no intercept.
TEST_F(RoomInterceptTest, FinishedRoomFreesItsInterceptsAndTakesNoPush)
{
  TCustomRoomInterf* room = developmentBet();
  ASSERT_NE(room->notificationList(), nullptr);
  const TLiveRef<TObject> first(room->notificationList()->GetObject(1));
  ASSERT_NE(first.get(), nullptr);
  room->finishRoom();
  EXPECT_EQ(first.get(), nullptr);
  EXPECT_FALSE(room->RunNotificationIntercept(u"bet"_s, {u"a"_s}));
  EXPECT_EQ(room->notificationIntercept(u"bet"_s), nullptr);
}

} // namespace
} // namespace room_test
