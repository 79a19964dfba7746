// What a chat room asks of its chat panel: the history's adders, the input's state, the
// selection and focus, and the voice recording. The chat panel control (script class
// "TChatPanel", registered with the control classes) implements it beside its container; the
// chat room screen learns of it through SetChatPanel when a script adds a panel to the screen
// itself, and the push dispatcher's "txt" and "voice" reach it through the room screen.
//
// Each adder returns the new history row's index, or -1 when the panel added nothing (a user
// the local user blocked, an invisible other user, a continuation chunk without its message).
// A null addressee is everyone; a null user is none.
//
// Main thread only.
#pragma once

#include <QString>
#include <QtGlobal>

class TUser;

class IChatPanel {
public:
  virtual ~IChatPanel() = default;

  // --- The history's entries ---
  virtual qint32 addUserConnected(TUser* u, bool notify) = 0;
  virtual qint32 addUserDisconnected(TUser* u, bool notify) = 0;
  // The local user blocked (added) or unblocked u.
  virtual qint32 addBlockedChanged(TUser* u, bool added) = 0;
  virtual qint32 addViewerOnlyChanged(TUser* u, bool notify) = 0;
  virtual qint32 addChatChanged(TUser* u, bool notify) = 0;
  virtual qint32 addInvisibleChanged(TUser* u, bool notify) = 0;
  virtual qint32 addTextMessage(TUser* from, TUser* to, const QString& text, bool notify) = 0;
  // aData: the chunk's compressed audio text or "*"; isNew: the message's first chunk; last:
  // its final one.
  virtual qint32 addVoiceMessage(TUser* from, TUser* to, const QString& data, bool isNew, bool last, bool notify) = 0;

  // --- Input, selection and focus ---
  // Edit, send and voice buttons enabled exactly when not invisible.
  virtual void setInvisible(bool invisible) = 0;
  // The edit read-only, the send and voice buttons disabled (the room went down).
  virtual void closeInput() = 0;
  // Row 0 current when the history has rows and none is current.
  virtual void selectFirstItem() = 0;
  // selectFirstItem, then the history focused.
  virtual void setFocus() = 0;
  // Whether the local user's chat is on (true outside game rooms).
  virtual bool chatActive() = 0;

  // --- Voice recording (the hold-to-talk button and keys) ---
  // Whether a recording started, or a running one was finished and sent.
  virtual bool startVoiceRecording() = 0;
  virtual bool stopVoiceRecording() = 0;
};

// A room screen that may hold a chat panel (the chat room screen and the game rooms made from
// it): what the room's control asks of it.
class IChatPanelHost {
public:
  virtual ~IChatPanelHost() = default;
  // The screen's chat panel while it lives; nullptr before a script adds one and after Clear.
  virtual IChatPanel* ChatPanel() const = 0;
};

// What the chat panel asks of a game room screen (the game rooms derive from the chat room and
// implement it): the local user's chat, the game's viewer-only switch and whether a member may
// play. The panel treats every screen without it as a room whose chat is always on.
class IChatGameRoom {
public:
  virtual ~IChatGameRoom() = default;
  // Whether the local user's chat is on.
  virtual bool chatEnabled() const = 0;
  // The game room configuration's canPlay: with aResourcesOnly only the member's resources
  // are asked, otherwise everything the game needs of a player.
  virtual bool canPlay(TUser* aUser, bool aResourcesOnly) const = 0;
  // The member becomes a viewer or a player again.
  virtual void switchViewerOnly(TUser* aUser) = 0;
  // The game has started (a running game keeps a room whose local user has a player).
  virtual bool GameRunning() const = 0;
};
