// The program's shut-down waits for the threads that post their results to the main loop: a
// download told to stop has ended before the subsystems are gone.
#include "app/ProgramSubsystems.h"
#include "net/DownloaderThread.h"
#include "platform/headless/VirtualMainLoop.h"
#include "tests/net/DownloadPeer.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Takes nothing the thread shows.
class TIgnoringView : public IDownloadView {
public:
  void setProgressPosition(int) override {}
  void setModalResult(int) override {}
};

TEST(ShutDownWait, EndsOnlyAfterAStoppedDownloadHasEnded)
{
  download_peer::TDownloadPeer peer;
  ASSERT_TRUE(peer.peer().started());
  QTemporaryDir dir;
  TVirtualMainLoop loop;
  TIgnoringView view;
  auto flags = std::make_shared<TDownloadFlags>();
  {
    TProgramSubsystems subsystems(loop);
    THSH hsh;
    // The peer sends nothing for ten seconds: the thread sits in its transfer.
    hsh.url = peer.peer().https() + u"/stalled/large?after=10000"_s;
    TDownloaderThread::start(loop, view, flags, hsh, dir.filePath(u"target.bin"_s));
    ASSERT_EQ(TDownloaderThread::running(), 1);
    // What the dialog's owner does when it closes at the shut-down.
    flags->Abort = true;
    flags->Stop = true;
  }
  EXPECT_EQ(TDownloaderThread::running(), 0);
}

} // namespace
