// A dialog opened through the main screen against the test service (prosody on loopback,
// started and stopped by the suite): the service's package for the dialog runs, it is cached
// with its data, and the next open of the same dialog starts from the cache before the service
// answers, asking with the cache's hash.
#include "core/Log.h"
#include "screens/dialogs/DialogForm.h"
#include "screens/dialogs/DialogInterf.h"
#include "screens/package_text/PackageText.h"
#include "tests/screens/base/ProsodyScreenThread.h"
#include "tests/screens/main/MainInterfFixture.h"

#include <QFile>

#include <functional>

#include <gtest/gtest.h>

namespace screen_test {
namespace {

using S = TInterfaceCreationState;

const QString kDialog = u"served"_s;
const QString kDialogId = u"dlgs_served"_s;
// The dialog's package: its script adds to its window's title, so that each run shows.
const QString kTitle = u"Served dialog"_s;
const QString kPackageText = u"main.pas=1\r\nself.title := self.title + '"_s + kTitle + u"';"_s;
// The data lines of the service's two replies: the package with its data, then data alone.
const QString kFirstData = u"first"_s;
const QString kSecondData = u"again"_s;

class DialogProsodyTest : public MainInterfTest {
protected:
  static void SetUpTestSuite()
  {
    const QString first = u"[INTERF_BEGIN]\r\n"_s + kPackageText + u"\r\n[INTERF_END]\r\n"_s + kFirstData;
    sPeer = new TProsodyPeer(u"vynd_packages = { [\"dlgs/%1\"] = { \"%2\", \"%3\" } }"_s.arg(
        kDialog, serviceReply(first), serviceReply(kSecondData)));
  }
  static void TearDownTestSuite()
  {
    delete sPeer;
    sPeer = nullptr;
  }

  void SetUp() override
  {
    MainInterfTest::SetUp();
    ASSERT_TRUE(sPeer && sPeer->ready()) << "prosody did not start";
    // The cache folder is the signed-in login's.
    fSavedLastAuth = LastAuth;
    LastAuth = testpeers::kProsodyLogin;
    fSavedLog = logFolder();
    setLogFolder(Dirs.Log);
    auto* form = new TMirvoForm();
    fMain = new screen_fakes::TTestMainScreen(form, form->NativeWindow(), Window, Network);
    drain();
    fThread = std::make_unique<TProsodyScreenThread>(loop(), sPeer->prosody(), sPeer->caFile());
    ASSERT_TRUE(fThread->SignedIn);
    // The program runs: screens cache their data (the fixture's tear-down clears the flag).
    CoreStarted = true;
    trace().clear();
  }
  void TearDown() override
  {
    closeAll();
    if (fThread) {
      EXPECT_TRUE(fThread->stop());
    }
    fThread.reset();
    LastAuth = fSavedLastAuth;
    setLogFolder(fSavedLog);
    MainInterfTest::TearDown();
  }

  TDialogInterf* open() { return dynamic_cast<TDialogInterf*>(fMain->startDialog(kDialog, {}, -1)); }
  // The open dialog, or nullptr once it closed.
  static TDialogInterf* openDialog()
  {
    for (qint32 i = 0; i < InterfaceList->Count(); ++i)
      if (auto* s = dynamic_cast<TDialogInterf*>(InterfaceList->GetObject(i)); s && !s->Destroyed())
        return s;
    return nullptr;
  }
  // The open dialog's creation state; icsRestart for none (it closed).
  static S dialogState()
  {
    const TDialogInterf* d = openDialog();
    return d ? d->ICS() : S::icsRestart;
  }
  static QByteArray readBytes(const QString& aPath)
  {
    QFile file(aPath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
  }
  static QString cachePath(const QString& aName)
  {
    return Dirs.Cache + u'/' + getCacheFolderName(QString()) + u'/' + aName;
  }
  // Serves the network thread until the service answered that many package requests and the
  // reply reached the dialog (`reached`, tested between runs of the queue); whether both did.
  bool answered(qsizetype aRequests, const std::function<bool()>& reached)
  {
    const bool sent = fThread->until([&] { return sPeer->prosody().requestLog().count(u'\n') >= aRequests; });
    const bool arrived = fThread->until([&] {
      drain();
      return reached();
    });
    drain();
    return sent && arrived;
  }
  std::string why() const
  {
    QFile log(logFolder() + u"/vynd.log"_s);
    const QString logged = log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    const QString text =
        trace().join(u'\n') + u"\n--- requests:\n"_s + sPeer->prosody().requestLog() + u"\n--- log:\n"_s + logged;
    return text.toStdString();
  }

  static inline TProsodyPeer* sPeer = nullptr;
  screen_fakes::TTestMainScreen* fMain = nullptr;
  std::unique_ptr<TProsodyScreenThread> fThread;

private:
  QString fSavedLastAuth;
  QString fSavedLog;
};

TEST_F(DialogProsodyTest, TheServicesPackageRunsIsCachedAndTheNextOpenStartsFromTheCache)
{
  const QString requestHead = u"en|interf|dlgs/%1|%2|get|"_s.arg(kDialog, TProsodyScreenThread::kVersionLine);

  // 1. First open: nothing cached. The service's package runs in the dialog's window and is
  //    cached with its data.
  TDialogInterf* first = open();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Id(), kDialogId);
  EXPECT_FALSE(first->IsDevelopment());
  ASSERT_TRUE(answered(1, [] { return dialogState() == S::icsDone || dialogState() == S::icsRestart; })) << why();
  ASSERT_EQ(openDialog(), first) << why();
  EXPECT_EQ(first->ICS(), S::icsDone) << why();
  EXPECT_EQ(first->GetTitle(), kTitle);
  EXPECT_NE(dynamic_cast<TDialogForm*>(first->ScreenForm()), nullptr);
  EXPECT_EQ(sPeer->prosody().requestLog(), requestHead + u"*\n"_s);
  EXPECT_TRUE(QFile::exists(cachePath(kDialogId + u".cin"_s)));
  EXPECT_EQ(readBytes(cachePath(kDialogId + u".cda"_s)), cacheFileBytes(kFirstData));
  // Closed, it is freed through the queue.
  first->Close(false);
  drain();

  // 2. Next open: the cached package is taken at once, before any reply, and runs; the
  //    request carries the cache's hash, and the service's answer with data alone leaves the
  //    dialog running.
  trace().clear();
  TDialogInterf* next = open();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->ICS(), S::icsDownloaded) << "before any reply";
  drain();
  EXPECT_EQ(next->ICS(), S::icsDone) << "before any reply: " << why();
  EXPECT_EQ(next->GetTitle(), kTitle);
  ASSERT_TRUE(answered(2,
                       [] {
                         const TDialogInterf* d = openDialog();
                         return d && d->Data == kSecondData;
                       }))
      << "the service's data reaches the dialog: " << why();
  EXPECT_EQ(sPeer->prosody().requestLog(),
            requestHead + u"*\n"_s + requestHead + u"*#"_s + packageCacheHash(kPackageText) + u'\n');
  EXPECT_EQ(next->ICS(), S::icsDone) << why();
  EXPECT_EQ(next->GetTitle(), kTitle) << "the data alone runs nothing again";
  // Closed, the dialog keeps the new data for the next open.
  next->Close(false);
  drain();
  EXPECT_EQ(readBytes(cachePath(kDialogId + u".cda"_s)), cacheFileBytes(kSecondData));
}

} // namespace
} // namespace screen_test
