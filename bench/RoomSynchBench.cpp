// Speed of a member's "synch" on the serving instance beside RapidJSON, in the same run. The
// room: 4 members, each with a private section of 15 parameters, and the sections "c__" (200)
// and "s__" (40): 300 parameters with the value mix of ConfigTermBench. The member that
// manages the room changes five "c__" parameters per request (two value sets in turn), so each
// request takes the whole path: the backup of every parameter, the change applied under the
// change rules, the counter check, and the notification of the others (queued, then handed on
// as the flush would).
//   synch: requestProcessing("synch") beside RapidJSON writing the same state as JSON and
//          parsing the five values of the change.
#include "bench/PairedBench.h"
#include "bench/RapidJsonAnchor.h"
#include "bench/RoomBenchParams.h"
#include "config/ConfigParam.h"
#include "net/User.h"
#include "platform/headless/HeadlessGuiPlatform.h"
#include "rooms/RoomConfig.h"
#include "rooms/RoomControl.h"
#include "tests/rooms/FakeRoomHost.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr int kMembers = 4;
constexpr int kPrivateParams = 15;
constexpr int kCustomParams = 200;
constexpr int kServerParams = 40;
constexpr quint32 kSender = 100;

struct TRoom {
  std::unique_ptr<THeadlessGuiPlatform> platform;
  std::unique_ptr<room_fakes::TFakeRoomHost> host;
  std::unique_ptr<TCustomRoomConfig> room;
  std::unique_ptr<TCustomRoomCtrl> control;
  // The two changes in turn, as requests and as JSON.
  TVariantDynArray changes[2];
  std::string changeJson[2];
  std::string stateJson;
};

// The five changed values: an integer, a text, a Boolean, a double and an enumeration.
QString changeTerm(int aVariant)
{
  return QStringLiteral("{rcus_bench,[{c__,[{p0,%1},{p1,\"moved %1\"},{p2,%2},{p3,%3},{p4,%4}]}]}.")
      .arg(aVariant + 10)
      .arg(aVariant ? QStringLiteral("true") : QStringLiteral("false"))
      .arg(aVariant + 0.5)
      .arg(aVariant + 1);
}

std::string stateJson(TRoom& aRoom)
{
  rapidjson::Document doc;
  doc.SetObject();
  auto& alloc = doc.GetAllocator();
  for (qsizetype s = 0; s < aRoom.room->sectionCount(); ++s) {
    TConfigSection* section = aRoom.room->sectionAt(s);
    doc.AddMember(rapidjson::Value(section->Name().toStdString().c_str(), alloc), sectionJson(section, alloc), alloc);
  }
  return jsonText(doc);
}

TRoom& room()
{
  static TRoom* made = [] {
    auto* r = new TRoom;
    r->platform = std::make_unique<THeadlessGuiPlatform>();
    r->host = std::make_unique<room_fakes::TFakeRoomHost>();
    r->room = std::make_unique<TCustomRoomConfig>(r->host.get(), QStringLiteral("rcus_bench"));
    r->control = std::make_unique<TCustomRoomCtrl>(
        r->host.get(), TControlRequestMode::crmOffline, QStringLiteral("rcus_bench"), 1, r->room.get());
    r->control->start();
    for (int m = 0; m < kMembers; ++m) {
      auto user = std::make_unique<TUser>(false);
      user->SetID(kSender + quint32(m));
      user->SetName(QStringLiteral("Member %1").arg(m));
      r->control->userConnect(QString::number(kSender + m), std::move(user), QString(), QString(), false);
    }
    r->room->setApplyMode(2);
    fillBenchParams(r->room->get(u"c__"), kCustomParams, 0);
    fillBenchParams(r->room->get(u"s__"), kServerParams, 0);
    for (int m = 0; m < kMembers; ++m)
      fillBenchParams(r->control->getUser(m)->PrivateSection(), kPrivateParams, 0);
    r->control->setManager(kSender);
    r->room->setApplyMode(0);
    // The room script's own parameters follow the manager's rule, as prepared ones do.
    TCustomRoomConfig::SetDefaultRule(*r->room->get(u"c__"), TRoomRule::Manager);
    r->room->resetChanged();
    for (int variant : {0, 1}) {
      r->changes[variant] = {TVariant(changeTerm(variant)), TVariant(QStringLiteral("nosynchd")), TVariant(0)};
      r->changeJson[variant] = changeJson(variant);
    }
    r->stateJson = stateJson(*r);
    return r;
  }();
  return *made;
}

void oursSynch(benchmark::State& run)
{
  TRoom& r = room();
  const QString sender = QString::number(kSender);
  int variant = 0;
  for (auto _ : run) {
    variant ^= 1;
    const QString reply =
        r.control->requestProcessing(QStringLiteral("en"), QStringLiteral("synch"), r.changes[variant], sender);
    if (reply != u"ok") {
      run.SkipWithError(reply.left(200).toStdString().c_str());
      break;
    }
    r.control->flushNotifications();
  }
}

void rapidSynch(benchmark::State& run)
{
  TRoom& r = room();
  rapidjson::Document state;
  state.Parse(r.stateJson.c_str(), r.stateJson.size());
  int variant = 0;
  for (auto _ : run) {
    variant ^= 1;
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    state.Accept(writer);
    benchmark::DoNotOptimize(buffer.GetString());
    rapidjson::Document change;
    change.Parse(r.changeJson[variant].c_str(), r.changeJson[variant].size());
    benchmark::DoNotOptimize(change.HasParseError());
  }
}

const TPair kPairs[] = {
    {"room_synch", oursSynch, rapidSynch, "rapidjson"},
};

} // namespace

int main(int argc, char** argv)
{
  return runPairedBenchmarks(
      argc, argv, kPairs, benchmark::kMicrosecond, "Member's synch / RapidJSON (time ratio):", [] { (void)room(); });
}
