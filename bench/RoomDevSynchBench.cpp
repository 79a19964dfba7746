// Speed of one synchronisation of a development room in one process, beside RapidJSON in the
// same run. The room: a managing instance and three clients its loader connected (4 members),
// with 300 parameters: "c__" (200), "s__" (40, on the serving instance) and a private section
// of 15 per member, in the value mix of ConfigTermBench. The room's package declares them, the
// manager confirms its settings panel and every client joins the done room, as the room
// screen's tests do. One iteration is a client's move: synchPrepare, five "c__" parameters
// changed (two value sets in turn), synchDone through the routing to the serving control (its
// processing and its reply to the client), the serving control's flush through the main
// screen's push dispatcher, and roomSynchronize on the two other clients.
//   dev_synch:        the move (synchDone(false)) beside RapidJSON writing the whole state as
//                     JSON (the snapshot) and parsing the five values of the change once per
//                     instance (four times);
//   dev_synch_synchd: the same move finishing the member's synchronisation (synchDone(true)):
//                     the serving control also runs its synchronised procedures and raises the
//                     counter, which reaches every client as the room's own synchronisation;
//                     beside the same anchor.
// The harness is the room screen tests' fixture (a real main screen on the headless desktop's
// virtual loop); bench/room_dev_synch_instructions.sh counts the instructions of both sides.
#include "bench/PairedBench.h"
#include "bench/RapidJsonAnchor.h"
#include "bench/RoomBenchParams.h"
#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "core/VariantConvert.h"
#include "rooms/CustomRoomFactory.h"
#include "screens/dialogs/RoomDev.h"
#include "scripter/all/ScriptLibrary.h"
#include "tests/rooms/RoomInterfFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Qt::StringLiterals;
using room_test::RoomInterfFixture;

constexpr int kClients = 3;
constexpr int kPrivateParams = 15;
constexpr int kCustomParams = 200;
constexpr int kServerParams = 40;
constexpr int kChanged = 5;
const QString kRoomName = u"synchbench"_s;

// The declarations of p0 .. p<aCount - 1> in a room script, in the value mix of
// bench/RoomBenchParams.h: integers, texts, Booleans, doubles and enumerations.
QString paramScript(int aCount)
{
  QString text;
  for (int p = 0; p < aCount; ++p) {
    const int seed = p * 7;
    QString type;
    QString value;
    switch (p % 5) {
    case 0: type = u"cpInt"_s, value = QString::number(seed); break;
    case 1: type = u"cpStr"_s, value = u"'player %1 text'"_s.arg(seed); break;
    case 2: type = u"cpBool"_s, value = (seed & 1) != 0 ? u"true"_s : u"false"_s; break;
    case 3: type = u"cpFloat"_s, value = QString::number(seed / 8.0); break;
    default: type = u"cpEnum"_s, value = QString::number(seed % 4); break;
    }
    text += u"self.addGlobalParam('p%1', %2, %3, false);\n"_s.arg(p).arg(type, value);
  }
  return text;
}

// The rule of the five changed parameters in the room's script: every member may change them
// (the room's own rule for "c__" admits only its manager, and the moving member is a client).
QString admitEveryMember()
{
  QString text;
  for (int p = 0; p < kChanged; ++p)
    text += u"self._p%1.OnChangeQuery := procedure(Sender: TObject)\n"
            u"begin\n  TCustomRoomChanger(Sender).Allow := true;\nend;\n"_s.arg(p);
  return text;
}

// The five changed values of a variant (0 or 1) as the room's scripts set them: an integer, a
// text, a Boolean, a double and an enumeration (changeJson has them as JSON).
TVariant changedValue(int aVariant, int aParam)
{
  switch (aParam) {
  case 0: return TVariant(qint32(aVariant + 10));
  case 1: return TVariant(u"moved %1"_s.arg(aVariant));
  case 2: return TVariant(aVariant != 0);
  case 3: return TVariant(aVariant + 0.5);
  default: return TVariant(qint32(aVariant + 1));
  }
}

void writeFile(const QString& aPath, const QString& aText)
{
  QDir().mkpath(QFileInfo(aPath).path());
  QFile file(aPath);
  if (file.open(QIODevice::WriteOnly))
    file.write(aText.toUtf8());
}

// The room screen tests' fixture as the benchmark's desktop: the development room opened,
// set up and joined by three clients.
class TDevRoom : public RoomInterfFixture {
public:
  void TestBody() override {}

