// TChatRoomInterf, the screen of a chat room ("rcha_<name>_<server id>"): a user room whose
// members exchange text and voice messages, hear each other join and leave, switch their own
// chat on and off ("chat_on_off", Ctrl+F5) and may enter invisibly ("^" in the name). Its
// script builds the visible chat with a chat panel (ChatPanelLink.h), which the screen takes
// when the script adds it to the screen itself; the push dispatcher's "txt" and "voice" reach
// that panel. A "%" in the name opens the room with the chat off. Game rooms derive from it.
//
// Sources: ChatRoomInterf.cpp (construction, the room's life, invisibility, blocking, the
// chat panel and the messages), ChatRoomMenus.cpp (the chat switch) and ChatRoomVoice.cpp
// (voice messages and their hold-to-talk keys, VoiceKeys.h).
//
// Deviations:
//  - The local user's invisibility reaches the room through the user's program handler
//    (TUser::InvisibleChangedHandler) of the room's own copy of the user, so the user's script
//    event stays the room program's.
//  - The status bar is the custom room's (the first panel of the window's, shown exactly while
//    its text is not blank, the announce menu following it).
//  - Done shows the chat switch once the script's panel is there (the menus are built before
//    the room program's Done adds it, so the switch would stay hidden and disabled until the
//    member's first chat change).
//  - A voice message's receiver of recorded blocks is set only once the recorder started
//    recording for it: a start the recorder refuses (another screen records) leaves that
//    screen's receiver alone.
//  - "A recording runs" (VoiceRecording, which the panel and the voice keys ask) means this
//    screen's message records: another room's message is neither ended nor answered for by
//    this screen. A message still recording when the room finishes is finished and sent
//    before its buffer goes.
//  - Discarded audio never reaches the next message: the recorder's queue is cleared when a
//    message too short to send is dropped (and at every start of the recorder).
//
// Kept quirk (TChatRoomQuirk::ShortCutUnreached): applyVoiceKeys replaces the window's key-down
// and key-up handlers, so the script's onShortCut is never reached in chat and game rooms;
// menu shortcuts, which are the window's actions, still work.
//
// Main thread only.
#pragma once

#include "config/LiveRef.h"
#include "rooms/ChatPanelLink.h"
#include "rooms/ChatVoiceLink.h"
#include "rooms/UserRoomInterf.h"

#include <QBuffer>

#include <memory>

// Kept quirks of the chat room screen, each tested by its name.
enum class TChatRoomQuirk : quint8 {
  // The voice keys take the window's key-down and key-up handlers, whatever the voice method:
  // the script's onShortCut is not reached in a chat or game room.
  ShortCutUnreached,
};

class TChatRoomInterf : public TUserRoomInterf, public IChatPanelHost, public IChatVoiceRoom {
public:
  // The kind prefix of the chat room's identifiers.
  static constexpr QStringView kKind = u"rcha";
  // The chat switch of the manage menu, shown to every member.
  static constexpr QStringView kChatItem = u"chat_on_off";
  static constexpr QStringView kChatShortCut = u"Ctrl+F5";
  // How long a refused chat switch is announced (ms).
  static constexpr int kRefusedAnnounceMs = 3000;

  // As the user room with the kind "rcha": a "@" name gets a TChatRoomDev.
  explicit TChatRoomInterf(const TRoomStart& aStart);
  ~TChatRoomInterf() override;

  static const TClassInfo& ScriptClassInfo();

  // --- The chat panel ---
  IChatPanel* ChatPanel() const override;
  // Stores the panel (an object that lives as a control of the screen); nullptr forgets it.
  void SetChatPanel(IChatPanel* p);
  // Sends "msgtxt" with [aTo, Base64 of aText] through the control; whether it was accepted.
  bool sendText(const QString& aText, const QString& aTo);

  // --- The chat switch (ChatRoomMenus.cpp) ---
  // With aReadState the default chat is the pending value of the local user's public "chat";
  // then the item shows, captioned by the chat's state, once the room has a chat panel.
  void updateChatMenu(bool aReadState);
  void chatMenuClick();
  TCustomMenuItem* ChatMenuItem() const { return fChatMenuItem; }
  bool DefChat() const { return fDefChat; }

  // --- Virtual operations the chat room adds, after the room screen's ---
  // Toggles u's public "chat" in one synchronisation; a refusal puts the room back, plays
  // "error.ogg" and announces "_app_available_to_manager_only".
  virtual void switchUserChat(TUser* u);
  // The local user's invisibility changed (and once at Done): a room entered invisibly closes
  // when its user becomes visible; else the panel's input follows the invisibility.
  virtual void invisibleChanged(TObject* Sender);
  // The local user blocked (aAdded) or unblocked the member aID.
  void onBlockedChanged(TObject* Sender, quint32 aID, bool aAdded);

