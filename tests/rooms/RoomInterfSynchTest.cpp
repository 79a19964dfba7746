// The room screen's synchronisation on the fixture room "lobby" as its development instances
// serve it in-process: synchPrepare, synchDone and the "synch" request it sends (seen by an
// intercept of the serving control), synchCancel with and without its feedback and in a done
// room whose own member is not done, and roomSynchronize case by case (counters, senders, the
// private section, the handlers, a member who becomes done), also through the room controls'
// push entry with a private term holding "|".
#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "core/Exception.h"
#include "core/Log.h"
#include "core/VariantConvert.h"
#include "media/AudioManager.h"
#include "rooms/CustomRoomFactory.h"
#include "screens/dialogs/RoomDev.h"
#include "scripter/FunctionBuilder.h"
#include "tests/TestRowName.h"
#include "tests/rooms/RoomInterfFixture.h"

#include <QFile>

namespace room_test {
namespace {

using C = TControlRequestMode;

// What the recorders heard: the parameters of each "synch" the serving control took, and one
// line per notification ("done", "synchronized control <apply state> <locked>", ...).
std::vector<TVariantDynArray>& synchsSent()
{
  static std::vector<TVariantDynArray> sent;
  return sent;
}
QStringList& heard()
{
  static QStringList lines;
  return lines;
}

void recordSynch(TObject* aSender)
{
  if (auto* intercept = dynamic_cast<TRequestIntercept*>(aSender))
    synchsSent().push_back(intercept->Params);
}

// The room's apply state and lock as a notification finds them.
QString roomState(const TCustomRoomConfig* aRoom)
{
  return aRoom ? QString::number(aRoom->ApplyMode()) + (aRoom->Locked() ? u" locked"_s : u" unlocked"_s) : QString();
}

void recordNotify(TObject* aSender)
{
  if (auto* control = dynamic_cast<TCustomRoomCtrl*>(aSender))
    heard() << u"control "_s + roomState(control->Room());
  else if (auto* room = dynamic_cast<TCustomRoomInterf*>(aSender))
    heard() << u"screen "_s + roomState(room->Room());
  else if (auto* user = dynamic_cast<TUser*>(aSender))
    heard() << u"user "_s + QString::number(user->ID());
  else
    heard() << u"other"_s;
}

// The room screen with its announcements recorded, and the own member's done state given by the
// test once it sets one.
class TRecordingRoom : public TCustomRoomInterf {
public:
  using TCustomRoomInterf::TCustomRoomInterf;
  void Announcement(const QString& aText, int aLifetime, bool aInterupt) override
  {
    Announced << aText + u' ' + QString::number(aLifetime) + (aInterupt ? u" interrupt"_s : QString());
    TCustomRoomInterf::Announcement(aText, aLifetime, aInterupt);
  }
  bool isUserDone(const TUser& aUser) const override
  {
    if (OwnDone && &aUser == User())
      return *OwnDone;
    if (DoneWhenGreeted && aUser.PrivateSection())
      if (TConfigParam* greeted = aUser.PrivateSection()->find(u"greeted"_s))
        return varToBoolean(greeted->GetValue());
    return TCustomRoomInterf::isUserDone(aUser);
  }
  QStringList Announced;
  std::optional<bool> OwnDone;
  // A member is done once he has greeted the room.
  bool DoneWhenGreeted = false;
};

class RoomSynchTest : public RoomInterfFixture {
protected:
  void SetUp() override
  {
    RoomInterfFixture::SetUp();
    static const bool registered = [] {
      RegisterFunction<&recordSynch>(*GetScriptGlobal(), u"TestRecordSynch(Sender: TObject);"_s);
      RegisterFunction<&recordNotify>(*GetScriptGlobal(), u"TestRecordNotify(Sender: TObject);"_s);
      return true;
    }();
    (void)registered;
    TRoomFactory factory = customRoomFactory();
    factory.CreateScreen = [](const TRoomStart& aStart) -> TGuiInterf* { return new TRecordingRoom(aStart); };
    Main->SetRoomFactory(TRoomKind::Custom, factory);
    synchsSent().clear();
    heard().clear();
    setLogFolder(fLog.path());
  }
  void TearDown() override
  {
    RoomInterfFixture::TearDown();
    setLogFolder(QString());
  }

  static TScriptFunc* recorder(const QString& aName) { return GetScriptGlobal()->FindProc(aName); }