  // Empty when the room is ready, else what went wrong.
  QString open()
  {
    SetUp();
    const QString folder = Dirs.Dev + u"/rcus/"_s + kRoomName;
    writeFile(folder + u"/title.dev"_s, u"Synchronisation bench"_s);
    writeFile(folder + u"/source/interface.pas"_s, u"// Nothing of its own.\n"_s);
    writeFile(folder + u"/source/config.custom.pas"_s, paramScript(kCustomParams) + admitEveryMember());
    writeFile(folder + u"/source/config.server.pas"_s, paramScript(kServerParams));
    writeFile(folder + u"/source/user.private.pas"_s, paramScript(kPrivateParams));
    Main->SetRoomFactory(TRoomKind::Custom, customRoomFactory());
    Manager = dynamic_cast<TCustomRoomInterf*>(Main->startCustomRoom(u'@' + kRoomName, 0));
    drain();
    if (!Manager || Manager->roomState() != TRoomState::rsPrepare)
      return u"the managing instance did not open on its settings panel"_s;
    confirmSettings(*Manager);
    if (Manager->roomState() != TRoomState::rsDone)
      return u"the managing instance did not reach Done"_s;
    for (int c = 0; c < kClients; ++c) {
      Manager->RoomDev()->ConnectClient();
      drain();
      TCustomRoomInterf* client = newestRoom();
      if (!client || !client->GetinterfInitialized())
        return u"a client did not join"_s;
      Clients.push_back(client);
    }
    // Every client learns of the other members as a room whose members announce themselves
    // would tell it ("ruc" through the main screen's dispatcher): a custom room's start names
    // no other member, and a member's synchronisation names its sender.
    QString announcements;
    for (TCustomRoomInterf* client : Clients)
      for (qint32 m = 0; m < Manager->Control()->countUsers(); ++m)
        if (TUser* member = Manager->Control()->getUser(m); member->ID() != client->User()->ID())
          announcements += u"ruc="_s + QString::number(client->User()->ID()) + u'|' + member->Serialize() + u'\r';
    Main->ProcessRoomNotifications(announcements);
    drain();
    for (TCustomRoomInterf* room : instances())
      if (room->Control()->countUsers() != kClients + 1)
        return u"an instance does not know the four members"_s;
    const qsizetype params = countParams(*Manager->Room());
    if (params != kCustomParams + kServerParams + (kClients + 1) * kPrivateParams)
      return u"the room holds %1 parameters"_s.arg(params);
    return {};
  }

  void close()
  {
    Clients.clear();
    Manager = nullptr;
    TearDown();
  }

  // The open room screen that is neither the manager nor a known client.
  TCustomRoomInterf* newestRoom() const
  {
    for (int i = 0; i < InterfaceList->Count(); ++i) {
      auto* room = dynamic_cast<TCustomRoomInterf*>(InterfaceList->GetObject(i));
      if (room && room != Manager && std::find(Clients.begin(), Clients.end(), room) == Clients.end())
        return room;
    }
    return nullptr;
  }

  std::vector<TCustomRoomInterf*> instances() const
  {
    std::vector<TCustomRoomInterf*> all{Manager};
    all.insert(all.end(), Clients.begin(), Clients.end());
    return all;
  }

  static TConfigParam* changed(TCustomRoomInterf& aRoom, int aParam)
  {
    return aRoom.Room()->get(u"c__")->find(QString(u"p"_s + QString::number(aParam)));
  }

  // The parameters of every section but c__.id, which the room adds itself.
  static qsizetype countParams(TCustomRoomConfig& aRoom)
  {
    qsizetype count = 0;
    for (qsizetype s = 0; s < aRoom.sectionCount(); ++s)
      if (const QString name = aRoom.sectionAt(s)->Name(); name != u"i__")
        count += aRoom.sectionAt(s)->Count() - (name == u"c__" ? 1 : 0);
    return count;
  }

  // One move of the first client, heard by everyone, with the other value set than the last
  // move's and aSynchd as synchDone's flag: false when the synchronisation was not sent.
  [[gnu::noinline]] bool move(bool aSynchd)
  {
    Variant ^= 1;
    const int variant = Variant;
    TCustomRoomInterf& mover = *Clients.front();
    if (!mover.synchPrepare(true))
      return false;
    for (int p = 0; p < kChanged; ++p)
      changed(mover, p)->SetValue(changedValue(variant, p));
    if (!mover.synchDone(aSynchd))
      return false;
    Manager->Control()->flushNotifications();
    drain();
    return true;
  }