  // --- Voice messages (ChatRoomVoice.cpp) ---
  // A voice message's chunks: one is sent as soon as the audio collected exceeds this.
  static constexpr qsizetype kVoiceChunkBytes = 16000;
  // The last intermediate chunk's number: the next overflow ends the message.
  static constexpr quint32 kVoiceLastChunk = 30;
  // A message ended before its first chunk went out is sent only from this size on.
  static constexpr qsizetype kVoiceShortestBytes = 10000;

  // Starts recording a message to aTo into the voice buffer; the speech stops, and
  // "record_start.ogg" plays, or "error.ogg" when the recorder refused.
  bool startVoiceMessage(const QString& aTo) override;
  // Stops the recording and sends the last chunk, or drops a message too short ("error.ogg");
  // whether the recorder stopped.
  bool finishVoiceMessage() override;
  bool VoiceRecording() const override;
  // The recorder's receiver: the block joins the buffer, which goes out as a chunk once it
  // exceeds kVoiceChunkBytes; past kVoiceLastChunk the message ends.
  void voiceBlockRecorded(TObject* Sender, const char* aBlock, quint32 aLength);
  // Sends "msgvc" with [fVoiceTo, aLast, fVoiceChunk, the buffer compressed or "*"] and adds
  // the chunk to the panel's history; the buffer is emptied.
  void sendVoiceChunk(bool aLast);
  // Withdraws a pending delayed start and ends a running message through the panel.
  void stopVoice();
  // The window lost the focus: a running message is sent. False without a chat panel.
  bool deactivateVoice() override;
  // The delayed (or immediate) start of the hold-to-talk controls. The Alt held in the
  // gesture is claimed from the window's menu bar (TNativeForm::claimHeldAlt).
  void beginVoice();
  // Binds the window's key-down and key-up to KeyDown and KeyUp for the voice methods 1 to
  // 21, clears both otherwise (TChatRoomQuirk::ShortCutUnreached).
  void applyVoiceKeys();
  // The window's key preview while the voice keys are applied; a consumed key becomes 0.
  void KeyDown(quint16& aKey, quint16 aShift) override;
  void KeyUp(quint16& aKey, quint16 aShift) override;
  void StatusBarMouseDown(TObject* Sender, TMouseButton Button, quint16 Shift, qint32 X, qint32 Y) override;
  void StatusBarMouseUp(TObject* Sender, TMouseButton Button, quint16 Shift, qint32 X, qint32 Y) override;
  bool VoiceHold() const { return fVoiceHold; }
  quint32 VoiceChunk() const { return fVoiceChunk; }

  // --- Overrides of the room screen ---
  TRoomKind RoomKind() const override { return TRoomKind::Chat; }
  void Clear() override;
  void Downtime(const QString& aParam) override;
  void Done() override;
  void parseRoomName(QString& aName) override;
  void startRoom(TControlRequestMode aMode,
                 const QString& aKind,
                 const QString& aName,
                 quint32 aServerID,
                 const TVariantDynArray& aParams,
                 int aCntGenParams) override;
  void finishRoom() override;
  void buildManageMenu() override;
  void updateManageMenu() override;
  // The user room's lines; then every "o" line leaves aLines.
  bool parseReplyLines(QStringList& aLines, bool aApply) override;

  // --- The push dispatcher's messages ---
  bool HasChatPanel() const override { return ChatPanel() != nullptr; }
  void addTextMessage(TUser* aSender, TUser* aAddressee, const QString& aText, bool aNotify) override;
  void addVoiceMessage(
      TUser* aSender, TUser* aAddressee, const QString& aData, bool aNew, bool aLast, bool aNotify) override;

protected:
  // For a kind derived from the chat room: its construction calls constructRoom itself.
  TChatRoomInterf(const TRoomStart& aStart, QStringView aKind);

  void DestroyScript() override;
  void ResetMenus() override;
  std::unique_ptr<TCustomRoomConfig> createRoomConfig() override;
  std::unique_ptr<TCustomRoomCtrl> createRoomControl(TControlRequestMode aMode, quint32 aServerID) override;
  std::unique_ptr<TCustomDev> createRoomDev(const QString& aName) override;

  // --- Voice ---
  bool fVoiceHold = false;
  // The raw audio of the voice chunk being collected, from startRoom to finishRoom.
  std::unique_ptr<QBuffer> fVoiceBuffer;
  quint32 fVoiceChunk = 0;
  QString fVoiceTo;
  // Whether this screen's message has the recorder (from its start to finishVoiceMessage).
  bool fVoiceStarted = false;

private:
  // The delayed beginVoice, posted with this token as its owner so that withdrawing it drops
  // nothing else of the screen.
  void postBeginVoice();
  void withdrawBeginVoice();
  // The local user's invisibility and blocked-list events reach this screen.
  void bindUserEvents();

  // The panel, an object of the screen's controls, read only while it lives.
  TLiveRef<TObject> fChatPanelObject;
  IChatPanel* fChatPanel = nullptr;
  TCustomMenuItem* fChatMenuItem = nullptr;
  const char fBeginVoiceToken = 0;
};