  // The managing development instance of the lobby, activated; its control's "synch" requests
  // are recorded and its screen's onSynchDone heard.
  TRecordingRoom* manager()
  {
    auto* room = dynamic_cast<TRecordingRoom*>(Main->startCustomRoom(u"@lobby"_s, 0));
    drain();
    EXPECT_NE(room, nullptr);
    if (!room)
      return nullptr;
    confirmSettings(*room);
    EXPECT_EQ(room->roomState(), TRoomState::rsDone);
    EXPECT_TRUE(room->Control()->isServer());
    room->Control()->requestIntercept(u"synch"_s)->onRequest.Bind(recorder(u"TestRecordSynch"_s));
    room->onSynchDone.Bind(recorder(u"TestRecordNotify"_s));
    return room;
  }
  // A client of the manager, which its loader connects.
  TRecordingRoom* client(TRecordingRoom& aManager)
  {
    aManager.Room()->get(u"i__")->pSetParamValue(u"done", TVariant(true));
    drain();
    const qint32 before = InterfaceList->Count();
    aManager.RoomDev()->ConnectClient();
    drain();
    EXPECT_EQ(InterfaceList->Count(), before + 1);
    return dynamic_cast<TRecordingRoom*>(InterfaceList->GetObject(InterfaceList->Count() - 1));
  }

  static TConfigSection& custom(TCustomRoomInterf& aRoom) { return *aRoom.Room()->get(u"c__"); }
  static QString topic(TCustomRoomInterf& aRoom) { return varToStr(custom(aRoom).pGetParamValue(u"topic")); }
  static quint64 counter(TCustomRoomInterf& aRoom) { return varToUInt64(custom(aRoom).pGetParamValue(u"id")); }
  // Trusted values, as the service's data would set them.
  static void setTrusted(TCustomRoomInterf& aRoom, const std::function<void()>& aSet)
  {
    aRoom.Room()->setApplyMode(2);
    aSet();
    aRoom.Room()->setApplyMode(0);
  }
  // Every section, every parameter.
  static QString everything(TCustomRoomInterf& aRoom)
  {
    return aRoom.Room()->Serialize(false, true, false, false, true);
  }
  static QString ownKey(TCustomRoomInterf& aRoom) { return QString::number(aRoom.User()->ID()); }

  QStringList logLines() const
  {
    QFile file(fLog.filePath(u"vynd.log"_s));
    if (!file.open(QIODevice::ReadOnly))
      return {};
    QStringList lines;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u"\r\n"_s))
      if (line.startsWith(u"Error custom synchronize"_s))
        lines << line;
    return lines;
  }
  // Each "synch" the serving control took: its parameters joined by blanks.
  static QStringList sentTexts()
  {
    QStringList texts;
    for (const TVariantDynArray& params : synchsSent()) {
      QStringList parts;
      for (const TVariant& param : params)
        parts << varToStr(param);
      texts << parts.join(u' ');
    }
    return texts;
  }
  static QStringList sounds() { return screen_fakes::trace().filter(u"sound "_s); }

private:
  QTemporaryDir fLog;
};

// --- synchPrepare and synchDone ---

TEST_F(RoomSynchTest, OneChangeSendsOneSynchAndRunsOnSynchDoneOnce)
{
  TRecordingRoom* room = manager();
  ASSERT_NE(room, nullptr);
  ASSERT_TRUE(room->synchPrepare(true));
  custom(*room).pSetParamValue(u"topic", TVariant(u"chess"_s));
  EXPECT_TRUE(room->synchDone(false));
  EXPECT_EQ(sentTexts(), (QStringList{u"{rcus_lobby,[{c__,[{topic,\"chess\"}]}]}. nosynchd 0"_s}));
  EXPECT_EQ(heard(), QStringList{u"screen 0 unlocked"_s});
  EXPECT_EQ(topic(*room), u"chess"_s);
}

TEST_F(RoomSynchTest, SynchdWithShouldIncreaseIDSendsTheRaisedCounter)
{
  TRecordingRoom* room = manager();
  ASSERT_NE(room, nullptr);
  setTrusted(*room, [room] { custom(*room).pSetParamValue(u"id", TVariant(4)); });
  room->SetshouldIncreaseID(true);
  ASSERT_TRUE(room->synchPrepare(true));
  custom(*room).pSetParamValue(u"places", TVariant(6));
  EXPECT_TRUE(room->synchDone(true));
  // The counter is raised before the term is made: both carry 5.
  EXPECT_EQ(sentTexts(), (QStringList{u"{rcus_lobby,[{c__,[{id,5},{places,6}]}]}. synchd 5"_s}));
}

