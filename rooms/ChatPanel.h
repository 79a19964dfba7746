// TChatPanel, the accessible control that shows a room's chat (script class "TChatPanel",
// made by a container's "addChatPanel"): the history list "messages" whose rows are entries
// (HistoryItem.h) read as sentences, the one-line edit "edit" with the button "send", the
// hold-to-talk button "voice", and the history's menu of friend actions on the focused entry's
// user. It is the chat room screen's IChatPanel.
//
// Layout: column-reverse, so the toolbar (edit, send, voice) lies at the bottom and the
// history fills the rest above it.
//
// Entries: each row's object is its entry; the panel owns the entries (fEntries) and frees one
// when its row is removed through the panel (removeItems), all of them when the history or
// the panel goes. A row a script deletes leaves its entry to the panel until then.
//
// Sources: ChatPanel.cpp (construction, layout, menu, focus, input state, registration),
// ChatPanelHistory.cpp (the adders, entries and captions' texts), ChatPanelActions.cpp (activation, the friend actions, text input, the voice button and the
// history's destruction), ChatPanelVoice.cpp (voice entries' data).
//
// Main thread only.
#pragma once

#include "cross_controls/forms/Container.h"
#include "rooms/ChatPanelLink.h"
#include "rooms/HistoryItem.h"

#include <memory>
#include <vector>

class IControlScreen;
class TButton;
class TListView;
class TMainInterf;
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
  // Frees the entries and forgets the parts before the container frees its children.
  ~TChatPanel() override;

  static const TClassInfo& ScriptClassInfo();
  // Registers "TChatPanel" with the containers' factories ("addChatPanel"); a panel added to
  // a chat room screen itself becomes that room's chat panel.
  static void RegisterControlClass();
  // What RegisterControlClass registers (tests register it for a scope).
  static TControlClass ControlClass();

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
  // same addressee (any of them when to is nullptr), whose row it returns, adding no row; or
  // it is dropped (-1).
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
  // The history goes (its destruction event): every entry freed. The list is past reading
  // then: the panel has forgotten it (History() is nullptr) before this runs.
  void onHistoryDestroy();

  // --- Users ---
  // The user of the current row's entry; nullptr without a current row or when not found.
  TUser* focusedUser() const;
  // The member of that ID in the room control; nullptr when the screen is no room screen, has
  // no control or no such member.
  TUser* getUser(quint32 aID) const;
  // The room screen's own user; nullptr outside a room screen.
  TUser* LocalUser() const;
  // u is the room's local user.
  bool IsLocal(const TUser* u) const;
  // The main screen (the room screen's), nullptr without one.
  TMainInterf* MainScreen() const;
  // The game room members of the panel's screen; nullptr in any other screen.
  IChatGameRoom* GameRoom() const;

  // --- Texts ---
  // aKey translated in the panel's screen's language (the global one outside a screen) with
  // the gender form aForm.
  QString LangText(const QString& aKey, qint8 aForm = 0) const;
  // aKey in the main screen's language (the global one without a main screen).
  QString MainLangText(const QString& aKey, qint8 aForm = 0) const;
  // Sets aItem's caption to aKey in the main screen's language. The item passes its caption
  // through its screen's lookup again; that second pass is of a translated text, not a key.
  void SetMainLangCaption(TMenuItem& aItem, const QString& aKey) const;
  // aName transliterated by the screen's language.
  QString Translit(const QString& aName) const;
  // The gender form of an entry's user: its gender (0 male, 1 female, 2 neuter), plus 4 for
  // the local user; 0 without a user.
  qint8 GenderForm(const TUser* u) const;
  // The sound of that name from the main screen's sound store plays.
  void PlaySound(const QString& aName) const;
  // The panel's screen says aText (TControl::Announcement), nothing without a screen.
  void Announce(const QString& aText, int aLifetime, bool aInterrupt);
  // Frees every entry the panel holds, deleting their rows from the first on while the
  // history lives (one list update when the screen lives and is not going).
  void FreeEntries();
  // Frees one entry (its row must be gone or going).
  void FreeEntry(THistoryItem* aEntry);

  // --- The parts, for the handlers and tests ---
  // Each reads nullptr once its part is gone: a container above the panel that clears its
  // children frees the parts before the panel (the history's menu items go with the history).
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
  // The screen announces aText for kAnnounceMs without interrupting, and plays aSound from the
  // main screen's sound store (none when empty).
  void notifyEntry(const QString& aText, const QString& aSound);
  // The parts' handlers unbound and every reference to a part forgotten.
  void forgetParts();
  void forgetMenuItems();
  // The typing of the send and voice buttons and of the history goes to typeToEdit, with the
  // shift state of the key that typed it.
  void bindTyping(TControl& aControl);

  TTextEdit* fEdit = nullptr;
  TListView* fHistory = nullptr;
  TButton* fSendButton = nullptr;
  TButton* fVoiceButton = nullptr;
  TMenuItem* fAddFriendItem = nullptr;
  TMenuItem* fRemoveFriendItem = nullptr;
  TMenuItem* fShareRatingItem = nullptr;
  TMenuItem* fBlockItem = nullptr;
  std::vector<std::unique_ptr<THistoryItem>> fEntries;
  // The shift state of the last key that went down on a typing control.
  TShiftState fTypingShift = 0;
};
