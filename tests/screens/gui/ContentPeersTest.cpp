// A screen's package and content from end to end against the test peers on loopback, which the
// suite (the HTTPS peer) and each test (prosody) start and stop: signed in through prosody, the
// screen's package request is answered with a package whose content block announces a zip
// archive on the HTTPS peer; the real download dialog and thread fetch it, the screen checks
// and unpacks it, and its script plays a sound from it through the loopback audio device. The
// next open of the screen starts from the package cache and reports the cache's hash and the
// content hash file in its request.
#include "core/Codecs.h"
#include "core/Log.h"
#include "media/SoundLibrary.h"
#include "net/DownloaderThread.h"
#include "net/HttpsClient.h"
#include "platform/qt/audio/OpenALAudio.h"
#include "screens/package_text/PackageText.h"
#include "tests/HttpPeer.h"
#include "tests/platform/AudioSignals.h"
#include "tests/screens/base/ProsodyScreenThread.h"
#include "tests/screens/gui/GuiInterfFixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <zlib.h>

#include <memory>
#include <numbers>

namespace {

using namespace screen_test;
using S = TInterfaceCreationState;

const QString kScreenId = u"dlgs_e2e"_s;
const QString kArchive = u"content.zip"_s;
const QString kSound = u"tone.ogg"_s;
// The data lines of the service's two replies: the first carries the package and announces the
// content, the second (to a screen that reports both hashes) carries neither.
const QString kFirstData = u"first"_s;
const QString kSecondData = u"again"_s;
// The screen's script: it plays the content's sound and tells whether it plays.
const QString kMainPas = u"print('played', self.audio('tone.ogg').play.isplay);"_s;
const QString kPackageText = u"main.pas=1\r\n"_s + kMainPas;

// The loopback device renders whole cycles of the 441 Hz tone in this window (100 ms), which
// begins after OpenAL's smoothing has settled.
constexpr qint64 kWindowFrames = 4410;
constexpr qint64 kSettleMs = 100;
constexpr int kToneCrossings = 88;
constexpr int kCrossingSlack = 4;
// A mono sound at the centre reaches each side at 1/sqrt(2) of its amplitude (OpenAL's
// constant-power pan); the codec keeps it within a few per cent.
constexpr double kToneAmplitude = 0.5;
constexpr double kSidePeak = kToneAmplitude * std::numbers::sqrt2 / 2;
constexpr double kPeakTolerance = 0.05 * kSidePeak;

// A screen as a dialog runs it: once its window is prepared, its script is loaded and compiled.
// Its package request is the test's to send; its completions go into the trace.
class TPeerScreen : public TTestGuiScreen {
public:
  using TGuiInterf::SendPackageRequest;
  using TTestGuiScreen::TTestGuiScreen;

  // Described as the test screen's child, so that its script reaches the screen's members.
  static const TClassInfo& ScriptClassInfo()
  {
    static const TFiledClass filed(
        TClassBuilder<TPeerScreen>(u"TPeerScreen"_s, u"tests"_s, &TTestGuiScreen::ScriptClassInfo()).Build());
    return filed.Info;
  }