TEST_F(RoomSynchTest, NoChangeSendsNothing)
{
  TRecordingRoom* room = manager();
  ASSERT_NE(room, nullptr);
  ASSERT_TRUE(room->synchPrepare(true));
  EXPECT_FALSE(room->synchDone(true));
  EXPECT_TRUE(synchsSent().empty());
  EXPECT_TRUE(heard().isEmpty());
}

TEST_F(RoomSynchTest, PrepareRefusesAScreenWithoutItsProgram)
{
  // An online room still waiting for its program.
  wire();
  TCustomRoomInterf* waiting = open(u"lobby"_s, C::crmInternet, 15);
  ASSERT_FALSE(waiting->GetinterfInitialized());
  EXPECT_FALSE(waiting->synchPrepare(true));
  EXPECT_FALSE(waiting->synchCancel(true));
  waiting->Close(true);
  drain();
}

// A member who does not manage the room changes a "c__" parameter: the manager rule refuses it
// without a text, the batch is refused, and synchDone raises the refusal text (or the general
// one when the batch kept none) and sends nothing.
TEST_F(RoomSynchTest, ARefusedBatchRaisesItsRefusalAndSendsNothing)
{
  struct TRow {
    const char* name;
    bool textKept;
    QString raised;
  };
  const TRow rows[] = {
      {"WithItsRefusalText", true, u"error_synchronize_data#c__.topic"_s},
      {"WithoutOne", false, u"error_synchronize_data"_s},
  };
  TRecordingRoom* room = manager();
  ASSERT_NE(room, nullptr);
  setTrusted(*room, [room] { room->Room()->SetManager(999); });
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_TRUE(room->synchPrepare(true));
    custom(*room).pSetParamValue(u"topic", TVariant(u"chess"_s));
    EXPECT_EQ(topic(*room), u"cards"_s);
    if (!row.textKept)
      room->Room()->clearSynchError();
    try {
      room->synchDone(false);
      ADD_FAILURE() << "synchDone did not raise";
    } catch (const Exception& e) {
      EXPECT_EQ(e.message(), row.raised);
    }
    EXPECT_TRUE(synchsSent().empty());
    EXPECT_TRUE(heard().isEmpty());
  }
}

// --- synchCancel ---

TEST_F(RoomSynchTest, CancelWithoutErrorRestoresSilently)
{
  TRecordingRoom* room = manager();
  ASSERT_NE(room, nullptr);
  // (A screen without a snapshot answers false: PrepareRefusesAScreenWithoutItsProgram; this
  // one keeps the snapshot its settings panel took.)
  ASSERT_TRUE(room->synchPrepare(true));
  const QString before = everything(*room);
  custom(*room).pSetParamValue(u"topic", TVariant(u"chess"_s));
  room->User()->PrivateSection()->pSetParamValue(u"greeted", TVariant(true));
  ASSERT_NE(everything(*room), before);
  screen_fakes::trace().clear();
  EXPECT_TRUE(room->synchCancel(false));
  EXPECT_EQ(everything(*room), before);
  EXPECT_EQ(room->Room()->ApplyMode(), 0);
  EXPECT_FALSE(room->Room()->Locked());
  EXPECT_TRUE(room->Audio().Enabled());
  EXPECT_EQ(sounds(), QStringList());
  EXPECT_EQ(room->Announced, QStringList());
  // A screen whose sounds are off keeps them off.
  room->Audio().SetEnabled(false);
  ASSERT_TRUE(room->synchPrepare(true));
  EXPECT_TRUE(room->synchCancel(false));
  EXPECT_FALSE(room->Audio().Enabled());
}

