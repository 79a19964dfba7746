// The program's network thread signed in to the test service (prosody on loopback, which the
// suite starts), for the tests of screens' requests: its request queue runs on the test's main
// loop, and screens' requests go out at once, as after the sign-in's main package.
#pragma once

#include "appcore/CoreGlobals.h"
#include "core/Codecs.h"
#include "net/RequestQueue.h"
#include "tests/net/NetThreadFakes.h"

#include <QBuffer>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace screen_test {

// The test service of a suite: certificates of a test CA for the service's domain and prosody
// on loopback serving them, stopped when the peer goes. hostOptions: as TProsody's.
class TProsodyPeer {
public:
  explicit TProsodyPeer(const QString& hostOptions = QString())
  {
    if (testpeers::makeCertificates(fCerts.path(), QStringList{QStringLiteral("vynd.test")}))
      fProsody = std::make_unique<testpeers::TProsody>(fCerts.path(), true, hostOptions);
  }
  bool ready() const { return fProsody && fProsody->ready(); }
  testpeers::TProsody& prosody() const { return *fProsody; }
  QString caFile() const { return fCerts.path() + QStringLiteral("/ca.pem"); }

private:
  QTemporaryDir fCerts;
  std::unique_ptr<testpeers::TProsody> fProsody;
};

// A package reply as the service module sends it (its `vynd_packages` entries): zlib, then
// Base64 in the "%" form, on one line.
inline QString serviceReply(const QString& text)
{
  QByteArray bytes = text.toUtf8();
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  return compressStream(buffer);
}

class TProsodyScreenThread {
public:
  // The version line of the queue's requests.
  static constexpr QStringView kVersionLine = u"1.0.9.7.win64R";

  // Signs in to prosody (its certificate from the test CA in caFile); contentFolder is where
  // the queue reads screens' content hash files ('' for none); the service's pushes go to
  // pushHandler when one is given (as the program hands them to its main screen). Made the
  // program's network thread once signed in.
  TProsodyScreenThread(MainLoop& loop,
                       const testpeers::TProsody& prosody,
                       const QString& caFile,
                       const QString& contentFolder = QString(),
                       std::function<void(const QString&)> pushHandler = {})
  {
    TRequestQueue::TSetup setup;
    setup.loop = &loop;
    setup.versionLine = kVersionLine.toString();
    setup.contentFolder = contentFolder;
    Queue = std::make_shared<TRequestQueue>(setup);
    Thread = std::make_unique<netthread::TThreadHarness>(prosody.port(), caFile, QString(), Queue);
    if (pushHandler)
      Thread->thread->setPushHandler(std::move(pushHandler));
    Thread->signIn();
    SignedIn = Thread->until([this] { return Thread->trace.has(QStringLiteral("LoginDone")); });
    if (!SignedIn)
      return;
    Thread->thread->setSignedIn(true);
    GlobalRequest = Thread->thread;
  }
  TProsodyScreenThread(const TProsodyScreenThread&) = delete;
  TProsodyScreenThread& operator=(const TProsodyScreenThread&) = delete;

  // Stops the thread (after the test closed its screens); false when it did not end.
  bool stop()
  {
    GlobalRequest = nullptr;
    return Thread->stop();
  }
  // Serves the thread's synchronous calls until condition holds; false on time-out.
  bool until(const std::function<bool()>& condition) { return Thread->until(condition); }

  bool SignedIn = false;
  std::shared_ptr<TRequestQueue> Queue;
  std::unique_ptr<netthread::TThreadHarness> Thread;
};

} // namespace screen_test
