// TSignIn: the sign-in of the network thread. It gives the thread its account (the user's own
// with the key number of a saved sign-in, or the shared account with the user's login as
// resource while there is none), builds the password of each attempt, keeps the saved
// sign-in tokens of the per-user folder, and asks for the main screen's package once the
// client is online, whose success completes the sign-in. Main thread only.
//
// Deviations, each for a fault or a gap of the classic sign-in:
//  - The token file holds the service's token sealed with the device key (AES-128-GCM), not
//    as received; a file that does not open reads as no saved sign-in.
//  - The login is reduced to its digits before anything else, the empty check included.
//  - The account's port is the service's `xmpp_port`, not a fixed 4333.
//  - Without a shared account configured, a login without a saved sign-in signs in with its
//    own account and key 0 (the service refuses it) instead of an account with no login.
//  - The main package's success ends the quiet of an error before it speaks the own presence,
//    not after: a user who heard the link go (the network thread's announcement) hears it
//    come back.
#pragma once

#include "net/NetThreadLinks.h"
#include "net/RequestQueue.h"

#include <QByteArray>
#include <QString>

#include <functional>

class MainLoop;
class THtScriptParser;

class TSignIn : public INetSignIn {
public:
  // QueueRequest of the thread's request queue.
  using TQueueRequest = std::function<bool(TObject*,
                                           quint32,
                                           TRequestEvent,
                                           const QString&,
                                           const QString&,
                                           const QString&,
                                           const TVariantDynArray&,
                                           TGetInterfaceEvent)>;

  // The service values of the sign-in (content/service.ini with the user's overrides).
  struct TService {
    QString domain;
    quint16 port = 0;
    QString sharedLogin; // '' for none
    QString platformWord;
    QString platformText;
    QString salt;        // secret: never logged
    QByteArray tokenKey; // secret: never logged
  };

  struct TSetup {
    MainLoop* loop = nullptr; // required
    TService service;
    // The per-user folder of the token files, and this computer's identity.
    QString authFolder;
    quint32 machineId = 0;
    QByteArray deviceKey;
    QString hardwareId;
    std::function<INetMainScreen*()> mainScreen; // nullptr while there is none
    INetLocalUser* localUser = nullptr;          // nullptr: nobody (no name, role or ID)
    INetFriendList* friendList = nullptr;        // nullptr: no friend list to rebuild
    // Where the main package is queued; empty: the queue of the thread that asks for it
    // (none: it is not requested).
    TQueueRequest queueRequest;
  };

  // The main package's path and method.
  static constexpr char16_t kMainPackagePath[] = u"mwnd/vynd";
  static constexpr char16_t kMainPackageMethod[] = u"get";

  explicit TSignIn(TSetup setup);

  // INetSignIn.
  QString BuildPassword(const TNetAccount& account) override;
  // Waits for the thread's client first, serving the synchronous calls of workers meanwhile;
  // the thread must not be stopped during the call.
  void SetAccount(TRequest& thread, const QString& login, quint32 keyNumber, const QString& resource) override;
  quint32 ReadLoginToken(TRequest& thread) override;
  // Saves the token for the last sign-in login, which becomes the thread's login. A file
  // that cannot be written is logged (its name, never the token).
  void SaveLoginToken(TRequest& thread, const QString& token) override;
  void RequestMainPackage(TRequest& thread) override;

  // SetAccount called by a script running on engine: the engine's lock is let go while the
  // call waits, so that the thread's synchronous calls may run scripts of it.
  void SetAccount(
      THtScriptParser* engine, TRequest& thread, const QString& login, quint32 keyNumber, const QString& resource);

  // The callback of the main package request: a success completes the sign-in. `thread` is
  // the one that sent it (its reply reaches the main thread through that thread's call).
  void MainPackageReply(TRequest& thread, TRequestStatus rs, const QString& id, const QString& reply);

  // The key number of the saved sign-in of login; 0 when none.
  quint32 readLoginToken(const QString& login) const;
  // Where the token of login is kept.
  QString tokenPath(const QString& login) const;

private:
  bool isSharedLogin(const QString& login) const;
  INetMainScreen* mainScreen() const;

  TSetup fSetup;
  MainLoop& fLoop;
};

// The last sign-in login: the program's value (LastAuth) and the setting init.lastauth that
// keeps it. Main thread.
void storeLastAuth(const QString& login);