TEST_F(RoomSynchTest, CancelWithErrorPlaysTheErrorSoundAndAnnouncesTheRefusal)
{
  TRecordingRoom* room = manager();
  ASSERT_NE(room, nullptr);
  setTrusted(*room, [room] { room->Room()->SetManager(999); });
  ASSERT_TRUE(room->synchPrepare(true));
  custom(*room).pSetParamValue(u"topic", TVariant(u"chess"_s));
  screen_fakes::trace().clear();
  EXPECT_TRUE(room->synchCancel(true));
  EXPECT_EQ(sounds(), QStringList{u"sound error.ogg"_s});
  // 1000 ms before it is spoken, 3000 ms in the status bar.
  EXPECT_EQ(room->Announced, QStringList{u"error_synchronize_data#c__.topic 65539000"_s});
  // The status bar shows it at once; the part after "#" is the text's argument.
  EXPECT_EQ(room->GetstatusBar(), u"Data synchronization error… c__.topic"_s);
  EXPECT_TRUE(listed(room));
}

TEST_F(RoomSynchTest, CancelInADoneRoomWhoseMemberIsNotDoneShowsTheErrorAndCloses)
{
  TRecordingRoom* room = manager();
  ASSERT_NE(room, nullptr);
  room->Room()->get(u"i__")->pSetParamValue(u"done", TVariant(true));
  drain();
  ASSERT_EQ(room->RoomState(), TRoomState::rsDone);
  room->OwnDone = false;
  setTrusted(*room, [room] { room->Room()->SetManager(999); });
  ASSERT_TRUE(room->synchPrepare(true));
  custom(*room).pSetParamValue(u"topic", TVariant(u"chess"_s));
  screen_fakes::trace().clear();
  EXPECT_TRUE(room->synchCancel(true));
  ASSERT_FALSE(dialogs().messages().empty());
  EXPECT_EQ(dialogs().messages().back().Text, u"Data synchronization error… c__.topic"_s);
  EXPECT_EQ(sounds(), QStringList());
  EXPECT_EQ(room->Announced, QStringList());
  EXPECT_FALSE(listed(room));
  drain();
}

// --- roomSynchronize ---

struct TPushCase {
  const char* name;
  QString id;
  // "own" names the instance's own user.
  QString sender;
  QString conf;
  QString userPrivate;
  // The topic, whether the own member greeted the room, and the log lines after it.
  QString topic;
  bool greeted;
  QStringList log;
};
void PrintTo(const TPushCase& row, std::ostream* out)
{
  *out << row.name;
}

const QString kDiceTerm = u"{rcus_lobby,[{c__,[{topic,\"dice\"}]}]}."_s;

class RoomSynchronizeRows : public RoomSynchTest, public ::testing::WithParamInterface<TPushCase> {};

TEST_P(RoomSynchronizeRows, AppliesOrDrops)
{
  const TPushCase& row = GetParam();
  TRecordingRoom* room = manager();
  ASSERT_NE(room, nullptr);
  setTrusted(*room, [room] { custom(*room).pSetParamValue(u"id", TVariant(5)); });
  const QString own = ownKey(*room);
  const QString sender = row.sender == u"own" ? own : row.sender;
  QString userPrivate = row.userPrivate;
  userPrivate.replace(u"<own>"_s, own);
  room->roomSynchronize(row.id, sender, row.conf, userPrivate, QString(), false);
  EXPECT_EQ(topic(*room), row.topic);
  EXPECT_EQ(varToBoolean(room->User()->PrivateSection()->pGetParamValue(u"greeted")), row.greeted);
  QStringList log = row.log;
  log.replaceInStrings(u"<own>"_s, own);
  EXPECT_EQ(logLines(), log);
  EXPECT_EQ(room->Room()->ApplyMode(), 0);
  EXPECT_FALSE(room->Room()->Locked());
  EXPECT_EQ(room->Room()->Sender(), room->User());
}

INSTANTIATE_TEST_SUITE_P(
    Synchronize,
    RoomSynchronizeRows,
    ::testing::Values(
        TPushCase{"EqualCounterIsApplied", u"5"_s, u"own"_s, kDiceTerm, QString(), u"dice"_s, false, {}},
        TPushCase{"HigherCounterIsApplied", u"6"_s, u"*"_s, kDiceTerm, QString(), u"dice"_s, false, {}},
        TPushCase{"LowerCounterIsLoggedAndDropped",
                  u"3"_s,
                  u"own"_s,
                  kDiceTerm,
                  u"*"_s,
                  u"cards"_s,
                  false,
                  {u"Error custom synchronize: 3/<own>/"_s + kDiceTerm + u"/*/"_s}},
        TPushCase{"UnknownSenderIsLoggedAndDropped",
                  u"5"_s,
                  u"9"_s,
                  kDiceTerm,
                  QString(),
                  u"cards"_s,
                  false,
                  {u"Error custom synchronize (user not found: 9)"_s}},
        TPushCase{"StarConfigurationChangesOnlyThePrivateSection",
                  u"5"_s,
                  u"*"_s,
                  u"*"_s,
                  u"{r__<own>,[{greeted,true}]}"_s,
                  u"cards"_s,
                  true,
                  {}},
        TPushCase{"StarPrivateTextChangesNothingPrivate", u"5"_s, u"*"_s, kDiceTerm, u"*"_s, u"dice"_s, false, {}}),
    test_rows::TNameFrom<&TPushCase::name>());

