// TAltAuth: the start call, the polls and the hand-over of the web sign-in, and its script
// class. See AltAuth.h.
#include "net/AltAuth.h"

#include "appcore/CoreGlobals.h"
#include "appcore/MainThreadCall.h"
#include "core/Hashes.h"
#include "core/Log.h"
#include "core/MainLoop.h"
#include "net/HttpsClient.h"
#include "net/NetSettings.h"
#include "net/Request.h"
#include "net/SignIn.h"
#include "scripter/ClassBuilder.h"
#include "scripter/MemberCall.h"
#include "scripter/ScriptParser.h"

#include <QUrl>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

std::atomic<int> gRunning{0};

// The script names of TAltAuthMode, in its order (grep tag: ORDER ALT AUTH MODES).
const QStringList kModeNames = {u"amVKId"_s};

const QByteArray kFormType = "application/x-www-form-urlencoded";
const QString kAddressStart = u"https://"_s;
const QString kStateMarker = u"&state="_s;
const QString kWaitAnswer = u"wait"_s;
const QString kSuccessAnswer = u"success/"_s;
// What the user hears when a call fails on its way: the sign-in screen's text for it.
const QString kConnectionErrorKey = u"error_connection"_s;
// "success/<login>/<key>": the parts of an answer that signs in.
constexpr qsizetype kSuccessParts = 3;

// One field of a URL-encoded form.
QByteArray field(const char* name, const QString& value)
{
  return QByteArray(name) + '=' + QUrl::toPercentEncoding(value);
}

} // namespace

// What the object and its thread share: the stop request and the end of a wait.
struct TAltAuth::TShared {
  std::mutex lock;
  std::condition_variable wake;
  bool stop = false;  // under lock
  bool fired = false; // the wait's timer ran; under lock
};

// The sign-in's thread. It touches its TAltAuth only in steps on the main thread.
class TAltAuthRun {
public:
  TAltAuthRun(TAltAuth& auth, TAltAuth::TSetup setup, TAltAuthMode mode)
      : fAuth(auth), fSetup(std::move(setup)), fLoop(*fSetup.loop), fShared(auth.fShared), fMode(mode)
  {}

  void run()
  {
    // 1. The start call; 2. with the provider's address, the callback and the polls.
    try {
      start();
    } catch (const std::exception& e) {
      fError = QString::fromUtf8(e.what());
    }
    // 3. A failure reaches the script.
    if (!fError.isEmpty()) {
      try {
        onMainThread([this] {
          if (mayCall(fAuth.fOnError))
            fAuth.fOnError(fAuth);
        });
      } catch (const std::exception&) {
        // the main loop has ended, or the callback failed: nothing more to report
      }
    }
    // 4. Last, the owner forgets the sign-in, which then goes.
    finish();
  }

private:
  void start()
  {
    THttpsClient client;
    const QByteArray form = field("altauth", QString::number(int(fMode) + 1)) + '&'
                            + field("state", TAltAuth::kStatePrefix + sha1(QString::number(fSetup.machineId)));
    fReply = post(client, form);
    if (!fReply.startsWith(kAddressStart) || stopRequested())
      return;
    onMainThread([this] {
      if (mayCall(fAuth.fOnResult))
        fAuth.fOnResult(fAuth);
      if (fAuth.fOwner)
        fAuth.fOwner->Start(QString::fromUtf16(TAltAuth::kWaitScript), {QString::fromUtf16(TAltAuth::kWaitParam)});
    });
    poll(client, TAltAuth::signInNumber(fReply));
  }

