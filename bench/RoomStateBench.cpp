// Speed of the room-state text of a served room beside RapidJSON on the same state as JSON, in
// the same run. The state: 4 members, each with a private section of 15 parameters, and the
// room's "c__" (200) and "s__" (40) sections: 300 parameters, with the value mix of
// ConfigTermBench (integers, texts, Booleans, doubles, enumerations). The JSON holds the same
// lines: the public sections, "s__", the timer line and one object per member (key, record,
// private parameters).
//   write: serializeData beside RapidJSON writing the document;
//   read:  unserializeData of two states in turn (every value changes, the members stay)
//          beside RapidJSON parsing into a fresh document.
#include "bench/PairedBench.h"
#include "bench/RapidJsonAnchor.h"
#include "config/ConfigParam.h"
#include "net/User.h"
#include "platform/headless/HeadlessGuiPlatform.h"
#include "rooms/RoomConfig.h"
#include "rooms/RoomControl.h"
#include "tests/rooms/FakeRoomHost.h"

#include <memory>
#include <string>

namespace {

using enum TConfigParamType;

constexpr int kMembers = 4;
constexpr int kPrivateParams = 15;
constexpr int kCustomParams = 200;
constexpr int kServerParams = 40;

// One served room and two room-state texts of different values, with the JSON of the first.
struct TRoomState {
  std::unique_ptr<THeadlessGuiPlatform> platform;
  std::unique_ptr<room_fakes::TFakeRoomHost> host;
  std::unique_ptr<TCustomRoomConfig> room;
  std::unique_ptr<TCustomRoomCtrl> control;
  QString texts[2];
  std::string json;
};

// The parameters of a section, registered with the values of the variant (0 or 1).
void fill(TConfigSection* aSection, int aCount, int aVariant)
{
  for (int p = 0; p < aCount; ++p) {
    const QString name = QStringLiteral("p%1").arg(p);
    const int seed = p * 7 + aVariant;
    switch (p % 5) {
    case 0: aSection->addGlobalParam(name, cpInt, seed, false); break;
    case 1: aSection->addGlobalParam(name, cpStr, QStringLiteral("player %1 text").arg(seed), false); break;
    case 2: aSection->addGlobalParam(name, cpBool, (seed & 1) != 0, false); break;
    case 3: aSection->addGlobalParam(name, cpFloat, seed / 8.0, false); break;
    default: aSection->addGlobalParam(name, cpEnum, seed % 4, false); break;
    }
  }
}

// Every parameter of the room in the variant's values (registered anew: addGlobalParam resets a
// parameter to the default it is given).
void setVariant(TRoomState& aState, int aVariant)
{
  aState.room->setApplyMode(2);
  fill(aState.room->get(u"c__"), kCustomParams, aVariant);
  fill(aState.room->get(u"s__"), kServerParams, aVariant);
  for (int m = 0; m < kMembers; ++m)
    fill(aState.control->getUser(m)->PrivateSection(), kPrivateParams, aVariant);
  aState.room->setApplyMode(0);
}

std::string jsonOf(TRoomState& aState)
{
  rapidjson::Document doc;
  doc.SetObject();
  auto& alloc = doc.GetAllocator();
  rapidjson::Value common(rapidjson::kObjectType);
  for (qsizetype s = 0; s < aState.room->count(); ++s) {
    TConfigSection* section = aState.room->sectionAt(s);
    common.AddMember(
        rapidjson::Value(section->Name().toStdString().c_str(), alloc), sectionJson(section, alloc), alloc);
  }
  doc.AddMember("common", common, alloc);
  doc.AddMember("server", sectionJson(aState.room->get(u"s__"), alloc), alloc);
  doc.AddMember("timers", "*", alloc);
  rapidjson::Value members(rapidjson::kArrayType);
  for (int m = 0; m < kMembers; ++m) {
    TUser* user = aState.control->getUser(m);
    rapidjson::Value member(rapidjson::kObjectType);
    member.AddMember("key", rapidjson::Value(std::to_string(user->ID()).c_str(), alloc), alloc);
    member.AddMember("record", rapidjson::Value(user->Serialize().toStdString().c_str(), alloc), alloc);
    member.AddMember("private", sectionJson(user->PrivateSection(), alloc), alloc);
    members.PushBack(member, alloc);
  }
  doc.AddMember("members", members, alloc);
  return jsonText(doc);
}

TRoomState& state()
{
  static TRoomState* made = [] {
    auto* s = new TRoomState;
    s->platform = std::make_unique<THeadlessGuiPlatform>();
    s->host = std::make_unique<room_fakes::TFakeRoomHost>();
    s->room = std::make_unique<TCustomRoomConfig>(s->host.get(), QStringLiteral("rcus_bench"));
    s->control = std::make_unique<TCustomRoomCtrl>(
        s->host.get(), TControlRequestMode::crmOffline, QStringLiteral("rcus_bench"), 1, s->room.get());
    s->control->start();
    for (int m = 0; m < kMembers; ++m) {
      auto user = std::make_unique<TUser>(false);
      user->SetID(quint32(100 + m));
      user->SetName(QStringLiteral("Member %1").arg(m));
      s->control->userConnect(QString::number(100 + m), std::move(user), QString(), QString(), false);
    }
    for (int variant : {1, 0}) {
      setVariant(*s, variant);
      s->texts[variant] = s->control->serializeData();
    }
    s->json = jsonOf(*s);
    return s;
  }();
  return *made;
}

void oursWrite(benchmark::State& run)
{
  TRoomState& s = state();
  for (auto _ : run) {
    QString text = s.control->serializeData();
    benchmark::DoNotOptimize(text.data());
  }
  run.SetBytesProcessed(int64_t(run.iterations()) * s.texts[0].size());
}

void oursRead(benchmark::State& run)
{
  TRoomState& s = state();
  int variant = 0;
  for (auto _ : run) {
    variant ^= 1;
    s.control->unserializeData(s.texts[variant]);
  }
  run.SetBytesProcessed(int64_t(run.iterations()) * s.texts[0].size());
}

void rapidWrite(benchmark::State& run)
{
  rapidjsonWriteLoop(run, state().json);
}

void rapidRead(benchmark::State& run)
{
  rapidjsonParseLoop(run, state().json);
}

const TPair kPairs[] = {
    {"room_state_write", oursWrite, rapidWrite, "rapidjson"},
    {"room_state_read", oursRead, rapidRead, "rapidjson"},
};

} // namespace

int main(int argc, char** argv)
{
  return runPairedBenchmarks(
      argc, argv, kPairs, benchmark::kMicrosecond, "Room-state text / RapidJSON (time ratio):", [] { (void)state(); });
}
