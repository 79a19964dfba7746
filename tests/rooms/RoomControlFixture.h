// A room control over the recording host: the room's configuration made with the host as its
// screen, a control that records what its Done, Log and initUserParams were given (and leaves chosen
// members without a private part), and members made by id.
#pragma once

#include "net/User.h"
#include "rooms/RoomConfig.h"
#include "rooms/RoomControl.h"
#include "tests/rooms/RoomFixture.h"

#include <QSet>
#include <QStringList>

#include <memory>

namespace room_test {

// The base control, with its Log and initUserParams written down.
class TRecordingControl : public TCustomRoomCtrl {
public:
  using TCustomRoomCtrl::TCustomRoomCtrl;
  void Log(const QString& s) override { LogLines << s; }
  void initUserParams(TUser* u, const QString& aPrivate, const QString& aPublic) override
  {
    InitCalls << QString::number(u->ID()) + u'|' + aPrivate + u'|' + aPublic;
    if (!NoSections.contains(u->ID()))
      TCustomRoomCtrl::initUserParams(u, aPrivate, aPublic);
  }
  void Done(bool afterrestart, bool started) override
  {
    DoneCalls << QStringList{boolText(afterrestart),
                             boolText(started),
                             u"apply"_s,
                             QString::number(Room()->ApplyMode())}
                     .join(u' ');
    TCustomRoomCtrl::Done(afterrestart, started);
  }
  static QString boolText(bool aValue) { return aValue ? u"true"_s : u"false"_s; }
  QStringList DoneCalls;
  QStringList LogLines;
  QStringList InitCalls;
  // Members this control gives no private part, as a derived control may choose.
  QSet<quint32> NoSections;
};

class TRoomControlFixture : public TRoomFixture {
public:
  using TRoomFixture::drain;
  using TRoomFixture::loop;

  void TearDown() override
  {
    fControl.reset();
    fRoom.reset();
    fHost.reset();
    TRoomFixture::TearDown();
  }

  // The host over aScript, its configuration and a control of aMode with server id 77; the
  // host's own user has id aOwnId.
  TRecordingControl& makeControl(TControlRequestMode aMode = TControlRequestMode::crmOffline,
                                 const QString& aScript = QString(),
                                 quint32 aOwnId = 2)
  {
    fHost = std::make_unique<TFakeRoomHost>(aScript);
    fHost->Mode = aMode;
    fHost->Me->SetID(aOwnId);
    fRoom = std::make_unique<TCustomRoomConfig>(fHost.get(), u"rcus_room"_s);
    fControl = std::make_unique<TRecordingControl>(fHost.get(), aMode, u"rcus_room"_s, kServerId, fRoom.get());
    return *fControl;
  }

  static std::unique_ptr<TUser> user(quint32 aId, bool aInvisible = false)
  {
    auto u = std::make_unique<TUser>(false);
    u->SetID(aId);
    u->SetInvisible(aInvisible);
    return u;
  }
  // A member under its decimal id.
  TUser* join(quint32 aId, const QString& aPrivate = QString(), const QString& aPublic = QString())
  {
    return fControl->userConnect(QString::number(aId), user(aId), aPrivate, aPublic, false);
  }
  // The routine of the host's script.
  TScriptFunc* proc(const QString& aName) const { return fHost->Engine()->Engine().FindProc(aName); }

  static constexpr quint32 kServerId = 77;
  std::unique_ptr<TFakeRoomHost> fHost;
  std::unique_ptr<TCustomRoomConfig> fRoom;
  std::unique_ptr<TRecordingControl> fControl;
};

} // namespace room_test