  // Empty when every instance holds the last move's values and one counter.
  QString agreed() const
  {
    const TVariant counter = Manager->Room()->get(u"c__")->pGetParamValue(u"id");
    for (TCustomRoomInterf* room : instances()) {
      if (varToStr(room->Room()->get(u"c__")->pGetParamValue(u"id")) != varToStr(counter))
        return u"the counters differ"_s;
      for (int p = 0; p < kChanged; ++p)
        if (varToStr(changed(*room, p)->GetValue()) != varToStr(changedValue(Variant, p)))
          return u"an instance missed the change of p%1"_s.arg(p);
    }
    return {};
  }

  // The whole state of the managing instance as JSON.
  std::string stateJson() const
  {
    rapidjson::Document doc;
    doc.SetObject();
    auto& alloc = doc.GetAllocator();
    TCustomRoomConfig& room = *Manager->Room();
    for (qsizetype s = 0; s < room.sectionCount(); ++s) {
      TConfigSection* section = room.sectionAt(s);
      doc.AddMember(rapidjson::Value(section->Name().toStdString().c_str(), alloc), sectionJson(section, alloc), alloc);
    }
    return jsonText(doc);
  }

  TCustomRoomInterf* Manager = nullptr;
  std::vector<TCustomRoomInterf*> Clients;
  // The value set of the last move (0 or 1).
  int Variant = 0;
};

std::unique_ptr<TDevRoom>& devRoom()
{
  static std::unique_ptr<TDevRoom> room;
  return room;
}

// Whether a side could not run as it should: the program then fails, so that its smoke run
// under CTest does too.
bool gFailed = false;

void fail(benchmark::State& aRun, const char* aWhy)
{
  gFailed = true;
  aRun.SkipWithError(aWhy);
}

void runMoves(benchmark::State& run, bool aSynchd)
{
  TDevRoom* room = devRoom().get();
  if (!room) {
    fail(run, "the room did not open");
    return;
  }
  for (auto _ : run) {
    if (!room->move(aSynchd)) {
      fail(run, "the move was not sent");
      return;
    }
  }
  if (const QString fault = room->agreed(); !fault.isEmpty())
    fail(run, fault.toStdString().c_str());
}

void oursDevSynch(benchmark::State& run)
{
  runMoves(run, false);
}

void oursDevSynchd(benchmark::State& run)
{
  runMoves(run, true);
}

// The anchor's iteration: the state written whole, the change parsed once per instance.
[[gnu::noinline]] void rapidjsonPass(const rapidjson::Document& aState, const std::string& aChange)
{
  rapidjson::StringBuffer buffer;
  rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
  aState.Accept(writer);
  benchmark::DoNotOptimize(buffer.GetString());
  for (int instance = 0; instance <= kClients; ++instance) {
    rapidjson::Document change;
    change.Parse(aChange.c_str(), aChange.size());
    benchmark::DoNotOptimize(change.HasParseError());
  }
}

void rapidDevSynch(benchmark::State& run)
{
  TDevRoom* room = devRoom().get();
  if (!room) {
    fail(run, "the room did not open");
    return;
  }
  const std::string stateText = room->stateJson();
  rapidjson::Document state;
  state.Parse(stateText.c_str(), stateText.size());
  const std::string changes[2] = {changeJson(0), changeJson(1)};
  int variant = 0;
  for (auto _ : run) {
    variant ^= 1;
    rapidjsonPass(state, changes[variant]);
  }
}

const TPair kPairs[] = {
    {"dev_synch", oursDevSynch, rapidDevSynch, "rapidjson"},
    {"dev_synch_synchd", oursDevSynchd, rapidDevSynch, "rapidjson"},
};

void prepare()
{
  RegisterScriptLibrary(*GetScriptGlobal());
  auto room = std::make_unique<TDevRoom>();
  if (const QString fault = room->open(); !fault.isEmpty()) {
    std::fprintf(stderr, "The development room: %s\n", qPrintable(fault));
    room->close();
    return;
  }
  devRoom() = std::move(room);
}

} // namespace

int main(int argc, char** argv)
{
  const int result = runPairedBenchmarks(argc,
                                         argv,
                                         kPairs,
                                         benchmark::kMicrosecond,
                                         "Development room's synchronisation / RapidJSON (goal: 4 or less, under 2 ms)",
                                         &prepare);
  if (devRoom())
    devRoom()->close();
  devRoom().reset();
  return result != 0 || gFailed ? 1 : 0;
}
