// An online room screen against the test service (prosody on loopback with mod_vynd_service,
// started by a suite with the options of its rooms and stopped after it), signed in through
// the program's network thread whose pushes reach the main screen's dispatcher, as in the
// program. Base is the room screen's fixture the suite builds on (RoomInterfFixture, or one
// derived from it).
#pragma once

#include "core/Base64.h"
#include "core/Log.h"
#include "tests/rooms/RoomInterfFixture.h"
#include "tests/rooms/RoomPackage.h"
#include "tests/screens/base/ProsodyScreenThread.h"

#include <QFile>

#include <functional>
#include <memory>

namespace room_test {

// The server id of the online rooms the suites open.
constexpr quint32 kProsodyServerId = 15;
// The signed-in account's user id as the service's records give it (the login's last six
// digits): Me is that user, as after the sign-in, so that the user line of the start reply
// updates Me instead of closing every room.
constexpr quint32 kProsodyAccountId = 234567;

template <class Base> class RoomProsodyFixture : public Base {
protected:
  static constexpr quint32 kServerId = kProsodyServerId;
  static constexpr quint32 kAccountId = kProsodyAccountId;

  // The `vynd_packages` entry of the fixture room <kind>/<name>: its package in Base64.
  static QString servicePackage(const QString& kind, const QString& name)
  {
    const QByteArray package = room_fixtures::roomPackageBlock(kind, name, QStringLiteral("en")).toUtf8();
    return QString::fromLatin1(base64Encode(package, TBase64LineBreak::None));
  }
  // Starts the suite's service with the module options aOptions.
  static void startService(const QString& aOptions) { sPeer = new screen_test::TProsodyPeer(aOptions); }
  static void TearDownTestSuite()
  {
    delete sPeer;
    sPeer = nullptr;
  }

  void SetUp() override
  {
    Base::SetUp();
    ASSERT_TRUE(sPeer && sPeer->ready()) << "prosody did not start";
    // The cache folder is the signed-in login's.
    fSavedLastAuth = LastAuth;
    LastAuth = testpeers::kProsodyLogin;
    fSavedLog = logFolder();
    setLogFolder(Dirs.Log);
    TMainInterf* main = this->Main;
    fThread = std::make_unique<screen_test::TProsodyScreenThread>(
        this->loop(), sPeer->prosody(), sPeer->caFile(), QString(), [main](const QString& aText) {
          main->ProcessServerPush(aText);
        });
    ASSERT_TRUE(fThread->SignedIn);
    fMe = &this->me();
    fMe->SetID(kAccountId);
  }
  void TearDown() override
  {
    this->closeAll();
    if (fThread) {
      EXPECT_TRUE(fThread->stop());
    }
    fThread.reset();
    LastAuth = fSavedLastAuth;
    setLogFolder(fSavedLog);
    Base::TearDown();
  }

  // Serves the network thread and the loop until condition holds; whether it did.
  bool serveUntil(const std::function<bool()>& condition)
  {
    const bool held = fThread->until([&] {
      this->drain();
      return condition();
    });
    this->drain();
    return held;
  }
  // Lets what the loop queued reach the network thread and serves both until condition holds.
  bool sendAndServeUntil(const std::function<bool()>& condition)
  {
    this->drain();
    fThread->Thread->thread->wake();
    return serveUntil(condition);
  }
  // The open room screen, or nullptr once it closed.
  static TCustomRoomInterf* openRoom()
  {
    for (qint32 i = 0; i < InterfaceList->Count(); ++i)
      if (auto* s = dynamic_cast<TCustomRoomInterf*>(InterfaceList->GetObject(i)); s && !s->Destroyed())
        return s;
    return nullptr;
  }
  // The online room aName of server id 15 once its start reply activated it; nullptr (and a
  // failure) when it closed or did not activate.
  template <class R = TCustomRoomInterf> R* startRoom(const QString& aName)
  {
    R* room = this->template open<R>(aName, TControlRequestMode::crmInternet, kServerId);
    const bool settled = sendAndServeUntil([&] { return openRoom() != room || room->Control()->interfInitialized(); });
    EXPECT_TRUE(settled) << why();
    EXPECT_EQ(openRoom(), room) << "the room closed: " << why();
    return settled && openRoom() == room ? room : nullptr;
  }

  // The request lines the service logged so far, one request a line.
  static QStringList requests() { return sPeer->prosody().requestLog().split(u'\n', Qt::SkipEmptyParts); }
  // A room request as the service logs it: language, kind line, path, version, method and the
  // parameters, joined by "|".
  static QString requestLine(const QString& path, const QString& method, const QStringList& params)
  {
    return (QStringList{QStringLiteral("en"),
                        QStringLiteral("interf"),
                        path,
                        screen_test::TProsodyScreenThread::kVersionLine.toString(),
                        method}
            + params)
        .join(u'|');
  }
  // The program's log.
  static QString logged()
  {
    QFile log(logFolder() + QStringLiteral("/vynd.log"));
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
  }
  // What a failure shows: the screens' trace, the service's requests and the program's log.
  static std::string why()
  {
    const QString text = screen_fakes::trace().join(u'\n') + QStringLiteral("\n--- requests:\n")
                         + sPeer->prosody().requestLog() + QStringLiteral("\n--- log:\n") + logged();
    return text.toStdString();
  }

  static inline screen_test::TProsodyPeer* sPeer = nullptr;
  std::unique_ptr<screen_test::TProsodyScreenThread> fThread;
  TUser* fMe = nullptr;

private:
  QString fSavedLastAuth;
  QString fSavedLog;
};

} // namespace room_test
