// The download dialog over the download engine on the headless desktop, against the loopback
// HTTP peer: its window's texts and layout, its modal result, Cancel, Escape and the close box
// during a transfer, and the old file kept on failure.
#include "net/DownloaderForm.h"
#include "platform/VirtualKeys.h"
#include "platform/headless/HeadlessGuiPlatform.h"
#include "scripter/ScriptParser.h"
#include "tests/TestRowName.h"
#include "tests/net/DownloadPeer.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Bounds only a failure: a download that never ends fails the test instead of hanging it.
constexpr int kBoundMs = 20000;
using namespace download_peer;

// What the user does while the dialog is open.
enum class TUser : quint8 {
  Nothing,
  CancelAtFirstStep,   // clicks Cancel once the bar has moved
  EscapeAtFirstStep,   // presses Escape once the bar has moved
  CloseBoxTwiceAtOnce, // clicks the close box twice in a row
};

class DownloaderForm : public testing::Test {
protected:
  static void SetUpTestSuite() { sPeer = new TDownloadPeer(); }
  static void TearDownTestSuite() { delete sPeer; }

  void SetUp() override
  {
    ASSERT_TRUE(sPeer->peer().started());
    QFile old(target());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(kOldText);
  }
  void TearDown() override
  {
    platform.mainLoop().waitServing([] { return TDownloaderThread::running() == 0; });
  }

