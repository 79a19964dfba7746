// The chat room screen's harness: the room screen's fixture with the recording chat panel as
// "TChatPanel" (a panel a script adds to the chat room screen itself becomes the room's chat
// panel, as the chat panel control registers itself), the audio library for the screens' own
// sounds, and the development chat lobby (data/dev/rcha/lobby) taken to Done.
#pragma once

#include "media/AudioManager.h"
#include "media/Sound.h"
#include "media/SoundLibrary.h"
#include "rooms/ChatRoomInterf.h"
#include "screens/dialogs/RoomDev.h"
#include "tests/rooms/RecordingChatPanel.h"
#include "tests/rooms/RoomInterfFixture.h"

#include <QHash>

namespace room_test {

class ChatRoomFixture : public RoomInterfFixture {
protected:
  void SetUp() override
  {
    RoomInterfFixture::SetUp();
    AudioInit(-1, -1, -1);
    fPanels = std::make_unique<ChatPanelScope>([](TContainer& owner, TRecordingChatPanel& panel) {
      if (auto* room = dynamic_cast<TChatRoomInterf*>(&owner))
        room->SetChatPanel(&panel);
    });
  }
  void TearDown() override
  {
    // The rooms' sounds go before the audio library.
    closeAll();
    fPanels.reset();
    AudioDone();
    RoomInterfFixture::TearDown();
  }

  // A development instance of the chat lobby: the managing one (aServerID 0) activated with its
  // settings panel open, or a client of the managing instance aManager (not yet linked).
  TChatRoomInterf* openLobby(const QString& aName = u"@lobby"_s, quint32 aServerID = 0)
  {
    auto* room = open<TChatRoomInterf>(aName, TControlRequestMode::crmInternet, aServerID);
    drain();
    return room;
  }
  // The managing instance taken through its settings panel to Done.
  TChatRoomInterf* doneLobby()
  {
    TChatRoomInterf* room = openLobby();
    confirmSettings(*room);
    return room;
  }
  // One more instance of the managing room aManager, linked as the development menu links a
  // client; the queue has run.
  template <class R = TChatRoomInterf> R* joinClient(TChatRoomInterf& aManager)
  {
    auto* client = open<R>(u"@lobby"_s, TControlRequestMode::crmInternet, aManager.ServerID());
    aManager.RoomDev()->addClient(client->RoomDev());
    drain();
    return client;
  }
  // The recording panel of the room; nullptr when it has none.
  static TChatPanelRecorder* panelOf(TChatRoomInterf& aRoom)
  {
    return dynamic_cast<TChatPanelRecorder*>(aRoom.ChatPanel());
  }
  static bool playing(TAudioManager& aStore, const QString& aName) { return aStore.GetSounds(aName)->isPlay(); }
  static QStringList sounds()
  {
    QStringList lines;
    for (const QString& line : screen_fakes::trace())
      if (line.startsWith(u"sound "_s))
        lines << line;
    return lines;
  }

private:
  std::unique_ptr<ChatPanelScope> fPanels;
};

} // namespace room_test
