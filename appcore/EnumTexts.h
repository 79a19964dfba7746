// The texts of the program's enumerations (presence, subscription, role, room mode, the
// application title) and the sounds of friends' presence changes and requests.
#pragma once

#include <QString>

class TCustomLang;

// Presence of a contact (TXMPPPresence): psOffline 0, psAway 1, psChat 2, psDnd 3, psXa 4,
// psSite 5. Subscription (TXMPPSubscribe): csNone 0, csTo 1, csFrom 2, csBoth 3, csRemove 4.
inline constexpr qint32 kSubscribeBoth = 3;

// What the status text of a contact is made of.
struct TContactState {
  qint32 Subscribe = 0;
  qint32 Presence = 0;
};

// Translations through lang (gender 0, number mode off); an unknown value counts as offline
// (presence) or as not authorised (subscription).
QString presenceToStr(TCustomLang* lang, qint32 presence);
QString subscriptionToStr(TCustomLang* lang, qint32 subscription);
// presenceToStr with the global language object.
QString userStatusToStr(qint32 presence);
// A mutual friend shows its presence, anybody else the state of the friendship request;
// logins on the server's share list see every contact's presence.
QString rosterStatusToStr(const TContactState& contact);
// Language keys, untranslated: scripts and room screens translate them.
QString userRoleToStr(qint32 role);
QString RoomModeToStr(qint32 mode);
// The translation of "_app_title" through the global language object.
QString appTitle();

// Plays the sound of a presence (offline, online or busy) or of a friend request (csFrom);
// other values play nothing.
void playFriendStatusSound(qint32 presence);
void playFriendRequestSound(qint32 subscription);