  QString target() const { return fDir.filePath(u"target.bin"_s); }
  QByteArray targetBytes() const
  {
    QFile file(target());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  static THSH record(const QString& path)
  {
    THSH hsh;
    hsh.url = sPeer->peer().https() + path;
    return hsh;
  }

  THeadlessGuiPlatform platform; // installed: the first made in this process
  const std::unique_ptr<TNativeControl> ownerForm = platform.createNativeControl(TNativeKind::Form);
  TNativeControl* const owner = ownerForm.get();
  QTemporaryDir fDir;
  static TDownloadPeer* sPeer;
};

TDownloadPeer* DownloaderForm::sPeer = nullptr;

struct TFormRow {
  std::string name;
  QString path; // on the peer's https address
  TUser user = TUser::Nothing;
  int result = mrOk;
  qint64 body = 0;    // the served file's size on mrOk
  bool moves = false; // whether the progress bar moves
};

void PrintTo(const TFormRow& row, std::ostream* out)
{
  *out << row.name;
}

class DownloaderFormTable : public DownloaderForm, public testing::WithParamInterface<TFormRow> {};

TEST_P(DownloaderFormTable, ModalResultBarAndTarget)
{
  const TFormRow& row = GetParam();
  TDownloaderForm form(owner, record(row.path), target(), QString());
  THeadlessDownloadDialog& dialog = *platform.downloadDialog();
  const qint64 bound = QDateTime::currentMSecsSinceEpoch() + kBoundMs;
  bool acted = false;
  dialog.whileModal = [&](THeadlessDownloadDialog& d) {
    if (QDateTime::currentMSecsSinceEpoch() > bound)
      d.clickCloseBox(); // a download that never ends: the test fails, and ends
    if (acted)
      return;
    switch (row.user) {
    case TUser::Nothing: return;
    case TUser::CancelAtFirstStep:
      if ((acted = !d.positions().empty()))
        d.clickCancel();
      return;
    case TUser::EscapeAtFirstStep:
      if ((acted = !d.positions().empty()))
        d.pressKey(kVkEscape);
      return;
    case TUser::CloseBoxTwiceAtOnce:
      acted = true;
      EXPECT_FALSE(d.clickCloseBox()); // the first only requests the cancel
      EXPECT_TRUE(d.modal());
      EXPECT_TRUE(d.clickCloseBox());
      return;
    }
  };
  EXPECT_EQ(form.ShowModal(), row.result);
  EXPECT_EQ(row.user != TUser::Nothing, acted);
  EXPECT_EQ(!dialog.positions().empty(), row.moves);
  EXPECT_EQ(targetBytes(), row.result == mrOk ? served(row.body) : kOldText);
}

const TFormRow kFormRows[] = {
    {.name = "SmallFileEndsOkAndNeverMovesTheBar", .path = u"/file/small"_s, .body = kSmallBytes},
    {.name = "LargeFileMovesTheBar", .path = u"/file/large"_s, .body = kLargeBytes, .moves = true},
    {.name = "NoContentLengthLeavesTheBarAtZero", .path = u"/nolength/large"_s, .body = kLargeBytes},
    {.name = "NotFoundCancelsAndKeepsTheOldFile", .path = u"/file/missing"_s, .result = mrCancel},
    {.name = "ServerErrorCancelsAndKeepsTheOldFile", .path = u"/status/500"_s, .result = mrCancel},
    {.name = "CancelDuringASlowTransfer",
     .path = u"/throttled/large?bps=262144"_s,
     .user = TUser::CancelAtFirstStep,
     .result = mrCancel,
     .moves = true},
    {.name = "EscapeDuringASlowTransfer",
     .path = u"/throttled/large?bps=262144"_s,
     .user = TUser::EscapeAtFirstStep,
     .result = mrCancel,
     .moves = true},
    {.name = "CloseBoxClosesOnTheSecondAttempt",
     .path = u"/stalled/large?after=1000"_s,
     .user = TUser::CloseBoxTwiceAtOnce,
     .result = mrCancel},
};

INSTANTIATE_TEST_SUITE_P(Rows,
                         DownloaderFormTable,
                         testing::ValuesIn(kFormRows),
                         test_rows::TNameFrom<&TFormRow::name>());

// The window's texts are the translations of the given caption key (of "_app_synchronizer"
// without one) and of "_app_cancel"; with no language loaded a key stands for itself. It is
// modal to its owner.
TEST_F(DownloaderForm, WindowTextsAndOwner)
{
  for (const QString& caption : {QString(), u"_app_update"_s}) {
    TDownloaderForm form(owner, record(u"/file/small"_s), target(), caption);
    const THeadlessDownloadDialog& dialog = *platform.downloadDialog();
    EXPECT_EQ(dialog.caption(), caption.isEmpty() ? u"_app_synchronizer"_s : caption);
    EXPECT_EQ(dialog.cancelCaption(), u"_app_cancel"_s);
    EXPECT_EQ(dialog.owner(), owner);
    EXPECT_EQ(form.ShowModal(), mrOk);
  }
}

// A download that ends before ShowModal leaves its result for it: ShowModal returns at once.
TEST_F(DownloaderForm, ResultBeforeShowModalEndsItAtOnce)
{
  TDownloaderForm form(owner, record(u"/file/small"_s), target(), QString());
  platform.mainLoop().waitServing([&] { return form.Finished(); });
  platform.downloadDialog()->whileModal = [](THeadlessDownloadDialog& d) { d.clickCloseBox(); };
  EXPECT_EQ(form.ShowModal(), mrOk);
  EXPECT_EQ(targetBytes(), served(kSmallBytes));
}

// A script that waits in ShowModal lets its engine's lock go meanwhile and holds it again after.
TEST_F(DownloaderForm, ScriptWaitsWithItsEnginesLockLetGo)
{
  THtScriptParser engine;
  const std::lock_guard held(engine.Lock());
  TDownloaderForm form(owner, record(u"/file/small"_s), target(), QString());
  std::vector<int> holds;
  platform.downloadDialog()->whileModal = [&](THeadlessDownloadDialog&) { holds.push_back(engine.Lock().HeldByMe()); };
  EXPECT_EQ(form.ShowModal(&engine), mrOk);
  ASSERT_FALSE(holds.empty());
  EXPECT_EQ(holds.front(), 0);
  EXPECT_EQ(engine.Lock().HeldByMe(), 1);
}

// Freeing the window during a transfer stops the download, which keeps the old file.
TEST_F(DownloaderForm, FreedWindowStopsTheDownload)
{
  {
    TDownloaderForm form(owner, record(u"/throttled/large?bps=262144"_s), target(), QString());
    platform.mainLoop().waitServing([&] { return !platform.downloadDialog()->positions().empty(); });
  }
  platform.mainLoop().waitServing([] { return TDownloaderThread::running() == 0; });
  EXPECT_EQ(targetBytes(), kOldText);
  EXPECT_EQ(QDir(fDir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"target.bin"_s});
}

} // namespace
