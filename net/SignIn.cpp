// The sign-in: see SignIn.h.
#include "net/SignIn.h"

#include "appcore/CoreGlobals.h"
#include "appcore/EnumTexts.h"
#include "config/ConfigManager.h"
#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "config/ConnectionSettings.h"
#include "core/Dirs.h"
#include "core/Hashes.h"
#include "core/Log.h"
#include "core/MainLoop.h"
#include "core/StrUtils.h"
#include "net/FriendList.h"
#include "net/LoginToken.h"
#include "net/Request.h"
#include "scripter/EngineUnlock.h"

#include <QDateTime>

namespace {

// The resource of a user's own account, and of the shared account signing in by itself.
const QString kOwnResource = QStringLiteral("app");
// The main screen's script whose cached package the main package request names.
const QString kMainScript = QStringLiteral("main");
// The reply of a main package request that completes the sign-in of a blocked user: the
// main screen hears nothing more of it.
const QString kBlockedReply = QStringLiteral("block");
constexpr int kSecondsPerHour = 3600;

// The current UTC offset of the local time zone in whole hours.
int utcOffsetHours()
{
  return QDateTime::currentDateTime().offsetFromUtc() / kSecondsPerHour;
}

} // namespace

void storeLastAuth(const QString& login)
{
  LastAuth = login;
  if (!Conf)
    return;
  if (TConfigParam* param = Conf->get(u"init")->find(u"lastauth"))
    param->SetValue(TVariant(login));
}

TSignIn::TSignIn(TSetup setup) : fSetup(std::move(setup)), fLoop(*fSetup.loop) {}

bool TSignIn::isSharedLogin(const QString& login) const
{
  return !fSetup.service.sharedLogin.isEmpty() && login == fSetup.service.sharedLogin;
}

INetMainScreen* TSignIn::mainScreen() const
{
  return fSetup.mainScreen ? fSetup.mainScreen() : nullptr;
}

QString TSignIn::BuildPassword(const TNetAccount& account)
{
  Q_ASSERT(fLoop.isMainThread());
  // The key number, or the user's login that the shared account confirms.
  const bool ownKey = !isSharedLogin(account.login) || account.resource.isEmpty() || account.resource == kOwnResource;
  const QString k = ownKey ? QString::number(account.keyNumber) : account.resource;
  const QString prefix = fSetup.service.platformWord + u'/' + QString::number(fSetup.machineId) + u'/' + k + u'/';
  return prefix + sha1(prefix + account.login + fSetup.service.salt);
}

void TSignIn::SetAccount(TRequest& thread, const QString& login, quint32 keyNumber, const QString& resource)
{
  Q_ASSERT(fLoop.isMainThread());
  // 1. The thread's client, which the account is for.
  fLoop.waitServing([&] { return thread.hasClient() || thread.Terminated(); });

  // 2. A login is its digits; an active connection keeps its account.
  const QString digits = LeaveOnlyNumbers(login);
  if (thread.Terminated() || thread.IsConnectionActive() || digits.isEmpty())
    return;

  // 3. The key number: given, or that of the saved sign-in.
  TNetAccount account;
  account.keyNumber = keyNumber != 0 ? keyNumber : readLoginToken(digits);

  // 4. Without one the shared account signs in, with the user's login as its resource.
  account.login = digits;
  account.resource = resource;
  if (!isSharedLogin(digits)) {
    storeLastAuth(digits);
    if (account.keyNumber == 0 && !fSetup.service.sharedLogin.isEmpty()) {
      account.resource = digits;
      account.login = fSetup.service.sharedLogin;
    }
  }

  // 5. Where and how to connect.
  account.host = fSetup.service.domain;
  if (account.resource.isEmpty())
    account.resource = kOwnResource;
  account.port = QString::number(fSetup.service.port);
  const auto connection = TConnectionSettings::current();
  account.ip = connection->connectViaIp ? connection->ip : QString();

  // 6. The thread signs in with it (quiet cleared, the back-off from 0).
  thread.applyAccount(account);
}

void TSignIn::SetAccount(
    THtScriptParser* engine, TRequest& thread, const QString& login, quint32 keyNumber, const QString& resource)
{
  const TEngineUnlock unlocked(engine);
  SetAccount(thread, login, keyNumber, resource);
}

QString TSignIn::tokenPath(const QString& login) const
{
  return fSetup.authFolder + u'/' + loginTokenFileName(login, fSetup.machineId);
}