  // Polls every kPollIntervalMs until an answer other than "wait" or a stop request; a stop
  // request only shortens the wait, so one more poll goes and its answer counts.
  void poll(THttpsClient& client, quint32 number)
  {
    const QByteArray form = field("checkvkid", QString::number(number)) + '&'
                            + field("mid", QString::number(fSetup.machineId)) + '&' + field("os", fSetup.platformWord);
    for (;;) {
      waitForPoll();
      fReply = post(client, form).trimmed();
      if (fReply == kWaitAnswer) {
        if (!stopRequested())
          onMainThread([this] {
            IAltAuthScreen* screen = fSetup.mainScreen ? fSetup.mainScreen() : nullptr;
            if (screen && !stopRequested())
              screen->Call(QString::fromUtf16(TAltAuth::kAnnounceFunction), {QString()});
          });
      } else if (fReply.startsWith(kSuccessAnswer)) {
        const QStringList parts = fReply.split(u'/');
        if (parts.size() == kSuccessParts)
          handOver(parts[1], parts[2]);
        return;
      } else {
        fError = fReply;
        return;
      }
      if (stopRequested())
        return;
    }
  }

  // The signed-in login and its token go to the network thread's sign-in in one main-thread
  // step, unless the program is closing or has no network thread.
  void handOver(const QString& login, const QString& token)
  {
    onMainThread([&] {
      auto* thread = dynamic_cast<TRequest*>(GlobalRequest);
      if (Closing || !thread || !fSetup.signIn)
        return;
      storeLastAuth(login);
      fSetup.signIn->SaveLoginToken(*thread, token);
      const quint32 keyNumber = fSetup.signIn->ReadLoginToken(*thread);
      fSetup.signIn->SetAccount(*thread, login, keyNumber, QString());
    });
  }

  // A POST of form to the web sign-in; the answer's text, or an exception with the connection
  // error in the user's language (the transfer's own text is logged).
  QString post(THttpsClient& client, const QByteArray& form)
  {
    QByteArray answer;
    const THttpsClient::TResult result = client.post(fSetup.endpoint, form, kFormType, answer);
    if (!result.ok) {
      writeLog(u"Web sign-in: "_s + result.error);
      throw Exception(fSetup.language ? fSetup.language->text(kConnectionErrorKey) : kConnectionErrorKey);
    }
    return QString::fromUtf8(answer);
  }

  // Waits for a timer of the main loop, or until a stop request (or the loop's end, after
  // which no timer runs).
  void waitForPoll()
  {
    const std::shared_ptr<TAltAuth::TShared> shared = fShared;
    {
      const std::lock_guard guard(shared->lock);
      shared->fired = false;
    }
    const MainLoop::TimerId timer = fLoop.startTimer(TAltAuth::kPollIntervalMs, false, [shared] {
      {
        const std::lock_guard guard(shared->lock);
        shared->fired = true;
      }
      shared->wake.notify_all();
    });
    std::unique_lock guard(shared->lock);
    while (!shared->fired && !shared->stop) {
      if (fLoop.closed())
        break;
      shared->wake.wait_for(guard, std::chrono::milliseconds(MainLoop::kWaitSliceMs));
    }
    guard.unlock();
    fLoop.stopTimer(timer);
  }

  bool stopRequested() const
  {
    const std::lock_guard guard(fShared->lock);
    return fShared->stop;
  }

  // A callback runs only while the program is not closing and the owner is set.
  bool mayCall(const TAltAuth::TCallback& callback) const { return !Closing && fAuth.fOwner && callback; }

  // Runs step on the main thread with the sign-in's texts brought up to date first.
  template <typename F> void onMainThread(F step)
  {
    fLoop.callSync([&] {
      fAuth.fReply = fReply;
      fAuth.fError = fError;
      step();
    });
  }

  // The owner forgets the sign-in and the sign-in is freed, on the main thread; after the main
  // loop has ended, here (nothing of the main thread reaches it any more).
  void finish()
  {
    bool freed = false;
    try {
      onMainThread([this, &freed] {
        const std::unique_ptr<TAltAuth> owned(&fAuth);
        freed = true;
        IAltAuthScreen* owner = std::exchange(fAuth.fOwner, nullptr);
        if (owner)
          owner->ClearAltAuth();
      });
    } catch (const std::exception&) {
      // the main loop has ended, or the owner failed while forgetting it
    }
    if (!freed)
      delete &fAuth;
  }

