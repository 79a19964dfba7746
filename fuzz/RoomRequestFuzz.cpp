// Fuzz target of the room requests a served room answers: each input line is one request, its
// fields separated by tabs (name, the requester's key, then the parameters as texts), run in
// order on a fresh offline room with two shared parameters, a private "hand" per member, an
// intercept that raises, and the members 10, 30 (with a public section) and 40 (not done).
// Nothing may escape requestProcessing; after every request the configuration is out of its
// batch (apply state 0, no sender, unlocked); and after every "err:" reply to "synch" its term
// text (every section, every parameter) is as it was before the request.
#include "appcore/AppCoreScripts.h"
#include "config/ConfigSection.h"
#include "net/NetScripts.h"
#include "platform/headless/HeadlessGuiPlatform.h"
#include "rooms/RoomConfig.h"
#include "rooms/RoomControl.h"
#include "rooms/RoomScripts.h"
#include "scripter/ScriptMainLoop.h"
#include "scripter/ScriptParser.h"
#include "tests/rooms/FakeRoomHost.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

using namespace Qt::StringLiterals;

// Texts longer than this reach no new code, and only slow every run down.
constexpr size_t kMaxInput = 16 * 1024;
// Requests per input: enough for a join, a change and a leave to meet.
constexpr qsizetype kMaxRequests = 16;
constexpr quint32 kServerId = 77;

const QString kProgram = uR"(
procedure PrepCustom(Sender: TObject);
begin
  TConfigSection(Sender).addGlobalParam('score', cpInt, 0, false);
  TConfigSection(Sender).addGlobalParam('turn', cpStr, '', false);
end;
procedure PrepPrivate(Sender: TObject);
begin
  TConfigSection(Sender).addGlobalParam('hand', cpStr, '', false);
end;
procedure Boom(Sender: TObject);
begin
  raise Exception.Create('boom');
end;
begin
end
)"_s;

void require(bool condition)
{
  if (!condition)
    std::abort();
}

// The desktop and the room's host with its compiled program, made once.
struct TScene {
  THeadlessGuiPlatform Platform;
  std::unique_ptr<room_fakes::TFakeRoomHost> Host;

  TScene()
  {
    SetScriptMainLoop(&Platform.mainLoop());
    THtScriptParser* global = GetScriptGlobal();
    RegisterAppCoreScripts(global);
    RegisterNetScripts(global);
    RegisterRoomScripts(global);
    Host = std::make_unique<room_fakes::TFakeRoomHost>(kProgram);
    Host->Me->SetID(2);
    Host->NotDone = {40};
  }
  TScriptFunc* proc(const QString& aName) const { return Host->Engine()->Engine().FindProc(aName); }
};

TScene& scene()
{
  static TScene* instance = new TScene(); // lives for the whole run
  return *instance;
}

std::unique_ptr<TUser> member(quint32 aId)
{
  auto u = std::make_unique<TUser>(false);
  u->SetID(aId);
  return u;
}

QString everything(TCustomRoomConfig& aRoom)
{
  return aRoom.Serialize(false, true, false, false, true);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  if (size == 0 || size > kMaxInput)
    return 0;
  TScene& s = scene();
  const QString screenId = u"rcus_room"_s;
  TCustomRoomConfig room(s.Host.get(), screenId);
  auto control =
      std::make_unique<TCustomRoomCtrl>(s.Host.get(), TControlRequestMode::crmOffline, screenId, kServerId, &room);
  room.OnPrepareCustomParams.Bind(s.proc(u"PrepCustom"_s));
  room.OnPrepareUserPrivateParams.Bind(s.proc(u"PrepPrivate"_s));
  control->start();
  control->requestIntercept(u"roll"_s)->onRequest.Bind(s.proc(u"Boom"_s));
  for (quint32 id : {10u, 30u, 40u})
    control->userConnect(QString::number(id), member(id), QString(), QString(), false);
  TConfigSection* publicSection = room.get(u"u__30");
  publicSection->addGlobalParam(u"chat"_s, TConfigParamType::cpBool, true, false);
  control->findUserByName(u"30"_s)->SetPublicSection(publicSection);

  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
  qsizetype requests = 0;
  for (const QString& line : text.split(u'\n')) {
    if (++requests > kMaxRequests)
      break;
    const QStringList fields = line.split(u'\t');
    TVariantDynArray params;
    for (qsizetype i = 2; i < fields.size(); ++i)
      params.append(TVariant(fields[i]));
    const QString name = fields[0];
    const QString user = fields.size() > 1 ? fields[1] : QString();
    const QString before = everything(room);
    QString reply;
    try {
      reply = control->requestProcessing(u"en"_s, name, params, user);
    } catch (...) {
      std::abort();
    }
    require(room.ApplyMode() == 0 && room.Sender() == nullptr && !room.Locked());
    if (name == u"synch" && reply.startsWith(u"err:"))
      require(everything(room) == before);
  }
  control.reset();
  s.Platform.mainLoop().drain();
  return 0;
}
