// The network thread's handling of errors, lost links and connection states (see Request.h).
//
// HandleError runs on the network thread, and its steps that touch screens, settings or the
// local user run on the main thread through synchronous calls; so the client is only ever
// touched by its own thread. Its log lines ("{text}" CR "#{code}") and the texts it checks
// stay as the classic thread had them, even those this transport never reports.
#include "net/Request.h"

#include "appcore/SharedObjects.h"
#include "core/Log.h"

namespace {

// The texts of HandleError, as the service and the client report them.
constexpr char16_t kSystemShutdown[] = u"system-shutdown";
constexpr char16_t kNotAuthorized[] = u"not-authorized";
constexpr char16_t kConflict[] = u"conflict";
constexpr char16_t kConnectionTimeout[] = u"connection-timeout";
constexpr char16_t kPingTimeout[] = u"ping-timeout";
constexpr char16_t kInvalidXml[] = u"invalid-xml";
// What the user hears when a signed-in session loses its link.
constexpr char16_t kLinkLost[] = u"_app_userstatus_offline";
// Error texts and codes that are never shown to the user: the thread signs in again.
constexpr const char16_t* kSilentTexts[] = {
    kPingTimeout, u"policy-violation", kSystemShutdown, kInvalidXml, u"Broken pipe"};
constexpr int kSilentCodes[] = {10054, 11, 10091, kXmppErrorSendFailed};

// The connection state the previous announcement saw: one value for the whole program.
std::atomic<TXMPPReadyState> gLastState{TXMPPReadyState::rsOffline};

bool oneOf(const QString& text, std::initializer_list<const char16_t*> texts)
{
  for (const char16_t* t : texts)
    if (text == QStringView(t))
      return true;
  return false;
}

} // namespace

void TRequest::XmppError(int code, const QString& text)
{
  fErrorText = text;
  fErrorCode = code;
  HandleError();
}

void TRequest::XmppLogout(bool autoAuthorize)
{
  fWantSignIn.store(autoAuthorize && !fTerminated.load());
  sync([this] { ResetSignedIn(); });
  if (fXmpp && fXmpp->ReadyState() == TXMPPReadyState::rsConnecting)
    sync([this] { ConnectionFailed(); });
}

void TRequest::announce(const QString& key)
{
  sync([&] {
    fSetup.links.friendList->AnnounceStatus(*this, key);
    if (INetMainScreen* screen = mainScreen())
      screen->titleUpdate();
  });
}

void TRequest::ForgetLastReadyState()
{
  gLastState.store(TXMPPReadyState::rsOffline);
}

void TRequest::XmppReadyState(TXMPPReadyState rs)
{
  if (fTerminated.load() || isSharedLogin(Login()))
    return;
  const TXMPPReadyState last = gLastState.exchange(rs);
  switch (rs) {
  case TXMPPReadyState::rsOffline: {
    const bool wasSignedIn = fSignedIn.load();
    sync([this] { ResetSignedIn(); });
    if (wasSignedIn && fPassCounter.load() == 0 && !fWantSignIn.load() && rs != last)
      announce(QStringLiteral("_app_userstatus_offline"));
    break;
  }
  case TXMPPReadyState::rsConnecting:
    if (rs != last && fPassCounter.load() == 1)
      announce(QStringLiteral("_app_connect"));
    break;
  case TXMPPReadyState::rsAuthorization:
  case TXMPPReadyState::rsOnline:
    if (rs != last)
      announce(QStringLiteral("_app_authorize"));
    break;
  case TXMPPReadyState::rsUnauthorization:
  case TXMPPReadyState::rsDisconnecting: break;
  }
}

// The client signs out without a presence, the session ends, the presence is computed anew
// and, unless a sign-in follows by itself, the main screen hears of the failure. The title
// shows the ended session.
void TRequest::errorFollowUps(TXmpp& client)
{
  const bool wantSignIn = fWantSignIn.load();
  client.Logout(true);
  sync([&] {
    ResetSignedIn();
    fSetup.links.friendList->SetPresence(*this);
    INetMainScreen* screen = mainScreen();
    if (!wantSignIn && screen)
      screen->OnFailure();
    if (screen)
      screen->titleUpdate();
  });
}

