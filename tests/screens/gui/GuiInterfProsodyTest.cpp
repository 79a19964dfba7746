// A screen's requests against the test service (prosody on loopback, started and stopped by
// the suite): a reply reaches the script's reply function, and a request still awaiting its
// reply when the screen is destroyed reaches its reply-on-fail function first.
#include "tests/screens/base/ProsodyScreenThread.h"
#include "tests/screens/gui/GuiScriptScreen.h"

#include <gtest/gtest.h>

namespace {

using namespace screen_test;

const QString kServiceReply = u"reply 1 screen dlgs/test hello|true"_s;

class GuiInterfProsodyTest : public TGuiScriptFixture {
protected:
  static void SetUpTestSuite() { sPeer = new TProsodyPeer; }
  static void TearDownTestSuite()
  {
    delete sPeer;
    sPeer = nullptr;
  }

  void SetUp() override
  {
    TGuiScriptFixture::SetUp();
    ASSERT_TRUE(sPeer && sPeer->ready()) << "prosody did not start";
    fThread = std::make_unique<TProsodyScreenThread>(loop(), sPeer->prosody(), sPeer->caFile());
    ASSERT_TRUE(fThread->SignedIn);
  }
  void TearDown() override
  {
    closeAll();
    if (fThread) {
      EXPECT_TRUE(fThread->stop());
    }
    fThread.reset();
    TGuiScriptFixture::TearDown();
  }

  // Serves the network thread until the trace has that line.
  bool heard(const QString& line)
  {
    return fThread->until([&] { return trace().contains(line); });
  }

  static inline TProsodyPeer* sPeer = nullptr;
  std::unique_ptr<TProsodyScreenThread> fThread;
};

TEST_F(GuiInterfProsodyTest, TheServicesReplyReachesTheReplyFunction)
{
  TGuiInterf* s = scriptedScreen(u"gui/service"_s);
  s->Call(u"askService"_s, TVariantDynArray());
  ASSERT_TRUE(heard(kServiceReply)) << trace().join(u'\n').toStdString();
  EXPECT_EQ(trace(), (QStringList{u"True"_s, kServiceReply}));
}

TEST_F(GuiInterfProsodyTest, ARequestAwaitingItsReplyFailsToItsFunctionWhenTheScreenGoes)
{
  TGuiInterf* s = scriptedScreen(u"gui/service"_s);
  s->Call(u"askUnanswered"_s, TVariantDynArray());
  // The thread sends one request at a time: once the second is answered, the first was sent
  // and awaits its reply.
  s->Call(u"askService"_s, TVariantDynArray());
  ASSERT_TRUE(heard(kServiceReply)) << trace().join(u'\n').toStdString();
  EXPECT_EQ(fThread->Queue->awaitingCount(), 1);
  s->Free();
  EXPECT_EQ(trace(), (QStringList{u"True"_s, u"True"_s, kServiceReply, u"reply 2 "_s}));
  EXPECT_EQ(fThread->Queue->awaitingCount(), 0);
}

} // namespace
