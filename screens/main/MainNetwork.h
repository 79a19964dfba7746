// TProgramNetwork: the main screen's view of the program's network thread (GlobalRequest, a
// TRequest), of the sign-in that gives it accounts and of the web sign-in. A new thread is
// made by the program's own function (the core's), which app/ hands over.
//
// Main thread only.
#pragma once

#include "screens/main/MainScreenLinks.h"

#include <functional>

class INetSignIn;
class TCoreNetworkThread;
class THtScriptParser;
class TRequest;

class TProgramNetwork : public IMainNetwork {
public:
  struct TSetup {
    // Hands accounts and tokens to the thread; nullptr: no sign-in (accounts are dropped).
    INetSignIn* signIn = nullptr;
    // A new network thread without an account; nullptr when none can be made.
    std::function<TCoreNetworkThread*()> createThread;
    // The web sign-in's setup; without a loop no web sign-in starts.
    TAltAuth::TSetup altAuth;
    // The main screen's script engine, whose lock SetAccount lets go of while the sign-in
    // waits for the thread (the thread's synchronous calls may run that script meanwhile);
    // nullptr or empty: none.
    std::function<THtScriptParser*()> engine;
  };

  explicit TProgramNetwork(TSetup aSetup) : fSetup(std::move(aSetup)) {}

  bool Exists() const override;
  bool Terminated() const override;
  void Stop() override;
  void Create(std::function<void(const QString&)> aPushHandler) override;
  QString Login() const override;
  bool IsSharedLogin(const QString& aLogin) const override;
  quint32 ReadLoginToken() override;
  quint32 ReadLoginToken(const QString& aLogin) override;
  void SaveLoginToken(const QString& aToken) override;
  void SetAccount(const QString& aLogin, quint32 aCode) override;
  bool IsConnectionActive() const override;
  bool IsSignedIn() const override;
  TXMPPReadyState ReadyState() const override;
  // The friend list keeps the presence last sent, not whether one went: an offline presence
  // counts as none sent.
  bool PresenceSent(TXMPPPresence& aPresence) const override;
  void ClearFriendList() override;
  void RefreshFriendList() override;
  void UpdatePresence() override;
  TRoster* RosterByJID(const QString& aJid) const override;
  TRoster* RosterByItem(int aRow) override;
  bool ReloadRoster() override;
  bool RemoveFriend(const QString& aJid) override;
  bool RenameFriend(const QString& aJid, const QString& aName) override;
  bool BlockUser(const QString& aJid) override;
  bool UnblockUser(const QString& aJid) override;
  TAltAuth* StartAltAuth(IAltAuthScreen& aOwner,
                         TAltAuthMode aMode,
                         TAltAuth::TCallback aOnResult,
                         TAltAuth::TCallback aOnError) override;

private:
  // The current thread as a TRequest; nullptr when there is none (or it is of another kind).
  static TRequest* thread();

  TSetup fSetup;
};
