// What the main screen reaches outside the screens: the main window (app/ lies above the
// screens, so the window implements this interface), and the network thread with its sign-in
// (MainNetwork.h gives the program's; tests give fakes).
//
// Main thread only.
#pragma once

#include "net/AltAuth.h"
#include "net/Xmpp.h" // TXMPPReadyState, TXMPPPresence

#include <QString>

#include <functional>

class TListView;
class TRoster;

// The list views the main script binds to the main window.
enum class TMainListKind : quint8 { Friends, Dialogs, Notifications, Games };

// The program's main window as the main screen drives it.
class IMainWindow {
public:
  virtual ~IMainWindow() = default;
  // The status bar: its panels counted from 0, their texts and widths.
  virtual int StatusPanelCount() const = 0;
  virtual QString StatusText(int aPanel) const = 0;
  virtual void SetStatusText(int aPanel, const QString& aText) = 0;
  virtual void SetStatusPanelWidth(int aPanel, int aWidth) = 0;
  virtual void RepaintStatusBar() = 0;
  // The window's client width.
  virtual int ClientWidth() const = 0;
  // The window's texts in the current language.
  virtual void Localize() = 0;
  // Shows a hidden window, brings a visible one to the foreground (failures ignored).
  virtual void ShowOrRaise() = 0;
  // Hides the hidden tray window again after the main window was shown.
  virtual void HideTrayWindow() = 0;
  // Whether a friend list view is bound to the window.
  virtual bool FriendListBound() const = 0;
  // Forgets the friend list view bound to the window.
  virtual void ForgetFriendList() = 0;
  // The list view of that kind bound to the window (nullptr: none); binding nullptr unbinds.
  virtual TListView* ListView(TMainListKind aKind) const = 0;
  virtual void SetListView(TMainListKind aKind, TListView* aList) = 0;
};

// The program's current network thread, as the main screen restarts it and hands it accounts,
// and the web sign-in beside it.
// Every call but Exists and Create is for a thread that exists.
class IMainNetwork {
public:
  virtual ~IMainNetwork() = default;
  virtual bool Exists() const = 0;
  // Whether the thread was told to stop (it goes away by itself some time later).
  virtual bool Terminated() const = 0;
  virtual void Stop() = 0;
  // A new thread without an account becomes the current one, its pushes going to aPushHandler.
  virtual void Create(std::function<void(const QString&)> aPushHandler) = 0;
  // The login of the thread's account, and whether a login is the shared guest account's.
  virtual QString Login() const = 0;
  virtual bool IsSharedLogin(const QString& aLogin) const = 0;
  // The key number of the saved sign-in of the current login, and of a login; 0 when none.
  virtual quint32 ReadLoginToken() = 0;
  virtual quint32 ReadLoginToken(const QString& aLogin) = 0;
  virtual void SaveLoginToken(const QString& aToken) = 0;
  // The account the thread signs in with: the login and a confirmation code (0: none).
  virtual void SetAccount(const QString& aLogin, quint32 aCode) = 0;
  virtual bool IsConnectionActive() const = 0;
  // Signed in with a user's own account.
  virtual bool IsSignedIn() const = 0;
  virtual TXMPPReadyState ReadyState() const = 0;
  // The presence last sent, and whether one was sent at all.
  virtual bool PresenceSent(TXMPPPresence& aPresence) const = 0;
  virtual void ClearFriendList() = 0;
  virtual void RefreshFriendList() = 0;
  virtual void UpdatePresence() = 0;
  // The roster as the main thread sees it: the entry of a JID, the entry shown in a row of the
  // friend list; nullptr for none.
  virtual TRoster* RosterByJID(const QString& aJid) const = 0;
  virtual TRoster* RosterByItem(int aRow) = 0;
  // Roster commands, run on the thread's next pass: false when the roster holds no entry for
  // the JID (ReloadRoster: when the client is not signed in) (see TRequest).
  virtual bool ReloadRoster() = 0;
  virtual bool RemoveFriend(const QString& aJid) = 0;
  virtual bool RenameFriend(const QString& aJid, const QString& aName) = 0;
  virtual bool BlockUser(const QString& aJid) = 0;
  virtual bool UnblockUser(const QString& aJid) = 0;
  // Starts a web sign-in for aOwner (it frees itself when its thread ends, after telling
  // aOwner); nullptr when none can start.
  virtual TAltAuth* StartAltAuth(IAltAuthScreen& aOwner,
                                 TAltAuthMode aMode,
                                 TAltAuth::TCallback aOnResult,
                                 TAltAuth::TCallback aOnError) = 0;
};
