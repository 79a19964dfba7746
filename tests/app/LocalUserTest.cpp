// The local user in the core start-up with the program's subsystems: "Me" is a user record of
// the local user, in the language and version of the program, until the shut-down.
#include "CoreFixture.h"

#include "app/ProgramSubsystems.h"
#include "core/StrUtils.h"
#include "net/User.h"

namespace {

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

} // namespace
