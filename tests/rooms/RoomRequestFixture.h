// A served room for the request protocol's tests: an offline control over the recording host
// whose program gives the room two shared parameters ("score", "turn"), every member a private
// "hand", and handlers for intercepts, vetoes and change rules; members with a public section
// ("u__<id>" with "chat" and "nick") where a test asks for one.
#pragma once

#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "core/VariantConvert.h"
#include "rooms/RoomConfig.h"
#include "rooms/RoomControl.h"
#include "scripter/FunctionBuilder.h"
#include "tests/rooms/RoomFixture.h"

#include <memory>

namespace room_test {

// The room program. Respond writes an intercept's response, as the room scripts will through
// the intercept's Response property.
inline const QString kRequestProgram = uR"(
var SynchCount: integer;
var room: TCustomRoomConfig;
procedure PrepCustom(Sender: TObject);
begin
  TConfigSection(Sender).addGlobalParam('score', cpInt, 0, false);
  TConfigSection(Sender).addGlobalParam('turn', cpStr, '', false);
end;
procedure PrepPrivate(Sender: TObject);
begin
  TConfigSection(Sender).addGlobalParam('hand', cpStr, '', false);
end;
procedure Extra(Sender: TObject);
begin
  TestInterceptRespond(Sender, ' extra ');
end;
procedure Boom(Sender: TObject);
begin
  raise Exception.Create('boom');
end;
procedure Veto(Sender: TObject; var CanClose: boolean);
begin
  CanClose := false;
end;
procedure TooLate(Sender: TObject);
begin
  TCustomRoomChanger(Sender).Error := 'too_late';
end;
procedure BindTooLate;
begin
  room.c__._score.OnChangeQuery := @TooLate;
end;
procedure Synchronized(Sender: TObject);
begin
  SynchCount := SynchCount + 1;
end;
function Synchronizations: integer;
begin
  Result := SynchCount;
end;
begin
  SynchCount := 0;
end
)"_s;

inline void testInterceptRespond(TObject* aSender, QString aText)
{
  if (auto* intercept = dynamic_cast<TRequestIntercept*>(aSender))
    intercept->Response = aText;
}

class TRequestFixture : public TRoomFixture {
public:
  void SetUp() override
  {
    TRoomFixture::SetUp();
    static const bool registered = [] {
      RegisterFunction<&testInterceptRespond>(*GetScriptGlobal(),
                                              u"TestInterceptRespond(Sender: TObject; aText: string);"_s);
      return true;
    }();
    (void)registered;
  }
  void TearDown() override
  {
    fControl.reset();
    fRoom.reset();
    fHost.reset();
    TRoomFixture::TearDown();
  }

  // The served room of that screen id, started; the host's own user has id 2.
  TCustomRoomCtrl& serve(const QString& aScreenId = u"rcus_room"_s,
                         TControlRequestMode aMode = TControlRequestMode::crmOffline)
  {
    fHost = std::make_unique<TFakeRoomHost>(kRequestProgram);
    fHost->Mode = aMode;
    fHost->Me->SetID(2);
    fRoom = std::make_unique<TCustomRoomConfig>(fHost.get(), aScreenId);
    fControl = std::make_unique<TCustomRoomCtrl>(fHost.get(), aMode, aScreenId, kServerId, fRoom.get());
    fHost->Engine()->Publish(u"room"_s, fRoom.get());
    fRoom->OnPrepareCustomParams.Bind(proc(u"PrepCustom"_s));
    fRoom->OnPrepareUserPrivateParams.Bind(proc(u"PrepPrivate"_s));
    fControl->start();
    fRoom->resetChanged();
    return *fControl;
  }
  TScriptFunc* proc(const QString& aName) const { return fHost->Engine()->Engine().FindProc(aName); }

  static std::unique_ptr<TUser> user(quint32 aId)
  {
    auto u = std::make_unique<TUser>(false);
    u->SetID(aId);
    u->SetName(u"user"_s + QString::number(aId));
    return u;
  }
  static QString record(quint32 aId) { return user(aId)->Serialize(); }
  // A member under its decimal id, with a public section when asked.
  TUser* join(quint32 aId, bool aPublic = false)
  {
    TUser* u = fControl->userConnect(QString::number(aId), user(aId), QString(), QString(), false);
    if (aPublic)
      givePublic(u);
    return u;
  }
  void givePublic(TUser* u)
  {
    TConfigSection* section = fRoom->get(QString(u"u__" + QString::number(u->ID())));
    section->addGlobalParam(u"chat"_s, TConfigParamType::cpBool, true, false);
    section->addGlobalParam(u"nick"_s, TConfigParamType::cpStr, QString(u"n" + QString::number(u->ID())), false);
    u->SetPublicSection(section);
  }
  QString request(const QString& aName, const TVariantDynArray& aParams, const QString& aUser)
  {
    return fControl->requestProcessing(u"en"_s, aName, aParams, aUser);
  }
  // The public sections as the start reply's first line writes them.
  QString common() const { return fRoom->Serialize(false, false, false, true, false); }
  // Every section, every parameter: what a failed synch must leave unchanged.
  QString everything() const { return fRoom->Serialize(false, true, false, false, true); }
  quint64 counter() const { return varToUInt64(fRoom->findSection(u"c__")->find(u"id")->GetValue()); }

  static constexpr quint32 kServerId = 77;
  std::unique_ptr<TFakeRoomHost> fHost;
  std::unique_ptr<TCustomRoomConfig> fRoom;
  std::unique_ptr<TCustomRoomCtrl> fControl;
};

} // namespace room_test
