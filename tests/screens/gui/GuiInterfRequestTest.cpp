// A screen's requests on a network thread that never signs in, whose queue the test sends over
// a signed-in client on the fake wire: what a script's sendrequest queues and sends, when it is
// refused, what its reply function sees of a reply and of a cancellation, and the owner key's
// requests cancelled at the screen's creation and destruction.
#include "net/RequestQueue.h"
#include "tests/TestRowName.h"
#include "tests/screens/base/ScreenWire.h"
#include "tests/screens/gui/GuiScriptScreen.h"

#include <gtest/gtest.h>

namespace {

using namespace screen_test;

const QString kHead = u"en\rinterf\rdlgs/test\r1.0.9.7.win64R\r"_s;

class GuiInterfRequestTest : public TGuiScriptFixture {
protected:
  void SetUp() override
  {
    TGuiScriptFixture::SetUp();
    fWire = std::make_unique<TScreenWire>(loop(), [this] { return offline(); });
    fQueue = fWire->Queue;
    fThread = fWire->Thread.get();
  }
  void TearDown() override
  {
    closeAll();
    EXPECT_TRUE(fWire->stop());
    fQueue.reset();
    fWire.reset();
    TGuiScriptFixture::TearDown();
  }

  QString sendNext() { return fWire->sendNext(); }
  void reply(const QByteArray& text) { fWire->reply(text); }

