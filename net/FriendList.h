// TFriendList: the main screen's friend list kept in step with the roster, the contact sounds
// and announcements, and the user's own presence. The rows are the main window's friend list
// view (INetMainScreen::FriendList), two cells each (the contact and its status), each row's
// object the mirror's TRoster, whose Data holds the row's uid (0: no row). What it keeps of a
// thread lives in that thread (TRequest::friendState), so one object serves every thread.
//
// Main thread only: the network thread reaches it through its synchronous calls, and the
// main-thread operations (RefreshFriendList, ClearFriendList, RosterByItem) read the roster
// mirror, never the client's roster.
//
// Deviations:
//  - ClearFriendList removes every entry's row and clears every entry's row link (so no row
//    keeps pointing at an entry of a stopped thread), where the classic list did nothing.
#pragma once

#include "net/NetThreadLinks.h"

class TListView;

class TFriendList : public INetFriendList {
public:
  // The filter bits of the main screen's friendFilters.
  static constexpr qint32 kFilterOffline = 1;
  static constexpr qint32 kFilterOnline = 2;
  static constexpr qint32 kFilterNoAuth = 8;
  static constexpr qint32 kFilterBlocked = 16;
  // How long a contact's announcement stays, in the announcement's units.
  static constexpr qint32 kAnnouncementLifetime = 300;
  // The $ts$ value (its low 16 bits) that hides the special logins whatever their presence.
  static constexpr quint16 kTsHidesSpecial = 65535;

  // Whether the entry has a row under the main screen's friend filters.
  static bool ShowInFriendList(TRequest& thread, const TRoster& entry);
  // Copies the session values the friend list reads into the thread: the global signed-in
  // flag, the low 16 bits of the $ts$ value and the local user's role.
  static void SaveSession(TRequest& thread);

  // INetFriendList.
  void RefreshFriendList(TRequest& thread) override;
  void ClearFriendList(TRequest& thread) override;
  TRoster* RosterByItem(TRequest& thread, qint32 index) override;
  void ComputePresence(TRequest& thread) override;
  void SetPresence(TRequest& thread) override;
  void ForgetSentPresence(TRequest& thread) override;
  void AnnounceStatus(TRequest& thread, const QString& text) override;
  void RosterLoaded(TRequest& thread) override;
  void RosterInsert(TRequest& thread, TRoster& entry) override;
  void RosterChange(TRequest& thread, TRoster& entry, TXMPPRosterChangeType rct) override;
  void RosterDelete(TRequest& thread, TRoster& entry) override;

  // The sound of the pending presence (friendState().statusPresence), and of the pending
  // subscription (friendState().subscribe).
  static void PlayPresenceSound(TRequest& thread);
  static void PlaySubscribeSound(TRequest& thread);

private:
  // What ShowInFriendList reads of the thread and the main screen, taken once for a pass
  // over the roster.
  struct TShowContext {
    QString login;
    bool listing = false; // the thread runs and is signed in
    qint32 filters = 0;   // the low byte of the main screen's friend filters
    bool specialLogin = false;
    bool firstSpecialLogin = false;
    bool hidesSpecial = false; // the $ts$ value hides the special logins
  };
  static TShowContext showContext(TRequest& thread);
  static bool ShowInFriendList(const TShowContext& context, const TRoster& entry);

  // The main window's friend list view; nullptr without a main screen or list.
  static TListView* friendList(TRequest& thread);
  // The row operations: each does nothing without a friend list.
  static void AddFriendRow(TRequest& thread, TRoster& entry);
  static void UpdateFriendRow(TRequest& thread, TRoster& entry);
  static void RemoveFriendRow(TRequest& thread, TRoster& entry);
  // Adds, updates or removes the entry's row as ShowInFriendList says (`shown`).
  static void place(TRequest& thread, TRoster& entry);
  static void place(TRequest& thread, TRoster& entry, bool shown);
  // The status line of an entry: its name, a blank and its roster status text.
  static QString statusLine(const TRoster& entry);
  // The texts of an entry's row: its name transliterated (its JID when it has none), and its
  // status ("userstatus_blocked" of the main screen's language for a blocked entry).
  static QString caption(const TRoster& entry);
  static QString status(TRequest& thread, const TRoster& entry);
};
