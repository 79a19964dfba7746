// The local user in the core start-up with the program's subsystems: "Me" is a user record of
// the local user, in the language and version of the program, until the shut-down.
#include "CoreFixture.h"

#include "app/ProgramSubsystems.h"
#include "core/StrUtils.h"
#include "net/NetThreadLinks.h"
#include "net/User.h"

namespace {

using namespace Qt::StringLiterals;

// The fakes, except for the local user, which is the program's.
class TRealUserSubsystems : public TFakeSubsystems {
public:
  using TFakeSubsystems::TFakeSubsystems;
  std::unique_ptr<TCoreLocalUser> createLocalUser() override { return fReal.createLocalUser(); }

  TProgramSubsystems fReal{fLoop};
};

class LocalUser : public CoreFixture {
protected:
  TRealUserSubsystems fReal{fTrace, fPlatform.mainLoop()};
};

TEST_F(LocalUser, MeIsTheLocalUsersRecordUntilTheShutDown)
{
  fTray = std::make_unique<TTrayForm>(fPlatform, fReal, nullptr);
  fTray->FormCreate();
  const auto* me = dynamic_cast<const TUser*>(Me);
  ASSERT_NE(me, nullptr);
  EXPECT_TRUE(me->isMe());
  EXPECT_EQ(me->Lang(), CurrentLangID);
  EXPECT_EQ(me->Version(), quint32(versionToNumber(AppVersion)));
  EXPECT_EQ(me->SerializeBytes().size(), 83);
  trayIcon().chooseMenuItem(TTrayForm::menuQuit);
  fPlatform.mainLoop().drain();
  EXPECT_EQ(Me, nullptr);
}

// The network thread and the sign-in read Me through the program's link: what the record holds
// at each call, the role written back into it, and nothing at all while there is no record.
TEST_F(LocalUser, TheThreadsLinkReadsAndWritesMeAndNothingWithoutIt)
{
  INetLocalUser& link = localUserLink();
  EXPECT_EQ(Me, nullptr);
  EXPECT_EQ(link.Name(), QString());
  EXPECT_EQ(link.ID(), 0u);
  EXPECT_EQ(link.Role(), 0);
  EXPECT_FALSE(link.Invisible());
  link.SetRole(3); // nothing to write into

  fTray = std::make_unique<TTrayForm>(fPlatform, fReal, nullptr);
  fTray->FormCreate();
  auto* me = dynamic_cast<TUser*>(Me);
  ASSERT_NE(me, nullptr);
  me->SetName(u"vera"_s);
  me->SetID(4242);
  me->SetInvisible(true);
  EXPECT_EQ(link.Name(), u"vera"_s);
  EXPECT_EQ(link.ID(), 4242u);
  EXPECT_EQ(link.Version(), me->Version());
  EXPECT_TRUE(link.Invisible());
  link.SetRole(3);
  EXPECT_EQ(me->Role(), 3);
  EXPECT_EQ(link.Role(), 3);

  trayIcon().chooseMenuItem(TTrayForm::menuQuit);
  fPlatform.mainLoop().drain();
  EXPECT_EQ(link.Name(), QString()) << "the link outlived the record";
}

} // namespace