quint32 TSignIn::readLoginToken(const QString& login) const
{
  const QString token = readLoginTokenFile(tokenPath(login), fSetup.deviceKey);
  return token.isEmpty() ? 0 : DecodeLoginToken(token, login, fSetup.machineId, fSetup.service.tokenKey);
}

quint32 TSignIn::ReadLoginToken(TRequest& thread)
{
  Q_ASSERT(fLoop.isMainThread());
  return readLoginToken(thread.Login());
}

void TSignIn::SaveLoginToken(TRequest& thread, const QString& token)
{
  Q_ASSERT(fLoop.isMainThread());
  const QString login = LastAuth;
  thread.setLogin(login);
  try {
    if (!makePrivateDirs(fSetup.authFolder))
      throw Exception(QStringLiteral("Cannot create the per-user folder '%1'").arg(fSetup.authFolder));
    saveLoginTokenFile(tokenPath(login), token, fSetup.deviceKey);
  } catch (const Exception& e) {
    writeLog(QStringLiteral("Cannot save the sign-in: ") + e.message());
  }
}

void TSignIn::RequestMainPackage(TRequest& thread)
{
  Q_ASSERT(fLoop.isMainThread());
  INetMainScreen* screen = mainScreen();
  INetLocalUser* user = fSetup.localUser;
  const bool signedInUser = user && user->Role() != 0 && user->ID() != 0;
  TRequestQueue* queue = thread.requestQueue();
  if (!screen || signedInUser || (!fSetup.queueRequest && !queue))
    return;
  // 1. The rooms to open come with the package's reply.
  MainScreenValues.pendingRooms.clear();
  // 2. The hash of the cached package, and the computer's and program's texts.
  const QString hash = screen->CacheHash(kMainScript);
  const TVariantDynArray params = {
      TVariant(fSetup.hardwareId),
      TVariant(fSetup.service.platformText),
      TVariant(AppVersion),
      TVariant(fSetup.service.platformWord + u'/' + QString::number(fSetup.machineId) + u'/'
               + QString::number(utcOffsetHours())),
  };
  // 3. A request of no screen: it goes as soon as the client is online.
  TRequest* sender = &thread;
  const TRequestEvent reply = [this, sender](TRequestStatus rs, const QString& id, const QString& text) {
    MainPackageReply(*sender, rs, id, text);
  };
  const TGetInterfaceEvent package = [this](QString& data) {
    if (INetMainScreen* current = mainScreen())
      current->GetInterface(data);
  };
  const QString path = QString::fromUtf16(kMainPackagePath);
  const QString method = QString::fromUtf16(kMainPackageMethod);
  if (fSetup.queueRequest)
    fSetup.queueRequest(nullptr, 0, reply, path, method, hash, params, package);
  else
    queue->QueueRequest(nullptr, 0, reply, path, method, hash, params, package);
}

void TSignIn::MainPackageReply(TRequest& thread, TRequestStatus rs, const QString& id, const QString& reply)
{
  Q_ASSERT(fLoop.isMainThread());
  // The package handler has had the package of any other status already.
  if (rs != TRequestStatus::rsSuccess)
    return;
  // 1. The log names who signed in (the shared account is nobody yet).
  INetLocalUser* user = fSetup.localUser;
  if (!isSharedLogin(thread.Login()))
    writeLog(QStringLiteral("Authorization by ") + (user ? user->Name() : QString()) + QStringLiteral(" appVer#")
             + QString::number(user ? user->Version() : 0));
  // 2. Signed in: the screens' requests may go.
  SignedIn = true;
  thread.setSignedIn(true);
  // 3. After a connection status was announced, the user hears the own presence; also after
  //    an error, whose quiet ends here (a lost link the user heard of is heard to come back).
  INetMainScreen* screen = mainScreen();
  TNetFriendState& state = thread.friendState();
  thread.setQuiet(false);
  if (state.announced && screen) {
    state.statusPresence = screen->PresenceFromRooms();
    TFriendList::PlayPresenceSound(thread);
    if (fSetup.friendList)
      fSetup.friendList->AnnounceStatus(thread, userStatusToStr(qint32(state.statusPresence)));
  }
  // 4. The connection's announcements start again.
  state.announced = false;
  if (screen)
    screen->titleUpdate();
  // 5. The screens hear of it, unless the user is blocked.
  if (reply.trimmed() == kBlockedReply)
    return;
  if (screen) {
    screen->RequestCompleted(rs, id, reply);
    screen->onOnline();
  }
  if (fSetup.friendList)
    fSetup.friendList->RosterLoaded(thread);
}
