// The lobby fixture's texts (tests/rooms/data/dev/rcus/lobby) on the real room configuration and
// control, served here: its configuration texts give the room its two shared choices and each
// member a private flag, and its control procedure makes the serving side answer "greet" with
// the room's topic. The texts run inside procedures of the heads the room program gives them;
// the whole program, assembled by the room program from the package, compiles.
#include "core/ObjectValue.h"
#include "rooms/RoomProgram.h"
#include "screens/dialogs/CustomDev.h"
#include "scripter/ClassBuilder.h"
#include "tests/rooms/RoomPackage.h"
#include "tests/rooms/RoomRequestFixture.h"

namespace room_test {
namespace {

// A procedure of that head whose body is the lobby's text of that name.
QString lobbyProcedure(const QString& head, const QString& text)
{
  const std::optional<QString> body =
      TCustomDev::readDevFile(room_fixtures::fixtureDevFolder() + u"/rcus/lobby/source/"_s + text);
  return head + u"\nbegin\n"_s + body.value_or(u"missing "_s + text) + u"\nend;\n"_s;
}

class LobbyFixture : public TRequestFixture {
protected:
  void SetUp() override
  {
    TRequestFixture::SetUp();
    const QString program =
        u"var custom: TConfigSection;\n"_s
        + lobbyProcedure(u"procedure ___config_custom(self: TConfigSection);"_s, u"config.custom.pas"_s)
        + lobbyProcedure(u"procedure ___user_private(self: TConfigSection);"_s, u"user.private.pas"_s)
        + lobbyProcedure(u"procedure ___lobby_control(self: TCustomRoomCtrl);"_s, u"control.pas"_s) + u"begin\nend\n"_s;
    fHost = std::make_unique<TFakeRoomHost>(program);
    fHost->Me->SetID(2);
    fRoom = std::make_unique<TCustomRoomConfig>(fHost.get(), kScreenId);
    fControl = std::make_unique<TCustomRoomCtrl>(
        fHost.get(), TControlRequestMode::crmOffline, kScreenId, kServerId, fRoom.get());
    fHost->Engine()->Publish(u"custom"_s, fRoom->get(u"c__"_s));
    fRoom->OnPrepareCustomParams.Bind(proc(u"___config_custom"_s));
    fRoom->OnPrepareUserPrivateParams.Bind(proc(u"___user_private"_s));
    fControl->start();
    fHost->Engine()->Call(u"___lobby_control"_s, {VarFromObject(fControl.get())});
    fRoom->resetChanged();
  }

  static inline const QString kScreenId = u"rcus_lobby"_s;
};

TEST_F(LobbyFixture, TheRoomHasItsChoicesEachMemberItsFlagAndGreetIsAnsweredWithTheTopic)
{
  EXPECT_EQ(fHost->Trace.filter(u"script error"_s), QStringList());
  const QStringList start = request(u"get"_s, {TVariant(record(5)), TVariant(u"new"_s)}, u"5"_s).split(u'\r');
  ASSERT_GE(start.size(), 4) << start.join(u'\n').toStdString();
  EXPECT_TRUE(start[0].contains(u"{c__,[{id,0},{topic,\"cards\"},{places,4}]}"_s)) << start[0].toStdString();
  EXPECT_EQ(start[3], u"p={r__5,[{greeted,false},{note,\"\"}]}"_s);
  EXPECT_EQ(request(u"greet"_s, {}, u"5"_s), u"cards"_s);
}

// The room screen's class as the lobby's program names it, with nothing of its own: the program
// compiles against it (the real screen's members are looked up when the program runs).
class TLobbyScreenStandIn : public TObject {
public:
  static const TClassInfo& ScriptClassInfo()
  {
    static const TFiledClass filed(
        TClassBuilder<TLobbyScreenStandIn>(u"TCustomRoomInterf"_s, u"rooms"_s, &TObjectClassInfo()).Build());
    return filed.Info;
  }
};

// The lobby's whole program, assembled from its package as the room screen assembles it and
// with the objects the screen publishes, compiles; the package has the getters and the private
// section it says it has.
TEST_F(LobbyFixture, TheWholeProgramCompiles)
{
  const QString source = room_fixtures::fixtureDevFolder() + u"/rcus/lobby/source/"_s;
  TRoomProgramTextFunctions texts;
  texts.TextOf = [&](const QString& name) { return TCustomDev::readDevFile(source + name); };
  texts.IsServerOf = [] { return true; };
  TRoomProgramFlags flags;
  TScriptEngine engine(RoomProgramSource(RoomProgramTemplate({}), u"lobby"_s));
  engine.Engine().RegisterClass(TLobbyScreenStandIn::ScriptClassInfo());
  engine.SetUnitProvider(
      [&](const QString& unit, QString& text) { return RoomProgramUnit(texts, u"lobby"_s, {}, unit, text, flags); });
  TLobbyScreenStandIn screen;
  engine.Publish(u"self"_s, &screen, u"TCustomRoomInterf"_s);
  engine.Publish(u"control"_s, fControl.get(), u"TCustomRoomCtrl"_s);
  engine.Publish(u"room"_s, fRoom.get(), u"TCustomRoomConfig"_s);
  engine.Publish(u"custom"_s, fRoom->get(u"c__"_s));
  try {
    engine.Compile();
  } catch (const Exception& e) {
    ADD_FAILURE() << e.message().toStdString() << " | " << engine.ExceptionLineText().toStdString();
  }
  EXPECT_TRUE(flags.TitleExists && flags.DescriptionExists && flags.VersionExists && flags.UserPrivateExists);
  EXPECT_FALSE(flags.ConfigExists || flags.UserDoneExists || flags.GetServerStrExists);
  engine.Close();
}

} // namespace
} // namespace room_test
