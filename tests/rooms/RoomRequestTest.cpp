// The replies of a served room to "get", "out", "info", unknown names and script intercepts,
// word for word, with what each request leaves behind (members, manager, visibility, queued
// notifications, the apply state).
#include "core/Object.h"
#include "tests/TestRowName.h"
#include "tests/rooms/RoomRequestFixture.h"

#include <QtEndian>

namespace room_test {
namespace {

using TArrange = void (*)(TRequestFixture&);
using TParams = TVariantDynArray (*)();
using TCheck = void (*)(TRequestFixture&);

// The table stores plain function pointers, so the lambdas in the rows have to be captureless.
// Reply calls arrange, then takes the texts behind the placeholders, sends the request, compares
// the reply and the notifications, and calls check last.
struct TReplyRow {
  const char* name;
  // Passed on to serve() as the room, except for "online", which Reply turns into "rcus_room"
  // served in crmInternet mode.
  QString screen;
  TArrange arrange;
  QString request;
  // A function instead of a ready list, so that the records are built when the test sends its
  // request and not when the table is filled.
  TParams params;
  // The key the request comes in under. It is separate from the record in params, so a row can
  // make the two disagree, as with record 11 sent by user "10".
  QString user;
  // With "<common>" for the public sections before the request, "<recN>" for member N's
  // record and "<pubN>" for N's public term before the request.
  QString expected;
  // Pending notifications afterwards, expanded the same way.
  QString notifications;
  TCheck check;
};

// googletest finds this by argument-dependent lookup and prints the row's name in failures instead
// of a dump of the struct's bytes.
void PrintTo(const TReplyRow& row, std::ostream* out)
{
  *out << row.name;
}

// A record whose name claims more bytes than any record may hold: it does not read.
QString unreadableRecord()
{
  // Works by finding the user's name in the serialized bytes and overwriting the length in front
  // of it, so it depends on user 10 being named "user10" and on strings being stored as UTF-16
  // after a five-byte head.
  QByteArray bytes = TRequestFixture::user(10)->SerializeBytes();
  const QString name = u"user10"_s;
  // The size is in bytes at two per UTF-16 unit: the six characters of "user10" make a 12-byte
  // pattern.
  const QByteArray utf16(reinterpret_cast<const char*>(name.utf16()), name.size() * 2);
  // If the text starts at byte 20, for example, the four-byte length begins at 15 and the encoding
  // byte is at 19.
  const qsizetype at = bytes.indexOf(utf16) - 5; // the length, then the encoding byte
  // The value is still positive as a signed 32-bit number, 15 below the largest, so it reads as a
  // huge length and not as a negative one.
  qToLittleEndian<qint32>(0x7ffffff0, bytes.data() + at);
  return QString::fromLatin1(bytes.toBase64());
}

QString capsRecord(quint16 aCaps)
{
  // The caps are set before serializing, so the requester's caps reach the room through the record
  // it sends.
  auto u = TRequestFixture::user(10);
  u->Resources().Set(TResources::TCounter::MonthlyCaps, aCaps);
  return u->Serialize();
}

TVariantDynArray texts(const QStringList& aTexts)
{
  TVariantDynArray params;
  for (const QString& text : aTexts)
    params.append(TVariant(text));
  return params;
}

// Forwards to the fixture's static function, which lets the captureless lambdas of the table and
// expand() share one spelling of a record.
QString record(quint32 aId)
{
  return TRequestFixture::record(aId);
}

// Reply calls arrange and check without testing for null, so a row with nothing to do still has to
// name a function.
void nothing(TRequestFixture&) {}
void noCheck(TRequestFixture&) {}
// Members 30 and 40 are done and have public sections; 50 is not done.
void othersThere(TRequestFixture& f)
{
  f.join(30, true);
  f.join(40, true);
  f.join(50, true);
  // Member 50 has joined but must show up in neither the member lines nor the notifications; the
  // rows with these members expect 30 and 40 alone.
  f.fHost->NotDone.insert(50);
}
void requesterAndOthersThere(TRequestFixture& f)
{
  // Member 10 needs its public section before the request, since the user room's row expects
  // <pub10> in both the reply and the notification.
  f.join(10, true);
  othersThere(f);
}
void memberTen(TRequestFixture& f)
{
  f.join(10);
}
void managedBySeven(TRequestFixture& f)
{
  // The manager is set under apply mode 2, and the mode goes back to 0 so that the request starts
  // from the idle state. Seven is not joined here; the room just carries its number.
  f.fRoom->setApplyMode(2);
  f.fControl->setManager(7);
  f.fRoom->setApplyMode(0);
}
void interceptGet(TRequestFixture& f)
{
  // Registered with blanks around it and in capitals; UpperCaseGetReachesAGetIntercept expects the
  // request "GET" to find it all the same.
  f.fControl->requestIntercept(u" GET "_s)->onRequest.Bind(f.proc(u"Extra"_s));
}
void titledInfo(TRequestFixture& f)
{
  // The bar is also what separates the fields of the info reply, so it has to come out as a blank:
  // "A|title", "desc" and 7 give "A title|desc|7".
  f.fHost->TitleText = u"A|title"_s;
  f.fHost->DescriptionText = [] { return u"desc"_s; };
  f.fHost->Config = 7;
}
void titledInfoIntercepted(TRequestFixture& f)
{
  titledInfo(f);
  f.fControl->requestIntercept(u"info"_s)->onRequest.Bind(f.proc(u"Extra"_s));
}
void raisingIntercept(TRequestFixture& f)
{
  memberTen(f);
  f.fControl->requestIntercept(u"roll"_s)->onRequest.Bind(f.proc(u"Boom"_s));
}
void vetoingMemberTen(TRequestFixture& f)
{
  // The requester is a member first, so the expected "err:boom" can't be mistaken for the refusal
  // of an unknown user.
  memberTen(f);
  f.fControl->onUserDisconnect.Bind(f.proc(u"Veto"_s));
}

void notJoined(TRequestFixture& f)
{
  EXPECT_EQ(f.fControl->findUserByName(u"10"_s), nullptr);
}
void managedByTen(TRequestFixture& f)
{
  EXPECT_EQ(f.fRoom->Manager(), 10u);
}
void stillManagedBySeven(TRequestFixture& f)
{
  EXPECT_EQ(f.fRoom->Manager(), 7u);
}
void unmanaged(TRequestFixture& f)
{
  // Both halves matter: a manager of 0 would also be seen if the join had failed, so the member
  // must be there as well.
  EXPECT_EQ(f.fRoom->Manager(), 0u);
  EXPECT_NE(f.fControl->findUserByName(u"10"_s), nullptr);
}
void visible(TRequestFixture& f)
{
  // Follows the found user without a null check, so it fits only rows whose request makes 10 a
  // member.
  EXPECT_FALSE(f.fControl->findUserByName(u"10"_s)->Invisible());
}
void invisible(TRequestFixture& f)
{
  EXPECT_TRUE(f.fControl->findUserByName(u"10"_s)->Invisible());
}
void tenGone(TRequestFixture& f)
{
  EXPECT_EQ(f.fControl->findUserByName(u"10"_s), nullptr);
}
void tenKept(TRequestFixture& f)
{
  EXPECT_NE(f.fControl->findUserByName(u"10"_s), nullptr);
}
void batchClosed(TRequestFixture& f)
{
  // A script error must not leave the room in the middle of applying: the mode is back at 0 and no
  // sender remains set.
  EXPECT_EQ(f.fRoom->ApplyMode(), 0);
  EXPECT_EQ(f.fRoom->Sender(), nullptr);
}

// The start reply of member 10 in a room with nobody else, without a public section.
const QString kStartReply = u"<common>\r<rec10>\rTitle|Description\rp={r__10,[{hand,\"\"}]}"_s;

const std::vector<TReplyRow>& replyRows()
{
  // Filled on the first call and kept for the whole run. The rows copy kStartReply, which
  // therefore has to be defined above this function.
  static const std::vector<TReplyRow> rows = {
      {"GetWithTheRecordAlone",
       u"rcus_room"_s,
       nothing,
       u"get"_s,
       [] { return texts({record(10)}); },
       u"10"_s,
       u"err:invalid_request"_s,
       QString(),
       notJoined},
      {"GetWithAnEmptyRecord",
       u"rcus_room"_s,
       nothing,
       u"get"_s,
       [] {
         // A record of blanks counts as a missing one, hence invalid_request; a record that is
         // there but can't be used gives invalid_user in the next two rows.
         return texts({u"  "_s, u"open"_s});
       },
       u"10"_s,
       u"err:invalid_request"_s,
       QString(),
       notJoined},
      {"GetWithARecordThatDoesNotRead",
       u"rcus_room"_s,
       nothing,
       u"get"_s,
       [] {
         return texts({unreadableRecord(), u"open"_s});
       },
       u"10"_s,
       u"err:invalid_user"_s,
       QString(),
       notJoined},
      {"GetWithTheRecordOfAnotherId",
       u"rcus_room"_s,
       nothing,
       u"get"_s,
       [] {
         return texts({record(11), u"open"_s});
       },
       u"10"_s,
       u"err:invalid_user"_s,
       QString(),
       notJoined},
      {"GetNewWithoutManagerManages",
       u"rcus_room"_s,
       nothing,
       u"get"_s,
       [] {
         // With "new" and no manager yet, the requester takes the room over; the rows after it
         // change one condition at a time, a manager already set or another word than "new".
         return texts({record(10), u"new"_s});
       },
       u"10"_s,
       kStartReply,
       QString(),
       managedByTen},
      {"GetNewWithAManagerLeavesIt",
       u"rcus_room"_s,
       managedBySeven,
       u"get"_s,
       [] {
         return texts({record(10), u"new"_s});
       },
       u"10"_s,
       kStartReply,
       QString(),
       stillManagedBySeven},
      {"GetOpenNeverManages",
       u"rcus_room"_s,
       nothing,
       u"get"_s,
       [] {
         return texts({record(10), u"open"_s});
       },
       u"10"_s,
       kStartReply,
       QString(),
       unmanaged},
      {"GetUpdNeverManages",
       u"rcus_room"_s,
       nothing,
       u"get"_s,
       [] {
         return texts({record(10), u"upd"_s});
       },
       u"10"_s,
       kStartReply,
       QString(),
       unmanaged},
      {"GetOpenHiddenWithoutCapsStaysVisible",
       u"rcus_room"_s,
       nothing,
       u"get"_s,
       [] {
         // The reply is left empty here and in the next row, which skips its comparison; what
         // counts is the visibility. Caps of 0 keep the member visible although the path ends in
         // "/ri", while caps of 3 hide it.
         return texts({capsRecord(0), u"open"_s, u"/x/ri"_s});
       },
       u"10"_s,
       QString(),
       QString(),
       visible},
      {"GetOpenHiddenWithCapsIsInvisible",
       u"rcus_room"_s,
       nothing,
       u"get"_s,
       [] {
         return texts({capsRecord(3), u"open"_s, u"/ri"_s});
       },
       u"10"_s,
       QString(),
       QString(),
       invisible},
      {"GetOfTheOwnUserIsIgnored",
       u"rcus_room"_s,
       nothing,
       u"get"_s,
       [] {
         return texts({record(2), u"open"_s});
       },
       u"2"_s,
       u"%ignore%"_s,
       QString(),
       noCheck},
      {"GetWhereNotServedIsIgnored",
       u"online"_s,
       nothing,
       u"get"_s,
       [] {
         return texts({record(10), u"open"_s});
       },
       u"10"_s,
       u"%ignore%"_s,
       QString(),
       notJoined},
      // No member lines in a custom room's reply: the requester is told of the done others by
      // notifications, after the others are told of it.
      {"GetOpenInACustomRoomTellsOfTheOthersByNotifications",
       u"rcus_room"_s,
       othersThere,
       u"get"_s,
       [] {
         // The first notification has an empty public term because 10 joins without a public
         // section; those about 30 and 40 carry theirs.
         return texts({record(10), u"open"_s});
       },
       u"10"_s,
       kStartReply,
       u"\rruc=77|<rec10>||\rruc=77|<rec30>||<pub30>\rruc=77|<rec40>||<pub40>"_s,
       noCheck},
      {"GetOpenInAUserRoomListsTheDoneOthers",
       u"ruse_room"_s,
       requesterAndOthersThere,
       u"get"_s,
       [] {
         // The reply itself lists 30 and 40 here, so the one notification left is the one about
         // 10.
         return texts({record(10), u"open"_s});
       },
       u"10"_s,
       u"<common>\r<rec10>\rTitle|Description\ru=<pub10>\rp={r__10,[{hand,\"\"}]}\r30#<rec30>#<pub30>\r40#<rec40>#<pub40>"_s,
       u"\rruc=77|<rec10>||<pub10>"_s,
       noCheck},
      {"OutFromANonMember",
       u"rcus_room"_s,
       nothing,
       u"out"_s,
       [] { return TVariantDynArray(); },
       u"42"_s,
       u"err:user_not_found#42"_s,
       QString(),
       noCheck},
      {"OutFromAMemberLeaves",
       u"rcus_room"_s,
       memberTen,
       u"out"_s,
       [] { return TVariantDynArray(); },
       u"10"_s,
       u"ok"_s,
       QString(),
       tenGone},
      {"OutVetoedByTheScriptKeepsTheMember",
       u"rcus_room"_s,
       vetoingMemberTen,
       u"out"_s,
       [] { return TVariantDynArray(); },
       u"10"_s,
       u"ok"_s,
       QString(),
       tenKept},
      {"UpperCaseGetIsNotBuiltIn",
       u"rcus_room"_s,
       nothing,
       u"GET"_s,
       [] {
         return texts({record(10), u"open"_s});
       },
       u"10"_s,
       u"err:invalid_request"_s,
       QString(),
       notJoined},
      {"UpperCaseGetReachesAGetIntercept",
       u"rcus_room"_s,
       interceptGet,
       u"GET"_s,
       [] {
         return texts({record(10), u"open"_s});
       },
       u"10"_s,
       u"extra"_s,
       QString(),
       notJoined},
      {"InfoBlanksTheBars",
       u"rcus_room"_s,
       titledInfo,
       u"info"_s,
       [] { return TVariantDynArray(); },
       u"10"_s,
       u"A title|desc|7"_s,
       QString(),
       noCheck},
      {"InfoInterceptAppendsItsTrimmedResponse",
       u"rcus_room"_s,
       titledInfoIntercepted,
       u"info"_s,
       [] { return TVariantDynArray(); },
       u"10"_s,
       u"A title|desc|7\rextra"_s,
       QString(),
       noCheck},
      {"InterceptThatRaises",
       u"rcus_room"_s,
       raisingIntercept,
       u"roll"_s,
       [] { return texts({u"1"_s}); },
       u"10"_s,
       u"err:boom"_s,
       QString(),
       batchClosed},
  };
  return rows;
}

class RequestReplies : public TRequestFixture, public testing::WithParamInterface<TReplyRow> {
protected:
  QString expand(QString aText) const
  {
    // An id without a public section has no entry in fPublic, so its <pubN> becomes an empty text.
    // Placeholders of ids outside this loop would stay in the text literally.
    aText.replace(u"<common>"_s, fCommon);
    for (quint32 id : {10u, 30u, 40u}) {
      aText.replace(u"<rec"_s + QString::number(id) + u'>', record(id));
      aText.replace(u"<pub"_s + QString::number(id) + u'>', fPublic.value(id));
    }
    return aText;
  }
  QString fCommon;
  QMap<quint32, QString> fPublic;
};

TEST_P(RequestReplies, Reply)
{
  const TReplyRow& row = GetParam();
  if (row.screen == u"online")
    serve(u"rcus_room"_s, TControlRequestMode::crmInternet);
  else
    serve(row.screen);
  // Arranging needs the room and control that serve() sets up, and must come before the captures
  // below, which record the state the request will find.
  row.arrange(*this);
  fCommon = common();
  for (quint32 id : {10u, 30u, 40u})
    if (TConfigSection* section = fRoom->findSection(QString(u"u__" + QString::number(id))))
      fPublic[id] = section->SerializeErlang(false, false, false);
  // Taken after all set-up, so that a difference later can come only from the request and the
  // building of its parameters.
  const qsizetype live = TObject::liveObjectCount();
  const QString reply = request(row.request, row.params(), row.user);
  if (qEnvironmentVariableIsSet("DUMP_REPLY"))
    qDebug().noquote() << QString(reply).replace(u'\r', u"\\r"_s) << "||" << fControl->PendingNotifications();
  // An empty expectation means "not compared", so a row can't use it to demand an empty reply. The
  // notifications below have no such exception: empty there means none may be pending.
  if (!row.expected.isEmpty()) {
    EXPECT_EQ(reply, expand(row.expected));
  }
  EXPECT_EQ(fControl->PendingNotifications(), expand(row.notifications));
  // Limited to the exact "get", whose refusals must not leave the user read from the record
  // behind.
  if (row.request == u"get" && reply.startsWith(u"err:")) {
    EXPECT_EQ(TObject::liveObjectCount(), live) << "a refused requester is freed";
  }
  row.check(*this);
}

// The row names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Protocol,
                         RequestReplies,
                         testing::ValuesIn(replyRows()),
                         test_rows::TNameFrom<&TReplyRow::name>());

// Every request arms the flush; the active user and language stay for the scripts.
TEST_F(TRequestFixture, RequestArmsTheFlushAndKeepsTheRequester)
{
  // Calls requestProcessing directly because the language matters here: "ru" and "10" must still
  // be readable from the control after the reply has been returned.
  serve();
  join(10);
  EXPECT_EQ(fControl->requestProcessing(u"ru"_s, u"info"_s, {}, u"10"_s), u"Title|Description|0"_s);
  EXPECT_TRUE(fControl->notificationTimerArmed());
  EXPECT_EQ(fControl->Lang(), u"ru"_s);
  EXPECT_EQ(fControl->ActiveUserKey(), u"10"_s);
}

} // namespace
} // namespace room_test