  TAltAuth& fAuth;
  const TAltAuth::TSetup fSetup;
  MainLoop& fLoop;
  const std::shared_ptr<TAltAuth::TShared> fShared;
  const TAltAuthMode fMode;
  QString fReply;
  QString fError;
};

TAltAuth*
TAltAuth::Create(TSetup setup, IAltAuthScreen* owner, TAltAuthMode mode, TCallback onResult, TCallback onError)
{
  Q_ASSERT(setup.loop && setup.loop->isMainThread());
  auto* auth = new TAltAuth();
  auth->fOwner = owner;
  auth->fOnResult = std::move(onResult);
  auth->fOnError = std::move(onError);
  auth->fShared = std::make_shared<TShared>();
  MainLoop& loop = *setup.loop;
  auto run = std::make_unique<TAltAuthRun>(*auth, std::move(setup), mode);
  ++gRunning;
  std::thread([run = std::move(run), &loop]() mutable {
    run->run();
    run.reset();
    // The count drops and the loop's waiters wake in one step: once it is 0 the loop may go.
    loop.wakeWaitersAfter([] { --gRunning; });
  }).detach();
  return auth;
}

TAltAuth::TAltAuth() = default;
TAltAuth::~TAltAuth() = default;

void TAltAuth::DetachOwner()
{
  fOwner = nullptr;
  // They never run again.
  fOnResult = nullptr;
  fOnError = nullptr;
}

void TAltAuth::Stop()
{
  if (!fShared)
    return;
  {
    const std::lock_guard guard(fShared->lock);
    fShared->stop = true;
  }
  fShared->wake.notify_all();
}

bool TAltAuth::Terminated() const
{
  if (!fShared)
    return false;
  const std::lock_guard guard(fShared->lock);
  return fShared->stop;
}

QString TAltAuth::endpoint()
{
  return u"https://"_s + THttpsClient::webHost() + u"/aa"_s;
}

quint32 TAltAuth::signInNumber(const QString& answer)
{
  const qsizetype state = answer.indexOf(kStateMarker);
  if (state < 0)
    return 0;
  const qsizetype underscore = answer.indexOf(u'_', state + kStateMarker.size());
  if (underscore < 0)
    return 0;
  const qsizetype end = answer.indexOf(u'&', underscore + 1);
  const QStringView digits = QStringView(answer).mid(underscore + 1, end < 0 ? -1 : end - underscore - 1);
  bool ok = false;
  const quint32 number = digits.toUInt(&ok);
  return ok ? number : 0;
}

int TAltAuth::running()
{
  return gRunning.load();
}

namespace {

TObject* createForScript(TObject*)
{
  return new TAltAuth();
}

// The by-name member handler answers no name.
bool answerNoMember(TMemberCall&)
{
  return false;
}

// A script may free only a sign-in that never started: a started one frees itself.
bool mayFreeAltAuth(const TObject* object)
{
  return !static_cast<const TAltAuth*>(object)->Started();
}

template <const QString& (TAltAuth::*Text)() const> TVariant readOnMainThread(TObject* self)
{
  QString text;
  callOnMainThread(runningEngine(), [&] { text = (static_cast<TAltAuth*>(self)->*Text)(); });
  return TVariant(text);
}

} // namespace

void RegisterAltAuthScripts(THtScriptParser* global)
{
  global->RegisterClass(TAltAuth::ScriptClassInfo());
}

const TClassInfo& TAltAuth::ScriptClassInfo()
{
  static const TFiledClass filed(TClassBuilder<TAltAuth>(u"TAltAuth"_s, u"net"_s, &TObjectClassInfo())
                                     .Factory<&createForScript>(u"Create(aOwner: TObject)"_s)
                                     .Property(u"Reply"_s, u"string"_s, &readOnMainThread<&TAltAuth::Reply>, nullptr)
                                     .Property(u"Error"_s, u"string"_s, &readOnMainThread<&TAltAuth::Error>, nullptr)
                                     .Enum(u"TAltAuthMode"_s, kModeNames)
                                     .Handler(&answerNoMember)
                                     .MayFree(&mayFreeAltAuth)
                                     .Build());
  return filed.Info;
}
