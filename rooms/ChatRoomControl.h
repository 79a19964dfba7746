// TChatRoomCtrl, the control of a chat room: a user room's control that answers the two chat
// requests where this instance serves the room (offline and development rooms) and turns them
// into notifications for the other members, and tells the room screen's chat panel of the
// members who join and leave. Game room controls derive from it.
//
// The requests (RoomChatRequests.cpp):
//   "msgtxt" [addressee, text]                        -> "txt=<room>|<sender>|<addressee>|<text>"
//   "msgvc"  [addressee, last chunk, chunk, audio]    -> "voice=<room>|<sender>|<addressee>|
//                                                          <true|false>|<chunk>|<audio>"
// Deviations from the requests as first written, both because a push line is built of what a
// member sends:
//   - every value is checked before any line is built: the addressee is "*" or a decimal member
//     key, the text and the audio Base64 in the "%" form (the audio "*" when empty), the chunk a
//     decimal integer of at least 0 and the flag a Boolean, written "true" or "false"; anything
//     else is "err:invalid_request", so no CR or "|" of a member forges a further line or value;
//   - a message to a member reaches that member alone (when done and not the sender) instead of
//     every member; a decimal addressee who is no member is "err:user_not_found#<key>".
//   - a member who leaves ("out") is announced to the other done members with "rud", as the
//     service does online; a served room otherwise kept a departed member on every client.
//
// Main thread only.
#pragma once

#include "rooms/UserRoomCtrl.h"

class IChatPanel;

class TChatRoomCtrl : public TUserRoomCtrl {
public:
  // The related rooms of a chat room.
  static constexpr quint32 kRelatedRooms = 2;
  // The longest text or audio value of a chat request (characters): far above a chunk of
  // recorded voice, it bounds what one request may queue for every member.
  static constexpr qsizetype kMaxChatValue = qsizetype(1) << 20;

  TChatRoomCtrl(
      IRoomHost* aOwner, TControlRequestMode aCRM, const QString& aName, quint32 aServerID, TCustomRoomConfig* aRoom);

  static const TClassInfo& ScriptClassInfo();

  // The inherited operation; then a done member is done in the chat too (userDone).
  void initUserParams(TUser* u, const QString& aPrivate, const QString& aPublic) override;
  // The chat panel's leave entry of a done member of an initialised room first.
  bool deinitUserParams(TUser* u) override;
  // "msgtxt" and "msgvc" here (RoomChatRequests.cpp); every other request inherited.
  QString requestProcessing(const QString& aLang,
                            const QString& aName,
                            const TVariantDynArray& aParams,
                            const QString& aUser) override;
  // The inherited operation; then the chat panel's join entry.
  void userDone(TUser* u) override;
  // The inherited operation; the related rooms [kRelatedRooms].
  void init(const QString& aName, quint32 aServerID, TCustomRoomConfig* aRoom) override;

  // The room screen's chat panel; nullptr when it has none.
  IChatPanel* ChatPanel() const;

protected:
  // For a kind derived from the chat room: a control without a configuration makes its own
  // with aMakeRoom.
  TChatRoomCtrl(IRoomHost* aOwner,
                TControlRequestMode aCRM,
                const QString& aName,
                quint32 aServerID,
                TCustomRoomConfig* aRoom,
                const TRoomConfigMaker& aMakeRoom);

private:
  // The inherited "out"; then, where this instance serves the room, the other done members
  // are told that the member left ("rud"), as the service tells them.
  QString outRequest(const QString& aLang, const TVariantDynArray& aParams, const QString& aUser);
  // The reply of a chat request from the member under aUser (its notifications queued).
  QString chatRequest(const QString& aName, const TVariantDynArray& aParams, const QString& aUser);
};
