// TMainInterf: the sign-in calls, working offline and going online, and the restarts of the
// network thread. A restart stops the current thread and polls, one queued step at a time,
// until it has gone; only then does a new thread take its place. The steps never block the
// main thread.
#include "appcore/CoreGlobals.h"
#include "core/MainLoop.h"
#include "screens/base/ScreenThread_p.h"
#include "screens/main/MainInterf.h"
#include "screens/main/MainInterf_p.h"

using namespace Qt::StringLiterals;

using main_screen::offlineSetting;

namespace {

// The contact sound of a user going offline, played when the signed-in user leaves.
constexpr QStringView kOfflineSound = u"friend_offline.ogg";
// What a sign-in that cannot even start says, and for how long (ms) the status bar shows it.
constexpr QStringView kNoConnection = u"error_connection";
constexpr QStringView kErrorSound = u"error.ogg";
constexpr int kNoConnectionMs = 3000;

} // namespace

void TMainInterf::login(const QString& aLogin, quint32 aCode)
{
  assertScreenThread();
  SetIWM(TInterfaceWorkingMode::iwmOnline);
  // A free thread takes the account. One busy with another sign-in or session (which would
  // ignore it), one being replaced, or none at all gives way to a new thread that takes it:
  // the sign-in always leads to an attempt.
  if (!fRestartQueued && fNetwork.Exists() && !fNetwork.Terminated() && !fNetwork.IsConnectionActive()) {
    fNetwork.SetAccount(aLogin, aCode);
    return;
  }
  fPendingAccount = TPendingAccount{aLogin, aCode};
  if (!fRestartQueued)
    queueStep(&TMainInterf::RestartNetworkForAccount);
}

void TMainInterf::workOffline()
{
  // An account given for a restart still on its way is dropped; a thread that signs in or is
  // signed in signs out (its stream ended, see TRequest) and an idle one takes its place.
  fPendingAccount.reset();
  if (!fRestartQueued && fNetwork.Exists() && !fNetwork.Terminated() && fNetwork.IsConnectionActive())
    queueStep(&TMainInterf::RestartNetworkOffline);
}

void TMainInterf::GoOnline()
{
  assertScreenThread();
  // The last login's saved sign-in signs in by itself; without one the sign-in screen asks.
  if (!LastAuth.isEmpty() && fNetwork.Exists() && fNetwork.ReadLoginToken(LastAuth) >= kMinSavedKey) {
    Start(kWaitScript.toString(), TVariantDynArray());
    login(LastAuth, 0);
    return;
  }
  Start(kLoginScript.toString(), TVariantDynArray());
}

bool TMainInterf::applyPendingAccount()
{
  if (!fPendingAccount || !fNetwork.Exists())
    return false;
  const TPendingAccount account = *fPendingAccount;
  fPendingAccount.reset();
  fNetwork.SetAccount(account.Login, account.Code);
  return true;
}

void TMainInterf::reconnect()
{
  assertScreenThread();
  if (!fNetwork.Exists() || (fNetwork.ReadyState() == TXMPPReadyState::rsOnline && SignedIn))
    queueStep(&TMainInterf::RestartNetwork);
}

void TMainInterf::Logout()
{
  assertScreenThread();
  CloseAllRooms();
  fFreshStart = true;
  queueStep(&TMainInterf::RestartNetworkForLogin);
}

void TMainInterf::forgetFriendList()
{
  fWindow.ForgetFriendList();
}

void TMainInterf::queueStep(void (TMainInterf::*aStep)())
{
  fRestartQueued = true;
  fMainLoop.postDelayed(this, kRestartPollMs, [this, aStep] { (this->*aStep)(); });
}

void TMainInterf::playOfflineUnlessShared()
{
  if (!fNetwork.IsSharedLogin(fNetwork.Login()))
    playSound(kOfflineSound.toString());
}

void TMainInterf::RestartNetwork()
{
  assertScreenThread();
  fRestartQueued = false;
  // 1.
  if (Closing)
    return;
  // 2.
  if (fNetwork.Exists() && !fNetwork.Terminated()) {
    deleteCacheFiles();
    playOfflineUnlessShared();
    fNetwork.ClearFriendList();
    fReconnectLogin = fNetwork.Login();
    fNetwork.Stop();
    queueStep(&TMainInterf::RestartNetwork);
    return;
  }
  // 3.
  if (fNetwork.Exists()) {
    queueStep(&TMainInterf::RestartNetwork);
    return;
  }
  // 4. (An account the user gave meanwhile comes first; while working offline the new thread
  //    stays idle.)
  fRestarting = false;
  fWindowShown = false;
  fNetwork.Create([this](const QString& text) { ProcessServerPush(text); });
  if (offlineSetting()) {
    fReconnectLogin.clear();
  } else if (applyPendingAccount()) {
    fReconnectLogin.clear();
  } else if (!fReconnectLogin.isEmpty()) {
    fNetwork.SetAccount(fReconnectLogin, 0);
    fReconnectLogin.clear();
  } else {
    fNetwork.SetAccount(LastAuth, 0);
  }
}

void TMainInterf::RestartNetworkForLogin()
{
  if (!signOutStep(&TMainInterf::RestartNetworkForLogin))
    return;
  // 4. (An account the user gave meanwhile signs in from the sign-in screen.)
  fNetwork.Create([this](const QString& text) { ProcessServerPush(text); });
  Start(kLoginScript.toString(), TVariantDynArray());
  applyPendingAccount();
}

void TMainInterf::RestartNetworkOffline()
{
  if (!signOutStep(&TMainInterf::RestartNetworkOffline))
    return;
  // 4. An idle thread, until the user goes online.
  fNetwork.Create([this](const QString& text) { ProcessServerPush(text); });
  applyPendingAccount();
}

void TMainInterf::RestartNetworkForAccount()
{
  if (!signOutStep(&TMainInterf::RestartNetworkForAccount))
    return;
  // 4. The new thread takes the account; without a thread the user hears why nothing starts.
  fNetwork.Create([this](const QString& text) { ProcessServerPush(text); });
  if (!fNetwork.Exists()) {
    fPendingAccount.reset();
    playSound(kErrorSound.toString());
    Announcement(kNoConnection.toString(), kNoConnectionMs, false);
    return;
  }
  applyPendingAccount();
}

bool TMainInterf::signOutStep(void (TMainInterf::*aStep)())
{
  assertScreenThread();
  fRestartQueued = false;
  // 1.
  if (Closing)
    return false;
  // 2.
  if (fNetwork.Exists() && !fNetwork.Terminated()) {
    fDataCachePending = false;
    playOfflineUnlessShared();
    fNetwork.ClearFriendList();
    fNetwork.Stop();
    queueStep(aStep);
    return false;
  }
  // 3.
  if (fNetwork.Exists()) {
    queueStep(aStep);
    return false;
  }
  return true;
}
