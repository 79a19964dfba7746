// An in-process development room: one managing instance and N client instances, each a fake
// room host with its own configuration and control, the clients linked to the manager as the
// development loaders link them. Every client request goes through its control's routing to
// the managing control, as in a developer's several windows of one room. The managing
// control's flush hands its notifications to a recording room-control entry, on the fixture's
// virtual clock.
#pragma once

#include "screens/main/RoomScreen.h"
#include "tests/rooms/RoomRequestFixture.h"

#include <QStringList>

#include <memory>
#include <vector>

namespace room_test {

// The room-control entry of the harness: the text of each flush, in order.
class TRecordingEntry : public IRoomControlEntry {
public:
  void ProcessRoomNotifications(const QString& aText) override { Texts << aText; }
  // The lines of every flush so far, in order.
  QStringList lines() const { return Texts.join(u'\r').split(u'\r', Qt::SkipEmptyParts); }
  QStringList Texts;
};

// One window of the room.
struct TRoomInstance {
  TRoomInstance(const QString& aScreenId, quint32 aOwnId, const QString& aProgram)
  {
    Host = std::make_unique<TFakeRoomHost>(aProgram);
    Host->Mode = TControlRequestMode::crmDevel;
    Host->DevLoader = true;
    Host->Me->SetID(aOwnId);
    Host->Me->SetName(u"user"_s + QString::number(aOwnId));
    Room = std::make_unique<TCustomRoomConfig>(Host.get(), aScreenId);
    Control =
        std::make_unique<TCustomRoomCtrl>(Host.get(), TControlRequestMode::crmDevel, aScreenId, aOwnId, Room.get());
    Host->Control = Control.get();
  }
  ~TRoomInstance()
  {
    Host->Control = nullptr;
    Control.reset();
    Room.reset();
  }
  // A request of this window; the reply its callback heard before the routing returned.
  QString send(const QString& aName, const TVariantDynArray& aParams)
  {
    QString heard = u"<none>"_s;
    Control->sendRequest(
        aName,
        aParams,
        nullptr,
        false,
        [&](TRequestStatus, const QString&, const QString& reply) { heard = reply; },
        nullptr,
        QString());
    return heard;
  }
  QString key() const { return QString::number(Host->Me->ID()); }

  std::unique_ptr<TFakeRoomHost> Host;
  std::unique_ptr<TCustomRoomConfig> Room;
  std::unique_ptr<TCustomRoomCtrl> Control;
};

class TRoomHarness : public TRequestFixture {
public:
  void TearDown() override
  {
    Clients.clear();
    Manager.reset();
    TRequestFixture::TearDown();
  }
  // The managing window (own id 2, started) and aCount clients with ids 10, 11, ... The
  // managing window's program (the request fixture's unless given) sees its room as "room",
  // its control as "control" and its screen as "self", and must define PrepCustom and
  // PrepPrivate.
  void open(const QString& aScreenId, qsizetype aCount, const QString& aProgram = kRequestProgram)
  {
    Manager = std::make_unique<TRoomInstance>(aScreenId, 2, aProgram);
    Manager->Host->Manager = true;
    Manager->Host->Entry = &Entry;
    TScriptEngine& engine = *Manager->Host->Engine();
    engine.Publish(u"room"_s, Manager->Room.get());
    engine.Publish(u"control"_s, Manager->Control.get(), u"TCustomRoomCtrl"_s);
    engine.Publish(u"self"_s, Manager->Host.get());
    Manager->Room->OnPrepareCustomParams.Bind(engine.Engine().FindProc(u"PrepCustom"_s));
    Manager->Room->OnPrepareUserPrivateParams.Bind(engine.Engine().FindProc(u"PrepPrivate"_s));
    Manager->Control->start();
    Manager->Room->resetChanged();
    for (qsizetype i = 0; i < aCount; ++i) {
      Clients.push_back(std::make_unique<TRoomInstance>(aScreenId, quint32(10 + i), QString()));
      Manager->Host->addClient(*Clients.back()->Host);
    }
  }

  std::unique_ptr<TRoomInstance> Manager;
  std::vector<std::unique_ptr<TRoomInstance>> Clients;
  TRecordingEntry Entry;
};

} // namespace room_test
