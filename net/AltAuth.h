// TAltAuth: the sign-in through the service's web site with an outside identity provider. A
// thread of its own asks the site's "/aa" for the provider's sign-in address, lets the owner
// screen's script open it, then polls the site until it names the signed-in login and the key
// of its saved sign-in token, which the main thread hands to the network thread's sign-in.
// The object is the main thread's; its thread frees it when it ends.
//
// Decisions:
// - The hand-over (the last sign-in login, the token saved, its key read back, the account
//   taken) is one synchronous step on the main thread, skipped while the program is closing
//   (Closing) or has no network thread (GlobalRequest).
// - The waits between polls are timers of the main loop (kPollIntervalMs), so they follow the
//   virtual clock of tests; a stop request ends the wait at once.
// - The state of the start call ("W" and the SHA-1 of the machine identifier) is predictable
//   by the service's design: a "success/" answer is trusted only because it comes over the
//   verified HTTPS connection (THttpsClient).
// - A script's "Create(aOwner: TObject)" makes a sign-in object that never starts (the main
//   screen starts the real ones); scripts may free only such an object.
// - A call that fails on its way (no connection, an untrusted certificate, an HTTP error) ends
//   the sign-in with the connection error ("error_connection") in the user's language as Error,
//   which the script speaks; the transfer's own text, in English and of no use to a listener,
//   goes to the log. An answer of the web site that is no address, "wait" or "success/" is still
//   the Error as it came.
#pragma once

#include "core/Object.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

struct TClassInfo;
class INetSignIn;
class MainLoop;
class TNetLanguage;
class THtScriptParser;

// The providers of the web sign-in; the ordinal + 1 is the start call's "altauth" value.
// grep tag: ORDER ALT AUTH MODES (the script names in AltAuth.cpp follow this order).
enum class TAltAuthMode : quint8 { amVKId };

// The screen that starts a web sign-in (the main screen), as the sign-in calls it. Main thread.
class IAltAuthScreen {
public:
  virtual ~IAltAuthScreen() = default;
  // Starts the screen's script of that name with its parameters ("wait", ["altauth_wait"]).
  virtual void Start(const QString& name, const QStringList& params) = 0;
  // Runs a function of the screen's script by name with text parameters ("announceInfo").
  virtual void Call(const QString& method, const QStringList& params) = 0;
  // The sign-in's thread is ending: the screen forgets it.
  virtual void ClearAltAuth() = 0;
};

class TAltAuth : public TObject {
public:
  // The callbacks, with the sign-in as the Sender.
  using TCallback = std::function<void(TAltAuth& sender)>;

  struct TSetup {
    MainLoop* loop = nullptr; // required; it outlives the thread (see running())
    // The web sign-in's address: "https://" + the service's web host + "/aa" (endpoint()).
    QString endpoint;
    quint32 machineId = 0;
    QString platformWord; // the poll's "os" value
    // Where the signed-in account goes (on the main thread); nullptr: nowhere.
    INetSignIn* signIn = nullptr;
    // The main screen, whose script hears "announceInfo"; nullptr while there is none.
    std::function<IAltAuthScreen*()> mainScreen;
    // The texts the user hears; nullptr: their keys.
    std::shared_ptr<const TNetLanguage> language;
  };

  // Time between two polls of the web site.
  static constexpr qint64 kPollIntervalMs = 3001;
  // The start call's "state" begins with this letter before the SHA-1.
  static constexpr char16_t kStatePrefix = u'W';
  // The script the owner screen switches to once the provider's address is known, and its one
  // parameter.
  static constexpr char16_t kWaitScript[] = u"wait";
  static constexpr char16_t kWaitParam[] = u"altauth_wait";
  // The main screen's script function called for every "wait" answer, with an empty text.
  static constexpr char16_t kAnnounceFunction[] = u"announceInfo";

  // Starts a sign-in for owner at once on a thread of its own; the sign-in frees itself when
  // the thread ends (after the owner's ClearAltAuth). Main thread.
  static TAltAuth*
  Create(TSetup setup, IAltAuthScreen* owner, TAltAuthMode mode, TCallback onResult, TCallback onError = {});
  // What a script's constructor makes: a sign-in that never starts.
  TAltAuth();
  ~TAltAuth() override;
  TAltAuth(const TAltAuth&) = delete;
  TAltAuth& operator=(const TAltAuth&) = delete;

  // Clears the owner: no callback runs any more and the owner hears nothing more. Main thread.
  void DetachOwner();
  // Asks the thread to stop: a running wait ends at once; the poll after it still goes and its
  // answer is still handled. Any thread.
  void Stop();
  bool Terminated() const;
  // Whether a thread was started for it (false for a script's object).
  bool Started() const { return fShared != nullptr; }

  // The last answer of the web site (a poll's trimmed) and the failure text ('' for none).
  const QString& Reply() const { return fReply; }
  const QString& Error() const { return fError; }

  // "https://" + the service's web host + "/aa".
  static QString endpoint();
  // The sign-in number of a start answer: after its first "&state=", the text from the first
  // "_" up to the next "&", as an unsigned decimal number; 0 when a part is missing, empty or
  // not a number.
  static quint32 signInNumber(const QString& answer);
  // Sign-in threads running now (whoever owns the main loop waits for 0 before freeing it).
  static int running();

  static const TClassInfo& ScriptClassInfo();

private:
  friend class TAltAuthRun;
  struct TShared;

  IAltAuthScreen* fOwner = nullptr;
  TCallback fOnResult;
  TCallback fOnError;
  QString fReply;
  QString fError;
  std::shared_ptr<TShared> fShared; // the stop request the thread reads; nullptr: never started
};

// TAltAuthMode and TAltAuth on a script scope.
void RegisterAltAuthScripts(THtScriptParser* global);