void TRequest::HandleError()
{
  if (fTerminated.load() || fErrorState.load())
    return;
  TXmpp& client = *fXmpp;
  const QString text = fErrorText;
  const int code = fErrorCode;
  const quint64 accountsApplied = [this] {
    const std::lock_guard lock(fMutex);
    return fAccountsApplied;
  }();
  const bool endsSignIn = oneOf(text, {kConflict, kNotAuthorized, kConnectionTimeout});

  // 0. A signed-in session that lost its link (the thread signs in again by itself): the user
  //    hears it now, while nothing is muted yet, and so hears its return too (MainPackageReply
  //    speaks once something was announced).
  if (fSignedIn.load() && !endsSignIn && !isSharedLogin(Login()))
    announce(QString::fromUtf16(kLinkLost));

  // 1. The error is being handled: nothing is read or sent until the next attempt.
  fErrorState.store(true);
  fQuiet.store(true);

  // 2. Errors after which the thread signs in again by itself.
  const bool networkError = text.contains(u"Socket Error # 11001"_qs) || text.contains(u"Socket Error # 10054"_qs);
  const bool reSignIn = networkError || text == QStringView(kNotAuthorized) || code == kXmppErrorSendFailed
                        || code == kXmppErrorPingTimeout;

  // 3. The log.
  if (!reSignIn && text != QStringView(kSystemShutdown) && text != QStringView(kInvalidXml))
    writeLog(text + u"\r#" + QString::number(code));

  // 4. An online client signs out; one still signing in drops its socket, so that the
  //    back-off signs in again (it would otherwise stay connected in the error state).
  if (client.ReadyState() == TXMPPReadyState::rsOnline || client.Presence() != TXMPPPresence::psOffline)
    errorFollowUps(client);
  else if (client.Connected())
    client.Logout(true);

  // 5. Whether to sign in again by itself.
  fWantSignIn.store(!fTerminated.load() && !endsSignIn);

  // 6. The first attempts tell the user, or move to the shared account. A refused sign-in
  //    does so at any count: a re-sign-in the service refuses is never left silent.
  if (fPassCounter.load() <= 1 || text == QStringView(kNotAuthorized)) {
    if (text == QStringView(kNotAuthorized)) {
      errorFollowUps(client);
      const QString login = Login();
      // The login whose code the service sent: the one the shared account confirms.
      const QString confirmed = confirmedLogin(account());
      sync([&] {
        if (isSharedLogin(login)) {
          if (INetMainScreen* screen = mainScreen())
            screen->Start(
                QStringLiteral("login"),
                QStringList{QStringLiteral("confirmation_code_info"), confirmed.isEmpty() ? login : confirmed});
        } else {
          fSetup.links.signIn->SetAccount(*this, fSetup.sharedLogin, 0, LastAuth);
        }
      });
    } else if (fPassCounter.load() == 0 && !reSignIn) {
      sync([&] {
        INetMainScreen* screen = mainScreen();
        if (!screen)
          return;
        if (!fSetup.errorHost.isEmpty() && text == fSetup.errorHost)
          screen->showMessageErr(fSetup.language ? fSetup.language->text(u"_app_error_connection"_qs)
                                                 : u"_app_error_connection"_qs);
        if (text == QStringView(kConflict))
          screen->Start(QStringLiteral("login"), QStringList{QStringLiteral("error_conflict_authorization")});
        bool silent = false;
        for (const char16_t* t : kSilentTexts)
          silent = silent || text == QStringView(t);
        for (const int c : kSilentCodes)
          silent = silent || code == c;
        if (!silent)
          screen->showMessageErr(text);
      });
    }
  }

  // 7. The saved sign-in's key number, unless another account was given meanwhile (which
  //    keeps the key it came with). Without a saved sign-in the session's own key stays (a
  //    sign-in with the confirmation code saves none): the next attempt is the one that
  //    signed in.
  quint32 keyNumber = 0;
  if (sync([&] { keyNumber = fSetup.links.signIn->ReadLoginToken(*this); }) && keyNumber != 0) {
    const std::lock_guard lock(fMutex);
    if (fAccountsApplied == accountsApplied)
      fAccount.keyNumber = keyNumber;
  }

  // 8. A lost link signs in again after a longer back-off.
  if (fWantSignIn.load()
      && (text == QStringView(kSystemShutdown) || code == kXmppErrorSendFailed || code == kXmppErrorPingTimeout))
    fPassCounter.store(kPassCounterAfterLoss);
  fPacer.wake();
}

void TRequest::ResetSignedIn()
{
  if (fTerminated.load())
    return;
  if (fSignedIn.load())
    if (INetMainScreen* screen = mainScreen())
      screen->onOffline();
  if (fSetup.links.clearSignedIn)
    fSetup.links.clearSignedIn();
  fSetup.links.localUser->SetRole(0);
  // No presence of the ended session stands any more: the next session sends its own.
  fSetup.links.friendList->ForgetSentPresence(*this);
  fFriendState.role = 0;
  fSignedIn.store(false);
}

void TRequest::ConnectionFailed()
{
  if (fSetup.links.shuttingDown && fSetup.links.shuttingDown())
    return;
  INetMainScreen* screen = mainScreen();
  if (!screen || screen->showsFriendList())
    return;
  fWantSignIn.store(false);
  screen->playSound(QStringLiteral("error.ogg"));
  // The sign-in screen shows the login the user typed again: the account's own, or the one the
  // shared account confirms; never the shared account's.
  const TNetAccount signingIn = account();
  QString typed = confirmedLogin(signingIn);
  if (typed.isEmpty() && !isSharedLogin(signingIn.login))
    typed = signingIn.login;
  QStringList params{QStringLiteral("error_connection")};
  if (!typed.isEmpty())
    params << typed;
  screen->Start(QStringLiteral("login"), params);
}

void TRequest::LoginDone()
{
  if (fSetup.links.loginDone)
    fSetup.links.loginDone();
  fSetup.links.friendList->ComputePresence(*this);
  fSetup.links.friendList->SetPresence(*this);
  fPassCounter.store(0);
}
