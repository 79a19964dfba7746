// TMainInterf: the sign-in calls and the restarts of the network thread. A restart stops the
// current thread and polls, one queued step at a time, until it has gone; only then does a new
// thread take its place. The steps never block the main thread.
#include "appcore/CoreGlobals.h"
#include "core/MainLoop.h"
#include "screens/MainInterf.h"
#include "screens/ScreenThread_p.h"

using namespace Qt::StringLiterals;

namespace {

// The contact sound of a user going offline, played when the signed-in user leaves.
constexpr QStringView kOfflineSound = u"friend_offline.ogg";

} // namespace

void TMainInterf::login(const QString& aLogin, quint32 aCode)
{
  assertScreenThread();
  SetIWM(TInterfaceWorkingMode::iwmOnline);
  if (fNetwork.Exists())
    fNetwork.SetAccount(aLogin, aCode);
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
  // 4.
  fRestarting = false;
  fWindowShown = false;
  fNetwork.Create([this](const QString& text) { ProcessServerPush(text); });
  if (!fReconnectLogin.isEmpty()) {
    fNetwork.SetAccount(fReconnectLogin, 0);
    fReconnectLogin.clear();
  } else {
    fNetwork.SetAccount(LastAuth, 0);
  }
}

void TMainInterf::RestartNetworkForLogin()
{
  assertScreenThread();
  fRestartQueued = false;
  // 1.
  if (Closing)
    return;
  // 2.
  if (fNetwork.Exists() && !fNetwork.Terminated()) {
    fDataCachePending = false;
    playOfflineUnlessShared();
    fNetwork.ClearFriendList();
    fNetwork.Stop();
    queueStep(&TMainInterf::RestartNetworkForLogin);
    return;
  }
  // 3.
  if (fNetwork.Exists()) {
    queueStep(&TMainInterf::RestartNetworkForLogin);
    return;
  }
  // 4.
  fNetwork.Create([this](const QString& text) { ProcessServerPush(text); });
  Start(kLoginScript.toString(), TVariantDynArray());
}
