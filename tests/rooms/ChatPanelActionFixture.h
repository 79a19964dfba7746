// The chat panel's harness (ChatPanelFixture.h) for the panel's actions: the development
// lobby's managing instance at Done with its announcements ended, the parts' native controls,
// the beeps, and a game room screen that stands in for the games library's (its answers set by
// the test, what it is asked to do written down), which also stands in for the voice
// recording.
#pragma once

#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "cross_controls/leaves/Button.h"
#include "cross_controls/leaves/TextEdit.h"
#include "cross_controls/lists/ListView.h"
#include "cross_controls/menus/MenuItem.h"
#include "cross_controls/menus/MenuItemList.h"
#include "platform/NativeEdits.h"
#include "platform/headless/HeadlessNativeControl.h"
#include "rooms/ChatPanel.h"
#include "rooms/ChatVoiceLink.h"
#include "scripter/ClassBuilder.h"
#include "tests/rooms/ChatPanelFixture.h"

namespace room_test {

// A chat room screen acting as a game room: what the panel asks of a game room answers as the
// test sets, and what it asks a game room to do is written down.
class TFakeGameRoom : public TChatRoomInterf, public IChatGameRoom {
public:
  explicit TFakeGameRoom(const TRoomStart& aStart) : TChatRoomInterf(aStart) {}
  // Scripts see it as the chat room it is.
  static const TClassInfo& ScriptClassInfo()
  {
    static const TFiledClass filed(
        TClassBuilder<TFakeGameRoom>(u"TFakeGameRoom"_s, u"tests"_s, &TChatRoomInterf::ScriptClassInfo()).Build());
    return filed.Info;
  }

  bool HasMyPlayer() const override { return MyPlayer; }
  bool chatEnabled() const override { return ChatOn; }
  bool canPlay(TUser* aUser, bool aResourcesOnly) const override
  {
    Q_UNUSED(aUser);
    return aResourcesOnly ? HasResources : PlaysFully;
  }
  void switchViewerOnly(TUser* aUser) override { Calls << u"viewer-only "_s + QString::number(aUser->ID()); }
  bool GameRunning() const override { return Running; }
  void switchUserChat(TUser* u) override { Calls << u"switch chat "_s + QString::number(u->ID()); }

  // The voice message stands in for the recorder's: started when Recordable.
  bool startVoiceMessage(const QString& aTo) override
  {
    Calls << u"start voice "_s + aTo;
    Recording = Recordable;
    return Recording;
  }
  bool finishVoiceMessage() override
  {
    Calls << u"finish voice"_s;
    Recording = false;
    return true;
  }
  bool VoiceRecording() const override { return Recording; }

  bool ChatOn = true;
  bool HasResources = true;
  bool PlaysFully = true;
  bool Running = false;
  bool MyPlayer = false;
  bool Recordable = true;
  bool Recording = false;
  QStringList Calls;
};

class ChatPanelActionFixture : public ChatPanelFixture {
protected:
  void SetUp() override
  {
    ChatPanelFixture::SetUp();
    static const bool registered = [] {
      GetScriptGlobal()->RegisterClass(TFakeGameRoom::ScriptClassInfo());
      return true;
    }();
    (void)registered;
  }

  // The lobby's managing instance at Done with its panel (R: the chat room or the game room
  // stand-in).
  template <class R = TChatRoomInterf> R* lobby()
  {
    auto* room = open<R>(u"@lobby"_s, TControlRequestMode::crmInternet, 0);
    drain();
    confirmSettings(*room);
    settle();
    EXPECT_NE(chatPanel(*room), nullptr);
    return room;
  }
  // The room's status bar shows aText, which stays aMs and then gives way to aBefore.
  void expectShownFor(TChatRoomInterf& aRoom, const QString& aText, int aMs, const QString& aBefore)
  {
    EXPECT_EQ(aRoom.GetstatusBar(), aText);
    loop().advance(aMs - 1);
    drain();
    EXPECT_EQ(aRoom.GetstatusBar(), aText);
    loop().advance(2);
    drain();
    EXPECT_EQ(aRoom.GetstatusBar(), aBefore);
  }
  // The announcements made so far end (the status bar rests).
  void settle()
  {
    loop().advance(kSettleMs);
    drain();
  }
  static constexpr int kSettleMs = 20000;

  static THeadlessNativeControl& native(TCustomControl& aControl)
  {
    return static_cast<THeadlessNativeControl&>(*aControl.Obj());
  }
  // Makes aRow the history's current row (focused, as the user's arrow keys do).
  static void focusRow(TChatPanel& aPanel, qint32 aRow)
  {
    aPanel.History()->SetItemIndex(aRow);
    aPanel.onHistoryFocus();
  }
  // Enter on the history's current row.
  void enterOnHistory(TChatPanel& aPanel)
  {
    aPanel.onHistoryClick();
    drain();
  }
  int beeps() { return fPlatform->desktopDialogs().beeps(); }
};

} // namespace room_test