  std::unique_ptr<TScreenWire> fWire;
  std::shared_ptr<TRequestQueue> fQueue;
  netthread::TThreadHarness* fThread = nullptr;
};

// --- What a script's sendrequest sends -------------------------------------------------------

struct TSentRow {
  const char* name;
  QString routine;
  QString sent;
};
void PrintTo(const TSentRow& row, std::ostream* out)
{
  *out << row.name;
}

class GuiInterfSentRows : public GuiInterfRequestTest, public ::testing::WithParamInterface<TSentRow> {};

TEST_P(GuiInterfSentRows, TheRequestTextCarriesTheParametersTexts)
{
  TGuiInterf* s = scriptedScreen(u"gui/requests"_s);
  s->Call(GetParam().routine, TVariantDynArray());
  EXPECT_EQ(trace(), QStringList{u"True"_s});
  EXPECT_EQ(sendNext(), kHead + GetParam().sent);
}

INSTANTIATE_TEST_SUITE_P(Parameters,
                         GuiInterfSentRows,
                         ::testing::Values(TSentRow{"EmptyTextIsOneNulBooleansAreWordsQuotesAreReferences",
                                                    u"sendAll"_s,
                                                    u"say\r"_s + QChar(u'\0') + u"\rtrue\rfalse\ra&#34;b\r5"_s},
                                           TSentRow{"AScalarIsOneParameter", u"sendScalar"_s, u"say\r42"_s},
                                           TSentRow{"TheMethodAlone", u"sendBare"_s, u"say"_s}),
                         test_rows::TNameFrom<&TSentRow::name>());

TEST_F(GuiInterfRequestTest, TheScreensIdGivesThePathAndItsNumberTheOwnerKey)
{
  TGuiInterf* s = scriptedScreen(u"gui/requests"_s, u"dlgs_friend_list"_s);
  s->Call(u"ask"_s, {TVariant(true)});
  fQueue->CancelRequests(s->InterfIDNum() + 1);
  EXPECT_EQ(fQueue->pendingCount(), 1);
  fQueue->CancelRequests(s->InterfIDNum());
  EXPECT_EQ(trace(), (QStringList{u"True"_s, u"reply 2 dlgs/friend/list/ask []"_s}));
}

// --- Refusals ---------------------------------------------------------------------------------

TEST_F(GuiInterfRequestTest, WithoutANetworkThreadNothingIsQueued)
{
  TGuiInterf* s = scriptedScreen(u"gui/requests"_s);
  GlobalRequest = nullptr;
  s->Call(u"askQuietly"_s, TVariantDynArray());
  EXPECT_EQ(trace(), QStringList{u"False"_s});
  EXPECT_EQ(fQueue->pendingCount(), 0);
}

TEST_F(GuiInterfRequestTest, WhileOfflineTheQueueRefusesAndTheReplyObjectGoes)
{
  TGuiInterf* s = scriptedScreen(u"gui/requests"_s);
  setOffline(true);
  // The first call also makes what the engine makes once on first use; the second is counted.
  s->Call(u"askQuietly"_s, TVariantDynArray());
  const qsizetype objects = TObject::liveObjectCount();
  s->Call(u"askQuietly"_s, TVariantDynArray());
  EXPECT_EQ(TObject::liveObjectCount(), objects);
  EXPECT_EQ(trace(), (QStringList{u"False"_s, u"False"_s}));
  EXPECT_EQ(fQueue->pendingCount(), 0);
}

struct TLoginRow {
  const char* name;
  QString id;
  bool sent;
};
void PrintTo(const TLoginRow& row, std::ostream* out)
{
  *out << row.name;
}

class GuiInterfLoginRows : public GuiInterfRequestTest, public ::testing::WithParamInterface<TLoginRow> {};

TEST_P(GuiInterfLoginRows, AfterAnotherUserSignedIn)
{
  TGuiInterf* s = scriptedScreen(u"gui/requests"_s, GetParam().id);
  fThread->thread->setLogin(u"79007654321"_s);
  s->Call(u"askQuietly"_s, TVariantDynArray());
  drain();
  EXPECT_EQ(trace().value(0), GetParam().sent ? u"True"_s : u"False"_s);
  EXPECT_EQ(fQueue->pendingCount(), GetParam().sent ? 1 : 0);
  EXPECT_EQ(listed(s), GetParam().sent);
}

INSTANTIATE_TEST_SUITE_P(Screens,
                         GuiInterfLoginRows,
                         ::testing::Values(TLoginRow{"ADialogClosesAndSendsNothing", u"dlgs_test"_s, false},
                                           TLoginRow{"TheMainScreenSends", u"mwnd_vynd"_s, true}),
                         test_rows::TNameFrom<&TLoginRow::name>());

// --- Replies and cancellations -----------------------------------------------------------------

struct TCancelRow {
  const char* name;
  bool replyOnFail;
  QStringList heard;
};
void PrintTo(const TCancelRow& row, std::ostream* out)
{
  *out << row.name;
}

class GuiInterfCancelRows : public GuiInterfRequestTest, public ::testing::WithParamInterface<TCancelRow> {};

TEST_P(GuiInterfCancelRows, ACancelledRequest)
{
  TGuiInterf* s = scriptedScreen(u"gui/requests"_s);
  s->Call(u"ask"_s, {TVariant(GetParam().replyOnFail)});
  fQueue->CancelRequests(s->InterfIDNum());
  EXPECT_EQ(trace(), QStringList{u"True"_s} + GetParam().heard);
}

INSTANTIATE_TEST_SUITE_P(
    ReplyOnFail,
    GuiInterfCancelRows,
    ::testing::Values(TCancelRow{"OffRunsNothing", false, {}},
                      TCancelRow{"OnSeesTheFailureWithThePathAndMethod", true, {u"reply 2 dlgs/test/ask []"_s}}),
    test_rows::TNameFrom<&TCancelRow::name>());

TEST_F(GuiInterfRequestTest, TheReplyObjectOutlivesTheWaitAndGoesAfterTheReply)
{
  TGuiInterf* s = scriptedScreen(u"gui/requests"_s);
  s->Call(u"askQuietly"_s, TVariantDynArray());
  ASSERT_EQ(sendNext(), kHead + u"ask\r1"_s);
  reply("fine");
  EXPECT_EQ(trace(), (QStringList{u"True"_s, u"reply 1 dlgs/test/ask [fine]"_s}));
  try {
    s->Call(u"keptData"_s, TVariantDynArray());
    ADD_FAILURE() << "the kept reply object was read";
  } catch (const Exception& e) {
    EXPECT_TRUE(e.message().contains(u"Object instance expected"_s)) << e.message().toStdString();
  }
}

TEST_F(GuiInterfRequestTest, CreatingAScreenCancelsTheRequestsOfItsOwnerKey)
{
  // A number other than 0, whose cancellation takes every request.
  ScreenCounter = 5;
  TObject owner;
  fQueue->QueueRequest(&owner, ScreenCounter, nullptr, u"dlgs/old"_s, u"ask"_s, QString(), {}, nullptr);
  fQueue->QueueRequest(&owner, ScreenCounter + 1, nullptr, u"dlgs/other"_s, u"ask"_s, QString(), {}, nullptr);
  guiScreen();
  EXPECT_EQ(fQueue->pendingCount(), 1);
}

TEST_F(GuiInterfRequestTest, DestroyingAScreenRunsItsReplyOnFailFunctionsFirst)
{
  TGuiInterf* s = scriptedScreen(u"gui/requests"_s);
  s->Call(u"ask"_s, {TVariant(true)});
  s->Free();
  EXPECT_EQ(trace(), (QStringList{u"True"_s, u"reply 2 dlgs/test/ask []"_s}));
  EXPECT_EQ(fQueue->pendingCount(), 0);
}

// A screen that leaves its requests to others at its end (a room screen): the reply that
// arrives after it was freed runs no script, and its reply object goes with the request.
TEST_F(GuiInterfRequestTest, AReplyAfterTheScreenWasFreedRunsNoScript)
{
  // A number other than 0, which the queue keeps live for the requests of no screen.
  ScreenCounter = 5;
  TGuiInterf* s = scriptedScreen(u"gui/requests"_s);
  s->SetCancelRequestsOnDestroy(false);
  s->Call(u"ask"_s, {TVariant(true)});
  ASSERT_EQ(sendNext(), kHead + u"ask"_s);
  s->Free();
  const qsizetype objects = TObject::liveObjectCount();
  reply("late");
  EXPECT_EQ(trace(), QStringList{u"True"_s});
  EXPECT_EQ(TObject::liveObjectCount(), objects - 1) << "the reply object";
  EXPECT_EQ(fQueue->awaitingCount(), 0);
}

} // namespace
