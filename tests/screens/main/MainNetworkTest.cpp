// The main screen's view of the program's network thread: a thread on the fake wire with a
// recording sign-in (it never signs in).
#include "screens/main/MainNetwork.h"
#include "tests/screens/base/ScreenFixture.h"
#include "tests/screens/base/ScreenWire.h"

#include <gtest/gtest.h>

namespace screen_test {
namespace {

class MainNetworkTest : public TScreenFixture {
protected:
  void SetUp() override
  {
    TScreenFixture::SetUp();
    // The last argument is the login that the tests below expect to be recognised as shared.
    fWire = std::make_unique<TScreenWire>(
        loop(), [] { return false; }, u"70000000000"_s);
  }
  // The wire was built on the fixture's loop, so it is stopped and destroyed before the base class
  // tears down.
  void TearDown() override
  {
    EXPECT_TRUE(fWire->stop());
    fWire.reset();
    TScreenFixture::TearDown();
  }
  // The setup holds only a pointer to the sign-in link of the wire's thread, so the result must
  // not be used after fWire is reset.
  TProgramNetwork network()
  {
    TProgramNetwork::TSetup setup;
    setup.signIn = &fWire->Thread->signInLink();
    return TProgramNetwork(std::move(setup));
  }

  std::unique_ptr<TScreenWire> fWire;
};

TEST_F(MainNetworkTest, ReadsTheThreadAndHandsTheAccountToTheSignIn)
{
  TProgramNetwork net = network();
  EXPECT_TRUE(net.Exists());
  EXPECT_FALSE(net.Terminated());
  EXPECT_EQ(net.Login(), TScreenWire::kLogin.toString());
  EXPECT_TRUE(net.IsSharedLogin(u"70000000000"_s));
  EXPECT_FALSE(net.IsSharedLogin(net.Login()));
  net.SetAccount(u"79001112233"_s, 5);
  EXPECT_TRUE(fWire->Thread->trace.has(u"SetAccount 79001112233 5 "_s))
      << fWire->Thread->trace.lines.join(u" | "_s).toStdString();
}

// The setup names no way to make a thread, so Create leaves none, even though one existed before.
// The readers must then answer with an empty login and token 0.
TEST_F(MainNetworkTest, WithoutAThreadMakerTheNewThreadIsNone)
{
  TProgramNetwork net = network();
  net.Create([](const QString&) {});
  EXPECT_FALSE(net.Exists());
  EXPECT_EQ(net.Login(), QString());
  EXPECT_EQ(net.ReadLoginToken(), 0u);
}

} // namespace
} // namespace screen_test
