// TProgramNetwork: see MainNetwork.h.
#include "screens/main/MainNetwork.h"

#include "appcore/CoreGlobals.h"
#include "core/StrUtils.h"
#include "net/Request.h"
#include "net/SignIn.h"

// Forwards the main screen's calls to the thread in GlobalRequest, which is looked up afresh on
// each call, so a thread put in by Create is used from the next call on. Exists, Terminated and
// Stop work on the global itself; the account, presence and roster calls go through thread(),
// whose cast gives nullptr for no thread and for one of another kind alike. They then do nothing
// or answer with a neutral value: 0, an empty text, false, nullptr or offline. StartAltAuth needs
// no thread, only the setup's loop.
TRequest* TProgramNetwork::thread()
{
  return dynamic_cast<TRequest*>(GlobalRequest);
}

// True also for a thread that is no TRequest, for which the calls through thread() still act as if
// there were none.
bool TProgramNetwork::Exists() const
{
  return GlobalRequest != nullptr;
}

bool TProgramNetwork::Terminated() const
{
  return GlobalRequest && GlobalRequest->Terminated();
}

void TProgramNetwork::Stop()
{
  if (GlobalRequest)
    GlobalRequest->Stop();
}

// Replaces only the pointer: the earlier thread is neither stopped nor freed here, and Stop can no
// longer reach it afterwards.
void TProgramNetwork::Create(std::function<void(const QString&)> aPushHandler)
{
  // Calling an empty std::function would throw, hence the test; without a new thread GlobalRequest
  // becomes null and Exists turns false.
  GlobalRequest = fSetup.createThread ? fSetup.createThread() : nullptr;
  if (GlobalRequest)
    GlobalRequest->setPushHandler(std::move(aPushHandler));
}

QString TProgramNetwork::Login() const
{
  const TRequest* current = thread();
  return current ? current->Login() : QString();
}

bool TProgramNetwork::IsSharedLogin(const QString& aLogin) const
{
  const TRequest* current = thread();
  return current && current->isSharedLogin(aLogin);
}

quint32 TProgramNetwork::ReadLoginToken()
{
  TRequest* current = thread();
  return current ? current->ReadLoginToken() : 0;
}

quint32 TProgramNetwork::ReadLoginToken(const QString& aLogin)
{
  // This way needs no running thread and takes any login, not just the current one.
  if (auto* signIn = dynamic_cast<TSignIn*>(fSetup.signIn))
    return signIn->readLoginToken(LeaveOnlyNumbers(aLogin));
  // Another sign-in (a test's) reads only the current login's.
  TRequest* current = thread();
  return current && current->Login() == LeaveOnlyNumbers(aLogin) ? current->ReadLoginToken() : 0;
}

void TProgramNetwork::SaveLoginToken(const QString& aToken)
{
  // Without a thread or a sign-in the token is dropped silently.
  if (TRequest* current = thread(); current && fSetup.signIn)
    fSetup.signIn->SaveLoginToken(*current, aToken);
}

void TProgramNetwork::SetAccount(const QString& aLogin, quint32 aCode)
{
  TRequest* current = thread();
  if (!current || !fSetup.signIn)
    return;
  // The program's sign-in lets go of the engine's lock while it waits; another sign-in (a
  // test's) is called as it is.
  THtScriptParser* engine = fSetup.engine ? fSetup.engine() : nullptr;
  // Both conditions count: a TSignIn without an engine also takes the plain call below.
  if (auto* signIn = dynamic_cast<TSignIn*>(fSetup.signIn); signIn && engine)
    signIn->SetAccount(engine, *current, aLogin, aCode, QString());
  else
    fSetup.signIn->SetAccount(*current, aLogin, aCode, QString());
}

bool TProgramNetwork::IsConnectionActive() const
{
  const TRequest* current = thread();
  return current && current->IsConnectionActive();
}

bool TProgramNetwork::IsSignedIn() const
{
  const TRequest* current = thread();
  return current && current->IsSignedIn();
}

TXMPPReadyState TProgramNetwork::ReadyState() const
{
  const TRequest* current = thread();
  return current ? current->GetReadyState() : TXMPPReadyState::rsOffline;
}

bool TProgramNetwork::PresenceSent(TXMPPPresence& aPresence) const
{
  TRequest* current = thread();
  if (!current)
    return false;
  // Written even when the result is false: after a last sent psOffline the caller gets psOffline
  // and false. Without a thread aPresence stays untouched.
  aPresence = current->friendState().presenceSent;
  return aPresence != TXMPPPresence::psOffline;
}

void TProgramNetwork::ClearFriendList()
{
  if (TRequest* current = thread())
    current->ClearFriendList();
}

void TProgramNetwork::RefreshFriendList()
{
  if (TRequest* current = thread())
    current->RefreshFriendList();
}

void TProgramNetwork::UpdatePresence()
{
  if (TRequest* current = thread())
    current->UpdatePresence();
}

TRoster* TProgramNetwork::RosterByJID(const QString& aJid) const
{
  TRequest* current = thread();
  return current ? current->RosterByJID(aJid) : nullptr;
}

TRoster* TProgramNetwork::RosterByItem(int aRow)
{
  TRequest* current = thread();
  return current ? current->RosterByItem(aRow) : nullptr;
}

bool TProgramNetwork::ReloadRoster()
{
  TRequest* current = thread();
  // False means either no thread or a refusal by the thread; the roster commands below answer
  // likewise.
  return current && current->ReloadRoster();
}

bool TProgramNetwork::RemoveFriend(const QString& aJid)
{
  TRequest* current = thread();
  return current && current->RemoveFriend(aJid);
}

bool TProgramNetwork::RenameFriend(const QString& aJid, const QString& aName)
{
  TRequest* current = thread();
  return current && current->RenameFriend(aJid, aName);
}

bool TProgramNetwork::BlockUser(const QString& aJid)
{
  TRequest* current = thread();
  return current && current->BlockUser(aJid);
}

bool TProgramNetwork::UnblockUser(const QString& aJid)
{
  TRequest* current = thread();
  return current && current->UnblockUser(aJid);
}

TAltAuth* TProgramNetwork::StartAltAuth(IAltAuthScreen& aOwner,
                                        TAltAuthMode aMode,
                                        TAltAuth::TCallback aOnResult,
                                        TAltAuth::TCallback aOnError)
{
  // Here neither callback is called; nullptr is the only sign of the failure.
  if (!fSetup.altAuth.loop)
    return nullptr;
  // The sign-in gets aOwner by address, so the owner must outlive it.
  return TAltAuth::Create(fSetup.altAuth, &aOwner, aMode, std::move(aOnResult), std::move(aOnError));
}
