// TChatPanel, the accessible control that shows a room's chat (script class "TChatPanel",
// made by a container's "addChatPanel"): the history list "messages" whose rows are entries
// (HistoryItem.h) read as sentences, the one-line edit "edit" with the button "send", the
// hold-to-talk button "voice", and the history's menu of friend actions on the focused entry's
// user. It is the chat room screen's IChatPanel.
//
// Layout: column-reverse, so the toolbar (edit, send, voice) lies at the bottom and the
// history fills the rest above it.
//
// Sources: ChatPanel.cpp (construction, layout, menu, focus, input state, the adders),
// ChatPanelActions.cpp (activation, the friend actions, text input, the voice button and the
// history's destruction), ChatPanelVoice.cpp (voice entries' data).
//
// Main thread only.
#pragma once

#include "cross_controls/forms/Container.h"
#include "rooms/ChatPanelLink.h"
#include "rooms/HistoryItem.h"

class IControlScreen;
class TButton;
class TListView;
class TMenuItem;
class TTextEdit;
class TUser;

class TChatPanel : public TContainer, public IChatPanel {
public:
  // --- Names and limits ---
  static constexpr QStringView kEditName = u"edit";
  static constexpr QStringView kSendName = u"send";
  static constexpr QStringView kVoiceName = u"voice";
  static constexpr QStringView kHistoryName = u"messages";
  static constexpr QStringView kToolbarName = u"toolbar";
  // The longest message the edit takes.
  static constexpr int kMaxMessageLength = 255;
  // The toolbar's minimum height and the voice button's minimum width.
  static constexpr float kToolbarMinHeight = 30;
  static constexpr float kVoiceMinWidth = 50;
  // The native panel's frame: its margin on each side (the platform's frame width of a panel).
  static constexpr float kBevelWidth = 1;
  // How long the screen keeps an entry's announcement (ms), and a text entry's on activation.
  static constexpr int kAnnounceMs = 1000;
  static constexpr int kTextActivateMs = 10000;
  // How long "hold_button_for_voice" and "not_enough_runits" are announced (ms).
  static constexpr int kHintMs = 3000;

  // 1-3 of the construction: the container, a native panel in aOwner's native window (an
  // owner that is not a control on one raises the toolkit's owner check naming TChatPanel),
  // aInterf as the screen when given; then buildLayout.
  TChatPanel(TObject* aOwner, const QString& aName, IControlScreen* aInterf = nullptr);
  // Forgets the four control references before the container frees its children.
  ~TChatPanel() override;

  static const TClassInfo& ScriptClassInfo();
  // Registers "TChatPanel" with the containers' factories ("addChatPanel"); a panel added to
  // a chat room screen itself becomes that room's chat panel.
  static void RegisterControlClass();

  // --- Construction ---
  void buildLayout();

  // --- Overrides of the control ---
  // The popup menu's item list, the menu made on the first call.
  TObject* Menu() override;
  // selectFirstItem, then the history focused.
  void setFocus() override;

  // --- IChatPanel ---
  qint32 addUserConnected(TUser* u, bool notify) override;
  qint32 addUserDisconnected(TUser* u, bool notify) override;
  qint32 addBlockedChanged(TUser* u, bool added) override;
  qint32 addViewerOnlyChanged(TUser* u, bool notify) override;
  qint32 addChatChanged(TUser* u, bool notify) override;
  qint32 addInvisibleChanged(TUser* u, bool notify) override;
  qint32 addTextMessage(TUser* from, TUser* to, const QString& text, bool notify) override;
  // With isNew a new entry; otherwise the chunk goes to the sender's latest voice entry to the
  // same addressee (any of them when to is nullptr) or is dropped, adding no row (-1).
  qint32 addVoiceMessage(TUser* from, TUser* to, const QString& data, bool isNew, bool last, bool notify) override;
  void setInvisible(bool invisible) override;
  void closeInput() override;
  void selectFirstItem() override;
  bool chatActive() override;
  bool startVoiceRecording() override;
  bool stopVoiceRecording() override;

  // Deletes every row whose entry has that kind and user, freeing the entries, in one update.
  void removeItems(THistoryKind aKind, quint32 aUserID);

  // --- The handlers of the panel's controls (ChatPanelActions.cpp) ---
  void voiceClick();
  void onEditChanged();
  void sendClick();
  // A character typed on the send or voice button or the history: see ChatPanelActions.cpp.
  void typeToEdit(QChar& aChar, TShiftState aShift);
  void onHistoryClick();
  void onHistoryFocus();
  void addFriendClick();
  void shareRatingClick();
  void removeFriendClick();
  void blockClick();
  // The history goes: every entry freed and its row deleted.
  void onHistoryDestroy();

  // --- Users ---
  // The user of the current row's entry; nullptr without a current row or when not found.
  TUser* focusedUser() const;
  // The member of that ID in the room control; nullptr when the screen is no room screen, has
  // no control or no such member.
  TUser* getUser(quint32 aID) const;
  // The room screen's own user; nullptr outside a room screen.
  TUser* LocalUser() const;

  // --- The parts, for the handlers and tests ---
  TTextEdit* Edit() const { return fEdit; }
  TListView* History() const { return fHistory; }
  TButton* SendButton() const { return fSendButton; }
  TButton* VoiceButton() const { return fVoiceButton; }
  TMenuItem* AddFriendItem() const { return fAddFriendItem; }
  TMenuItem* RemoveFriendItem() const { return fRemoveFriendItem; }
  TMenuItem* ShareRatingItem() const { return fShareRatingItem; }
  TMenuItem* BlockItem() const { return fBlockItem; }
  // The entry of a row; nullptr outside the rows.
  THistoryItem* Entry(qint32 aRow) const;

private:
  // Appends the entry as a new row (the row holds it from then on); its index.
  qint32 addEntry(std::unique_ptr<THistoryItem> aEntry);
  std::unique_ptr<THistoryItem>
  makeEntry(THistoryKind aKind, const TUser* u, quint32 aToID, const QString& aText, bool aLast);
  // Blocked by the room's local user, or invisible and not the local user.
  bool hidden(const TUser* u) const;
  bool isLocal(const TUser* u) const;
  // The screen announces aText for kAnnounceMs without interrupting, and plays aSound from the
  // main screen's sound store (none when empty).
  void notifyEntry(const QString& aText, const QString& aSound);
  // The entry of a row taken out of its row, which keeps no object; nullptr when none.
  std::unique_ptr<THistoryItem> takeEntry(qint32 aRow);

  TTextEdit* fEdit = nullptr;
  TListView* fHistory = nullptr;
  TButton* fSendButton = nullptr;
  TButton* fVoiceButton = nullptr;
  TMenuItem* fAddFriendItem = nullptr;
  TMenuItem* fRemoveFriendItem = nullptr;
  TMenuItem* fShareRatingItem = nullptr;
  TMenuItem* fBlockItem = nullptr;
};
