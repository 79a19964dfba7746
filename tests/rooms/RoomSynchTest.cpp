// A member's "synch" on the serving instance: the counter that may not go back, the change
// rules' refusals with and without a text (each leaving every section exactly as before and
// answering the member's correction), "synchd" without changes, a member becoming done, and a
// valid change reaching the others.
#include "tests/TestRowName.h"
#include "tests/rooms/RoomRequestFixture.h"

namespace room_test {
namespace {

using TArrange = void (*)(TRequestFixture&);
using TCheck = void (*)(TRequestFixture&);

struct TSynchRow {
  const char* name;
  TArrange arrange;
  QStringList params;
  // "<correction>" stands for member 10's correction: the public sections and its private
  // section, every parameter.
  QString expected;
  // The configuration (every section, every parameter) must read as before.
  bool unchanged;
  // Pending notifications afterwards; "<rec10>" for member 10's record.
  QString notifications;
  TCheck check;
};

void PrintTo(const TSynchRow& row, std::ostream* out)
{
  *out << row.name;
}

void nothing(TRequestFixture&) {}
void noCheck(TRequestFixture&) {}
void tooLateForScore(TRequestFixture& f)
{
  f.fHost->Engine()->Call(u"BindTooLate"_s);
}
void tenManages(TRequestFixture& f)
{
  f.fRoom->setApplyMode(2);
  f.fControl->setManager(10);
  f.fRoom->setApplyMode(0);
}
// Member 10 is not done until its change has been applied.
void tenBecomesDone(TRequestFixture& f)
{
  f.fHost->NotDone.insert(10);
  TFakeRoomHost* host = f.fHost.get();
  f.fRoom->fOnChanged = TConfigNotifyEvent([host](TObject*) { host->NotDone.remove(10); }, host);
}
void counterRaisedOnce(TRequestFixture& f)
{
  EXPECT_EQ(f.counter(), 6u);
  EXPECT_EQ(f.fHost->Engine()->Call(u"Synchronizations"_s), TVariant(qint32(1)));
  EXPECT_EQ(f.fHost->Trace.count(u"statusExDataReset"_s), 1);
}
void scoreNine(TRequestFixture& f)
{
  EXPECT_EQ(f.fRoom->findSection(u"c__")->pGetParamValue(u"score"), TVariant(qint32(9)));
  EXPECT_TRUE(f.fControl->notificationTimerArmed());
}

const QString kScoreNine = u"{rcus_room,[{c__,[{score,9}]}]}."_s;
// What the others get when member 10's correction is sent: the head of the state as it stands.
const QString kHeadAfterRefusal =
    u"\rsynch=77|5|10|{rcus_room,[{i__,[{id,77},{done,false},{view,\"main\"},{mode,0},{eternal,false},"
    u"{manager,0}]},{c__,[{id,5},{score,0},{turn,\"\"}]}]}."_s;

const std::vector<TSynchRow>& synchRows()
{
  static const std::vector<TSynchRow> rows = {
      {"LoweringTheCounter",
       nothing,
       {u"{rcus_room,[{c__,[{id,3}]}]}."_s, u"nosynchd"_s, u"3"_s},
       u"err:error_invalid_custom_id\r<correction>"_s,
       true,
       kHeadAfterRefusal,
       noCheck},
      {"RuleRefusingWithText",
       tooLateForScore,
       {kScoreNine, u"nosynchd"_s, u"5"_s},
       u"err:Synch: too_late\r<correction>"_s,
       true,
       kHeadAfterRefusal,
       noCheck},
      {"RuleRefusingWithoutText",
       nothing,
       {kScoreNine, u"nosynchd"_s, u"5"_s},
       u"err:error_synchronize_data\r<correction>"_s,
       true,
       kHeadAfterRefusal,
       noCheck},
      {"SynchdWithoutChanges",
       nothing,
       {u"*"_s, u"synchd"_s},
       QString(),
       false,
       u"\rsynch=77|6|*|{rcus_room,[{c__,[{id,6}]}]}.|*\rsynch=77|6|*|{rcus_room,[{c__,[{id,6}]}]}.|*"
       u"\rsynch=77|6|*|{rcus_room,[{c__,[{id,6}]}]}.|*"_s,
       counterRaisedOnce},
      {"MemberBecomingDone",
       tenBecomesDone,
       {u"{rcus_room,[{r__10,[{hand,\"h\"}]}]}."_s, u"nosynchd"_s, u"5"_s},
       u"ok\r30#<rec30>\r40#<rec40>"_s,
       false,
       u"\rruc=77|<rec10>"_s,
       noCheck},
      {"ValidChange",
       tenManages,
       {kScoreNine, u"nosynchd"_s, u"5"_s},
       u"ok"_s,
       false,
       u"\rsynch=77|5|10|{rcus_room,[{c__,[{score,9}]}]}.|*\rsynch=77|5|10|{rcus_room,[{c__,[{score,9}]}]}.|*"_s,
       scoreNine},
  };
  return rows;
}

class SynchReplies : public TRequestFixture, public testing::WithParamInterface<TSynchRow> {};

TEST_P(SynchReplies, Reply)
{
  const TSynchRow& row = GetParam();
  serve();
  fControl->onSynchronized.Bind(proc(u"Synchronized"_s));
  join(10);
  join(30);
  join(40);
  fRoom->setApplyMode(2);
  fRoom->findSection(u"c__")->pSetParamValue(u"id", TVariant(qint32(5)));
  fRoom->setApplyMode(0);
  row.arrange(*this);
  fRoom->resetChanged();
  const QString before = everything();
  const QString correction =
      u"c="_s + common() + u"\rp="_s + fRoom->findSection(u"r__10")->SerializeErlang(false, false, false);
  TVariantDynArray params;
  for (const QString& text : row.params)
    params.append(TVariant(text));
  const QString reply = request(u"synch"_s, params, u"10"_s);
  QString expected = row.expected;
  expected.replace(u"<correction>"_s, correction);
  for (quint32 id : {30u, 40u})
    expected.replace(u"<rec"_s + QString::number(id) + u'>', record(id));
  EXPECT_EQ(reply, expected);
  if (row.unchanged) {
    EXPECT_EQ(everything(), before);
  } else {
    EXPECT_NE(everything(), before);
  }
  EXPECT_EQ(fControl->PendingNotifications(), QString(row.notifications).replace(u"<rec10>"_s, record(10)));
  EXPECT_EQ(fRoom->ApplyMode(), 0);
  EXPECT_EQ(fRoom->Sender(), nullptr);
  EXPECT_FALSE(fRoom->Locked());
  row.check(*this);
}

INSTANTIATE_TEST_SUITE_P(Protocol,
                         SynchReplies,
                         testing::ValuesIn(synchRows()),
                         test_rows::TNameFrom<&TSynchRow::name>());

TEST_F(TRequestFixture, SynchFromANonMember)
{
  serve();
  EXPECT_EQ(request(u"synch"_s, {TVariant(kScoreNine), TVariant(u"synchd"_s), TVariant(u"0"_s)}, u"42"_s),
            u"err:user_not_found#42"_s);
}

} // namespace
} // namespace room_test