  void RequestCompleted(TRequestStatus aStatus, const QString& aId, const QString& aReply) override
  {
    trace() << u"completed %1 [%2]"_s.arg(aId, aReply);
    TGuiInterf::RequestCompleted(aStatus, aId, aReply);
  }

protected:
  void PrepareWindow() override
  {
    TGuiInterf::PrepareWindow();
    setStateDirectly(S::icsInitialization);
    if (LoadSource(scriptName(), true))
      SetICS(S::icsPreCompile);
    else
      Close(false);
  }
};

QByteArray readBytes(const QString& path)
{
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

class ContentPeersTest : public TGuiInterfFixture {
protected:
  // The HTTPS peer and the archive, shared by the suite; the archive's sums go into the package
  // reply that each test's prosody is configured with.
  static void SetUpTestSuite()
  {
    sFiles = new QTemporaryDir;
    sHttp = new THttpPeer(sFiles->path(), QStringList{u"127.0.0.1"_s});
    ASSERT_TRUE(sHttp->started()) << "the HTTPS peer did not start";
    THttpsClient::setDefaultCaFile(sHttp->caFile());
    // 1. The archive: snd/tone.ogg, zipped by Python's zipfile.
    sSoundBytes = new QByteArray(
        encodeTone({.Seconds = 1, .Amplitude = kToneAmplitude, .Format = SF_FORMAT_OGG | SF_FORMAT_VORBIS}));
    ASSERT_FALSE(sSoundBytes->isEmpty()) << "libsndfile writes no Ogg Vorbis";
    const QTemporaryDir staging;
    ASSERT_TRUE(QDir().mkpath(staging.filePath(u"snd"_s)));
    QFile sound(staging.filePath(u"snd/"_s + kSound));
    ASSERT_TRUE(sound.open(QIODevice::WriteOnly));
    sound.write(*sSoundBytes);
    sound.close();
    TChildProcess zip(testpeers::python(),
                      {QStringLiteral(VYND_TEST_DATA "/zip_folder.py"), staging.path(), sFiles->filePath(kArchive)},
                      testpeers::environment());
    ASSERT_TRUE(zip.started() && zip.finished(testpeers::kStartTimeoutMs) && zip.exitCode() == 0);
    // 2. Its sums, as the content block announces them.
    const QByteArray archive = readBytes(sFiles->filePath(kArchive));
    const qint32 crc =
        qint32(quint32(::crc32(0L, reinterpret_cast<const Bytef*>(archive.constData()), uInt(archive.size()))));
    const QString md5 = QString::fromLatin1(QCryptographicHash::hash(archive, QCryptographicHash::Md5).toHex());
    // 3. The content hash the next request reports: the MD5 of "<size>/<crc32>/<md5>".
    sContentHash = new QString(QString::fromLatin1(
        QCryptographicHash::hash(u"%1/%2/%3"_s.arg(archive.size()).arg(crc).arg(md5).toUtf8(), QCryptographicHash::Md5)
            .toHex()));
    // 4. The package fixtures of prosody, which answers the screen's package requests in turn.
    const QString url = u"https://127.0.0.1:%1/file/%2"_s.arg(sHttp->httpsPort()).arg(kArchive);
    const QString first = u"[INTERF_BEGIN]\r\n"_s + kPackageText + u"\r\n[INTERF_END]\r\n[CONVYND_BEGIN]\r\nu="_s + url
                          + u"\r\ns="_s + QString::number(archive.size()) + u"\r\nc="_s + QString::number(crc)
                          + u"\r\nm="_s + md5 + u"\r\n[CONVYND_END]\r\n"_s + kFirstData;
    sPackages = new QString(u"vynd_packages = { [\"%1\"] = { \"%2\", \"%3\" } }"_s.arg(
        TGuiInterf::PackagePath(kScreenId), serviceReply(first), serviceReply(kSecondData)));
    sCerts = new QTemporaryDir;
    ASSERT_TRUE(testpeers::makeCertificates(sCerts->path(), QStringList{u"vynd.test"_s}));
  }
  static void TearDownTestSuite()
  {
    delete sCerts;
    THttpsClient::setDefaultCaFile(QString());
    delete sHttp;
    delete sFiles;
    delete sSoundBytes;
    delete sContentHash;
    delete sPackages;
    sCerts = nullptr;
    sHttp = nullptr;
    sFiles = nullptr;
    sSoundBytes = nullptr;
    sContentHash = nullptr;
    sPackages = nullptr;
  }

  void SetUp() override
  {
    TGuiInterfFixture::SetUp();
    static const bool registered = [] {
      GetScriptGlobal()->RegisterClass(TPeerScreen::ScriptClassInfo());
      return true;
    }();
    (void)registered;
    fSavedLog = logFolder();
    setLogFolder(Dirs.Log);
    ASSERT_TRUE(sPackages) << "the suite's peers or archive are missing";
    // prosody of the test's own, so that its replies come in turn from the first.
    fProsody = std::make_unique<testpeers::TProsody>(sCerts->path(), true, *sPackages);
    ASSERT_TRUE(fProsody->ready()) << "prosody did not start";
    fSavedLastAuth = LastAuth;
    fSavedLang = CurrentLangID;
    LastAuth = testpeers::kProsodyLogin;
    CurrentLangID = u"en"_s;
    // Screens' sounds at full volume, so that the tone is measured as it was written.
    setSetting(u"init"_s, u"audiodevice_out_volume"_s, TVariant(1.0));
    fPlatform->useAudio(&fAudio);
    AudioInit(-1, -1, -1);
    ASSERT_TRUE(AudioStarted);
    fThread = std::make_unique<TProsodyScreenThread>(
        loop(), *fProsody, sCerts->path() + u"/ca.pem"_s, Dirs.Data + u"/content"_s);
    ASSERT_TRUE(fThread->SignedIn);
  }
  void TearDown() override
  {
    // A download thread ends before the loop it reports to.
    loop().waitServing([] { return TDownloaderThread::running() == 0; });
    closeAll();
    if (fThread) {
      EXPECT_TRUE(fThread->stop());
    }
    fThread.reset();
    fProsody.reset();
    AudioDone();
    fPlatform->useAudio(nullptr);
    CurrentLangID = fSavedLang;
    LastAuth = fSavedLastAuth;
    setLogFolder(fSavedLog);
    TGuiInterfFixture::TearDown();
  }

  TPeerScreen* peerScreen()
  {
    auto* form = new TMirvoForm();
    auto* screen = new TPeerScreen(form, form->NativeWindow(), kScreenId);
    screen->SetIWM(TInterfaceWorkingMode::iwmOnline);
    return screen;
  }
  // Serves the network thread until the screen's request was answered with that data.
  bool answered(const QString& data)
  {
    const QString line = u"completed %1/get [%2]"_s.arg(TGuiInterf::PackagePath(kScreenId), data);
    return fThread->until([&] { return trace().contains(line); });
  }
  // What a failure shows: the trace and the program's log.
  static std::string why()
  {
    const QString text =
        trace().join(u'\n') + u"\n--- log:\n"_s + QString::fromUtf8(readBytes(logFolder() + u"/vynd.log"_s));
    return text.toStdString();
  }
  // Whether the loopback device renders the tone now.
  void expectToneHeard()
  {
    const std::vector<float> out = fAudio.renderMs(kSettleMs + 100);
    const qint64 from = kSettleMs * TOpenALAudio::kOutputRate / 1000;
    EXPECT_NEAR(peakOf(out, 0, from, kWindowFrames), kSidePeak, kPeakTolerance);
    EXPECT_NEAR(zeroCrossings(out, 0, from, kWindowFrames), kToneCrossings, kCrossingSlack);
  }
  // The peer's requests of the archive so far.
  static qsizetype archiveFetches()
  {
    QStringList seen;
    fetchSeen(seen);
    return seen.count(u"GET /file/%1 auth=no"_s.arg(kArchive));
  }
  static void fetchSeen(QStringList& seen)
  {
    QTemporaryDir dir;
    const QString out = dir.filePath(u"seen"_s);
    TChildProcess curl(
        testpeers::program(u"curl"_s), {u"-s"_s, u"-o"_s, out, sHttp->http() + u"/seen"_s}, testpeers::environment());
    ASSERT_TRUE(curl.started() && curl.finished(testpeers::kStartTimeoutMs) && curl.exitCode() == 0);
    seen = QString::fromUtf8(readBytes(out)).split(u'\n');
  }

  static inline QTemporaryDir* sFiles = nullptr;
  static inline THttpPeer* sHttp = nullptr;
  static inline QTemporaryDir* sCerts = nullptr;
  static inline QByteArray* sSoundBytes = nullptr;
  static inline QString* sContentHash = nullptr;
  static inline QString* sPackages = nullptr;

  TOpenALAudio fAudio{createLoopbackAlDevices()};
  std::unique_ptr<testpeers::TProsody> fProsody;
  std::unique_ptr<TProsodyScreenThread> fThread;

private:
  QString fSavedLastAuth;
  QString fSavedLang;
  QString fSavedLog;
};

TEST_F(ContentPeersTest, AScreenPlaysItsDownloadedContentAndStartsFromItsCacheNextTime)
{
  const QString requestHead =
      u"en|interf|%1|%2|get|"_s.arg(TGuiInterf::PackagePath(kScreenId), TProsodyScreenThread::kVersionLine);
  const QString contentDir = Dirs.Data + u"/content/"_s + kScreenId;
  const qsizetype fetchesBefore = archiveFetches();

  // 1. First open: nothing cached, no content. The reply's package announces the archive,
  //    which the download dialog's thread fetches; the screen checks and unpacks it, then runs
  //    its script, which plays the content's sound.
  TPeerScreen* first = peerScreen();
  ASSERT_TRUE(first->SendPackageRequest(TGuiInterf::PackagePath(kScreenId), {}));
  ASSERT_TRUE(answered(kFirstData)) << why();
  drain();
  ASSERT_TRUE(listed(first)) << why();
  EXPECT_EQ(first->ICS(), S::icsDone);
  EXPECT_EQ(trace().count(u"played True"_s), 1) << why();
  expectToneHeard();
  EXPECT_EQ(archiveFetches(), fetchesBefore + 1);
  EXPECT_EQ(readBytes(contentDir + u"/snd/"_s + kSound), *sSoundBytes);
  EXPECT_EQ(fProsody->requestLog(), requestHead + u"*\n"_s);
  first->Free();
  drain();

  // 2. Next open: the cached package starts the screen before any reply, with the content
  //    unpacked before; the request reports the content hash file and the cache's hash.
  trace().clear();
  TPeerScreen* next = peerScreen();
  ASSERT_TRUE(next->SendPackageRequest(TGuiInterf::PackagePath(kScreenId), {}));
  EXPECT_EQ(next->ICS(), S::icsDownloaded) << "before any reply";
  drain();
  ASSERT_TRUE(listed(next)) << why();
  EXPECT_EQ(trace().count(u"played True"_s), 1) << why();
  expectToneHeard();
  ASSERT_TRUE(answered(kSecondData)) << why();
  drain();
  EXPECT_EQ(fProsody->requestLog(),
            requestHead + u"*\n"_s + requestHead + *sContentHash + u'#' + packageCacheHash(kPackageText) + u'\n');
  EXPECT_EQ(archiveFetches(), fetchesBefore + 1) << "the content is not fetched again";
  EXPECT_EQ(next->ICS(), S::icsDone);
}

} // namespace