TEST_F(RoomSynchTest, ANonNumericCounterRaises)
{
  TRecordingRoom* room = manager();
  ASSERT_NE(room, nullptr);
  EXPECT_THROW(room->roomSynchronize(u"x"_s, u"*"_s, kDiceTerm, QString(), QString(), false), Exception);
  EXPECT_EQ(topic(*room), u"cards"_s);
}

// The serving side's own synchronisation (sender "*") wakes the control's onSynchronized, with
// trusted data and the configuration locked, only where the room is not served; the screen's
// onSynchronized in every case. A member's synchronisation wakes neither.
TEST_F(RoomSynchTest, TheServersSynchronisationRunsTheHandlers)
{
  TRecordingRoom* room = manager();
  ASSERT_NE(room, nullptr);
  TRecordingRoom* joined = client(*room);
  ASSERT_NE(joined, nullptr);
  ASSERT_FALSE(joined->Control()->isServer());
  for (TRecordingRoom* instance : {room, joined}) {
    instance->Control()->onSynchronized.Bind(recorder(u"TestRecordNotify"_s));
    instance->onSynchronized.Bind(recorder(u"TestRecordNotify"_s));
  }
  struct TRow {
    const char* name;
    TRecordingRoom* instance;
    QString sender;
    QStringList heard;
  };
  const TRow rows[] = {
      {"ServedHere", room, u"*"_s, {u"screen 0 unlocked"_s}},
      {"NotServedHere", joined, u"*"_s, {u"control 2 locked"_s, u"screen 0 unlocked"_s}},
      {"AMembersSynchronisation", joined, ownKey(*room), {}},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.name);
    heard().clear();
    row.instance->roomSynchronize(
        QString::number(counter(*row.instance)), row.sender, kDiceTerm, QString(), QString(), false);
    EXPECT_EQ(heard(), row.heard);
    EXPECT_EQ(topic(*row.instance), u"dice"_s);
  }
}

// A member whose pushed change makes him done is handed to the control's userDone, which runs
// onUserConnect with him; a member who stays as he was is not.
TEST_F(RoomSynchTest, AMemberWhoBecomesDoneGetsUserDone)
{
  TRecordingRoom* room = manager();
  ASSERT_NE(room, nullptr);
  TRecordingRoom* joined = client(*room);
  ASSERT_NE(joined, nullptr);
  room->DoneWhenGreeted = true;
  room->Control()->onUserConnect.Bind(recorder(u"TestRecordNotify"_s));
  const QString key = ownKey(*joined);
  const QString greets = u"{rcus_lobby,[{r__"_s + key + u",[{greeted,true}]}]}."_s;
  heard().clear();
  room->roomSynchronize(QString::number(counter(*room)), key, greets, QString(), QString(), false);
  EXPECT_EQ(heard(), QStringList{u"user "_s + key});
  heard().clear();
  room->roomSynchronize(QString::number(counter(*room)), key, greets, QString(), QString(), false);
  EXPECT_EQ(heard(), QStringList());
}

// Through the room controls' push entry: a private term whose text holds "|" is applied whole.
TEST_F(RoomSynchTest, APushedPrivateTermHoldingABarIsAppliedWhole)
{
  TRecordingRoom* room = manager();
  ASSERT_NE(room, nullptr);
  const QString own = ownKey(*room);
  Main->ProcessRoomNotifications(u"synch="_s + QString::number(room->ServerID()) + u"|0|*|*|{r__"_s + own
                                 + u",[{note,\"a|b\"}]}|"_s);
  EXPECT_EQ(varToStr(room->User()->PrivateSection()->pGetParamValue(u"note")), u"a|b"_s);
  EXPECT_EQ(logLines(), QStringList());
}

} // namespace
} // namespace room_test
