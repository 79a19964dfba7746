// The user room's configuration and control on the recording host: the members' public
// sections with their prepare event and the user rule, the changer its change queries hand
// out, its two prepare operations with and without their hook, and the configuration a
// control without one makes.
#include "rooms/UserRoomConfig.h"
#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "core/VariantConvert.h"
#include "net/User.h"
#include "rooms/UserRoomCtrl.h"
#include "tests/TestRowName.h"
#include "tests/rooms/RoomFixture.h"

namespace room_test {
namespace {

// A room script's public part, a change-query handler that names its changer's class, and a
// prepare event that counts its runs.
const QString kScript = uR"(
var PublicSender: TObject;
var ChangerClass: string;
var BaseHooks: integer;
procedure PreparePublic(Sender: TObject);
begin
  PublicSender := Sender;
  TConfigSection(Sender).addGlobalParam('motto', cpStr, '', false);
end;
procedure NameChanger(Sender: TObject);
begin
  ChangerClass := Sender.ClassName;
  TCustomRoomChanger(Sender).allow := true;
end;
procedure CountBase(Sender: TObject);
begin
  BaseHooks := BaseHooks + 1;
end;
begin
  BaseHooks := 0;
end
)"_s;

class UserRoomConfigTest : public TRoomFixture {
protected:
  void SetUp() override
  {
    TRoomFixture::SetUp();
    fHost = std::make_unique<TFakeRoomHost>(kScript);
    fConfig = std::make_unique<TUserRoomConfig>(fHost.get(), u"ruse_chess"_s);
  }
  void TearDown() override
  {
    fConfig.reset();
    fHost.reset();
    TRoomFixture::TearDown();
  }
  TScriptFunc* proc(const QString& aName) const { return fHost->Engine()->Engine().FindProc(aName); }
  TVariant scriptVar(const QString& aName) const { return fHost->Engine()->Get(aName); }

  std::unique_ptr<TFakeRoomHost> fHost;
  std::unique_ptr<TUserRoomConfig> fConfig;
};

TEST_F(UserRoomConfigTest, MemberSeventeenGetsThePublicSectionUnderTheUserRule)
{
  fConfig->OnPrepareUserPublicParams.Bind(proc(u"PreparePublic"_s));
  fConfig->prepareParams();
  TUser seventeen(false), other(false);
  seventeen.SetID(17);
  other.SetID(18);
  fConfig->registerUserPublicParams(&seventeen);
  TConfigSection* section = seventeen.PublicSection();
  ASSERT_NE(section, nullptr);
  EXPECT_EQ(section->Name(), u"u__17"_s);
  EXPECT_EQ(section->getUser(), &seventeen);
  EXPECT_EQ(scriptVar(u"PublicSender"_s), TVariant::object(section));
  // Before the room is done the member himself may change it, nobody else.
  fConfig->setSender(&other);
  section->pSetParamValue(u"motto", TVariant(u"theirs"_s));
  EXPECT_EQ(varToStr(section->pGetParamValue(u"motto")), QString());
  fConfig->setSender(&seventeen);
  section->pSetParamValue(u"motto", TVariant(u"mine"_s));
  EXPECT_EQ(varToStr(section->pGetParamValue(u"motto")), u"mine"_s);
  // Once it is done, not even he.
  fConfig->setApplyMode(2);
  fConfig->get(u"i__")->pSetParamValue(u"done", TVariant(true));
  fConfig->setApplyMode(0);
  section->pSetParamValue(u"motto", TVariant(u"later"_s));
  EXPECT_EQ(varToStr(section->pGetParamValue(u"motto")), u"mine"_s);
  fConfig->setSender(nullptr);
  // Registering again keeps the section.
  fConfig->registerUserPublicParams(&seventeen);
  EXPECT_EQ(seventeen.PublicSection(), section);
}

TEST_F(UserRoomConfigTest, ChangeQueriesHandAUserRoomChanger)
{
  fConfig->prepareParams();
  TConfigParam* x = fConfig->get(u"c__")->addGlobalParam(u"x"_s, TConfigParamType::cpInt, qint32(0), false);
  x->SetOnChangeQuery(TConfigNotifyEvent(
      [this](TObject* aSender) { fHost->Engine()->Call(u"NameChanger"_s, {TVariant::object(aSender)}); }, fHost.get()));
  x->SetValue(TVariant(qint32(3)));
  EXPECT_EQ(varToStr(scriptVar(u"ChangerClass"_s)), u"TUserRoomChanger"_s);
  EXPECT_EQ(x->GetValue(), TVariant(qint32(3)));
}

// Each prepare operation makes its section and runs the hook (here: the base one's prepare
// event) unless asked not to.
struct TPrepareRow {
  const char* Name;
  bool Base;
  bool NoHook;
};
void PrintTo(const TPrepareRow& row, std::ostream* out)
{
  *out << row.Name;
}

class UserRoomPrepare : public UserRoomConfigTest, public ::testing::WithParamInterface<TPrepareRow> {};

TEST_P(UserRoomPrepare, MakesTheSectionAndHooksUnlessAsked)
{
  const TPrepareRow& row = GetParam();
  fConfig->OnPrepareBaseParams.Bind(proc(u"CountBase"_s));
  fConfig->OnPrepareCustomParams.Bind(proc(u"CountBase"_s));
  if (row.Base)
    fConfig->prepareBaseParams(row.NoHook);
  else
    fConfig->prepareCustomParams(row.NoHook);
  TConfigSection* section = fConfig->findSection(row.Base ? u"i__" : u"c__");
  ASSERT_NE(section, nullptr);
  EXPECT_NE(section->find(u"id"_s), nullptr);
  EXPECT_EQ(varToInteger(scriptVar(u"BaseHooks"_s)), row.NoHook ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Operations,
                         UserRoomPrepare,
                         ::testing::Values(TPrepareRow{"BaseHooked", true, false},
                                           TPrepareRow{"BaseWithoutHook", true, true},
                                           TPrepareRow{"CustomHooked", false, false},
                                           TPrepareRow{"CustomWithoutHook", false, true}),
                         test_rows::TNameFrom<&TPrepareRow::Name>());

TEST_F(UserRoomConfigTest, AControlWithoutConfigurationMakesAUserRoomConfig)
{
  TUserRoomCtrl control(fHost.get(), TControlRequestMode::crmOffline, u"ruse_chess"_s, 0, nullptr);
  ASSERT_NE(dynamic_cast<TUserRoomConfig*>(control.Room()), nullptr);
  EXPECT_EQ(control.Room()->ControlObject(), &control);
  // A host that is no user room: members get no public section.
  control.Prepare();
  control.start();
  TUser* member = control.userConnect(u"17"_s, std::make_unique<TUser>(false), QString(), QString(), false);
  ASSERT_NE(member, nullptr);
  EXPECT_EQ(member->PublicSection(), nullptr);
}

} // namespace
} // namespace room_test
