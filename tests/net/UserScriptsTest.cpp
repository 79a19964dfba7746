// TUser, TRating and TResources as scripts see them: the role constants, the member handler
// over a room's sections (against a fake room screen), the bound name and gender, the owned
// events and their refusals, and the local user in a section.
#include "net/NetScripts.h"
#include "net/User.h"

#include "appcore/AppCoreScripts.h"
#include "config/ConfigManager.h"
#include "config/ConfigSection.h"
#include "core/Exception.h"
#include "core/ObjectValue.h"
#include "scripter/ScriptContext.h"
#include "scripter/ScriptParser.h"
#include "tests/TestRowName.h"
#include "tests/appcore/ParamFixtures.h"
#include "tests/config/ConfigFakes.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The local user "Me" (id 3, blocked 5) in a room whose screen synchronises script changes:
// its private section "u__3" holds score 10, nick "Ann", sex 1, cards (game data); the public
// section "players" holds score 20 and level 2.
class UserScripts : public ::testing::Test {
public:
  // GoogleTest calls this once for each suite, and the derived fixtures inherit it, so in one
  // process the same registrations are made again for UserMembers and UserEvents.
  static void SetUpTestSuite()
  {
    RegisterAppCoreScripts(GetScriptGlobal());
    RegisterNetScripts(GetScriptGlobal());
  }

  // The values are chosen to tell the sections apart: score is in both, 10 in the private one and
  // 20 in the public one, while level is in the public one alone. The sections are filled first
  // and handed to fMe last, so each test starts with a user already bound to complete sections.
  UserScripts()
  {
    fRoom.fGameRoom = false;
    fRoom.fScreen = true;
    TConfigSection* priv = fRoom.get(u"u__3"_s);
    priv->addLocalParam(u"score"_s, TConfigParamType::cpInt, qint32(10), false);
    priv->addLocalParam(u"nick"_s, TConfigParamType::cpStr, u"Ann"_s, false);
    priv->addLocalParam(u"sex"_s, TConfigParamType::cpInt, qint32(1), false);
    // The parameter is given the address of fCards, not a value, so fCards has to outlive the
    // room's sections.
    priv->addLocalParam(u"cards"_s, TConfigParamType::cpExData, &fCards, false);
    TConfigSection* pub = fRoom.get(u"players"_s);
    pub->addLocalParam(u"score"_s, TConfigParamType::cpInt, qint32(20), false);
    pub->addLocalParam(u"level"_s, TConfigParamType::cpInt, qint32(2), false);
    fMe.SetID(3);
    fMe.addBlocked(5);
    fMe.SetPrivateSection(priv);
    fMe.SetPublicSection(pub);
  }

  // The engine is returned, not dropped, because the tests read its variables after the run, and
  // the event tests need the script's procedures still there when fMe calls them. An exception
  // from Run destroys the engine on its way out to the caller.
  std::unique_ptr<THtScriptParser> run(const QString& text)
  {
    auto engine = std::make_unique<THtScriptParser>(text);
    engine->SetObj(u"Me"_s, &fMe, u"TUser"_s);
    runOnLargeStack([&] { engine->Run(); });
    return engine;
  }
  // The message of the error the text raises; empty when it raises none.
  QString errorOf(const QString& text)
  {
    // The engine that run returns is dropped at once, so this sees only errors raised while the
    // script itself runs. An exception of another type is not caught here and fails the test
    // through GoogleTest.
    try {
      run(text);
    } catch (const Exception& error) {
      return error.message();
    }
    return QString();
  }
  TConfigParam* param(const char16_t* section, const char16_t* name)
  {
    return fRoom.get(QString::fromUtf16(section))->find(QString::fromUtf16(name));
  }

  // The order of these members matters: they are destroyed in reverse, so fMe goes before the room
  // whose sections it uses, and the room before fCards, to which the parameter "cards" points.
  TFakeExData fCards{"cards"};
  TFakeRoomSet fRoom{u"room"_s};
  TUser fMe{true};
};

struct TMemberRow {
  const char* Name;
  QString Script; // sets r
  TVariant Expected;
  QString Calls; // the room screen's calls, joined by " "
};
// GoogleTest finds this by the argument's type and prints the row's name in its messages in place
// of the raw bytes of the struct.
void PrintTo(const TMemberRow& row, std::ostream* out)
{
  *out << row.Name;
}

class UserMembers : public UserScripts, public ::testing::WithParamInterface<TMemberRow> {};

TEST_P(UserMembers, SetR)
{
  const TMemberRow& row = GetParam();
  std::unique_ptr<THtScriptParser> engine;
  // A script error becomes a failure with the error's own message; FAIL also leaves the test, so
  // the null engine is not read below.
  try {
    engine = run(row.Script);
  } catch (const Exception& e) {
    FAIL() << e.message().toStdString();
  }
  const TVariant r = engine->GetVar(u"r"_s);
  // Both sides are compared as text, so a row checks the value of r but not the type of its
  // variant.
  EXPECT_EQ(varToStr(r), varToStr(row.Expected));
  // The whole log is compared, so a missing, additional or reordered call to the room screen fails
  // the row, and an empty Calls demands that there was none.
  EXPECT_EQ(fRoom.fCalls.join(u' '), row.Calls);
}

// Me.score reads 10, not 20, because the private section is asked first; LEVEL finds "level" in
// the other case. A plain assignment leaves the screen's log empty, while a call logs "prepare"
// and then how it ended: 'many' is no integer, so that call is cancelled, score stays 10 and the
// script goes on. With 5 blocked, '3,5' matches by its second id and '35' does not, which gives
// "1100" with the two calls on 5. The public score 20 is no gender, so the stored 2 still answers
// isNeuter.
INSTANTIATE_TEST_SUITE_P(
    Table,
    UserMembers,
    ::testing::Values(
        TMemberRow{"PrivateSectionFirst", u"r := Me.score;"_s, TVariant(10), {}},
        TMemberRow{"ThenThePublicSection", u"r := Me.LEVEL;"_s, TVariant(2), {}},
        TMemberRow{"UnderscoreGivesTheParameter", u"r := Me._score.Name;"_s, TVariant(u"score"_s), {}},
        TMemberRow{"AWriteAssignsWithoutSynchronising", u"Me.score := 11; r := Me.score;"_s, TVariant(11), {}},
        TMemberRow{"ACallWithOneArgumentSendsNotSynched", u"r := Me.score(12);"_s, TVariant(12), u"prepare nosynchd"_s},
        TMemberRow{"TheLastArgumentIsTheSynchedFlag", u"r := Me.level(4, true);"_s, TVariant(4), u"prepare synchd"_s},
        TMemberRow{
            "AnUnderscoreCallAssignsToo", u"Me._score(13); r := Me.score;"_s, TVariant(13), u"prepare nosynchd"_s},
        TMemberRow{
            "AFailedAssignmentCancels", u"Me.score('many'); r := Me.score;"_s, TVariant(10), u"prepare cancel"_s},
        TMemberRow{"GameDataIsNotAssignedByACall", u"r := Me.cards(1) = Me.cards(1);"_s, TVariant(true), {}},
        TMemberRow{
            "SectionsByName", u"r := Me.private.Name + ' ' + Me.public.Name;"_s, TVariant(u"u__3 players"_s), {}},
        TMemberRow{"BlockedByTextOrId",
                   u"r := IntToStr(Ord(Me.isblocked('3,5'))) + IntToStr(Ord(Me.isBlocked(5))) + "
                   u"IntToStr(Ord(Me.isblocked('35'))) + IntToStr(Ord(Me.isblocker(5)));"_s,
                   TVariant(u"1100"_s),
                   {}},
        TMemberRow{"NameFromABoundParameter",
                   u"Me.Name := 'Stored'; Me.name := Me.private._nick; r := Me.Name;"_s,
                   TVariant(u"Ann"_s),
                   {}},
        TMemberRow{"GenderFromABoundParameter",
                   u"Me.gender := 0; Me.gender := Me.private._sex; r := Me.isFemale and (Me.gender = 1);"_s,
                   TVariant(true),
                   {}},
        TMemberRow{"AGenderOutOfRangeLeavesTheStoredOne",
                   u"Me.gender := 2; Me.gender := Me.public._score; r := Me.isNeuter;"_s,
                   TVariant(true),
                   {}},
        TMemberRow{"RatingAndResourcesObjects",
                   u"Me.Unserialize(Me.Serialize); r := Me.rating.tostring + ' ' + Me.resources.ToString;"_s,
                   TVariant(u"0 0.0.0.0.0"_s),
                   {}},
        TMemberRow{"RoleConstants",
                   u"r := IntToStr(ROLE_UNAUTHORIZE) + IntToStr(ROLE_USER) + IntToStr(ROLE_MODER) + "
                   u"IntToStr(ROLE_ADMIN) + IntToStr(ROLE_DEVEL);"_s,
                   TVariant(u"01234"_s),
                   {}},
        TMemberRow{
            "AScriptsUserIsNotMe",
            u"u := TUser.Create('ru'); r := u.Lang + ' ' + IntToStr(Ord(u.isMe)) + IntToStr(Ord(Me.isMe)); u.Free;"_s,
            TVariant(u"ru 01"_s),
            {}},
        TMemberRow{
            "TheLocalUserBindsToASection", u"Me.public.setUser(Me); r := Me.public.user = Me;"_s, TVariant(true), {}}),
    test_rows::TNameFrom<&TMemberRow::Name>());

struct TEventRow {
  const char* Name;
  QString Second; // what the script assigns after binding First
  // Empty where the script has to run through without an error.
  QString Error;
};
void PrintTo(const TEventRow& row, std::ostream* out)
{
  *out << row.Name;
}

class UserEvents : public UserScripts, public ::testing::WithParamInterface<TEventRow> {};

// Every row gets a new fixture, so fMe starts without handlers and only the row's own assignments
// count. First and Second have empty bodies because only binding them is tested, not running them.
TEST_P(UserEvents, SecondHandler)
{
  const QString script = u"procedure First(Sender: TObject); begin end;"
                         u"procedure Second(Sender: TObject); begin end;"
                         u"begin "_s
                         + GetParam().Second + u" end"_s;
  EXPECT_EQ(errorOf(script), GetParam().Error);
}

// The user's own events and those of its resources differ on nil. On TUser, nil is accepted but
// leaves First bound, so Second is still refused after it; on TResources, nil frees the event and
// Second is taken. Binding the same handler again raises nothing. The message spells the property
// its own way: the script writes onMonthlyCapsChanged and the error says OnMonthlyCapsChanged.
INSTANTIATE_TEST_SUITE_P(
    Table,
    UserEvents,
    ::testing::Values(
        TEventRow{"RatingAnother",
                  u"Me.onRatingChanged := @First; Me.onRatingChanged := @Second;"_s,
                  u"No rights to change TUser.onRatingChanged property!"_s},
        TEventRow{"RankAnother",
                  u"Me.onRankChanged := @First; Me.onRankChanged := @Second;"_s,
                  u"No rights to change TUser.onRankChanged property!"_s},
        TEventRow{"RatingSameAgain", u"Me.onRatingChanged := @First; Me.onRatingChanged := @First;"_s, {}},
        TEventRow{"RatingNilKeepsIt",
                  u"Me.onRatingChanged := @First; Me.onRatingChanged := nil; Me.onRatingChanged := @Second;"_s,
                  u"No rights to change TUser.onRatingChanged property!"_s},
        TEventRow{"QuotaAnother",
                  u"Me.resources.onMonthlyCapsChanged := @First; Me.resources.onMonthlyCapsChanged := @Second;"_s,
                  u"No rights to change TResources.OnMonthlyCapsChanged property!"_s},
        TEventRow{"QuotaNilClears",
                  u"Me.resources.onDailyGamesChanged := @First; Me.resources.onDailyGamesChanged := nil; "
                  u"Me.resources.onDailyGamesChanged := @Second;"_s,
                  {}}),
    test_rows::TNameFrom<&TEventRow::Name>());

TEST_F(UserScripts, EventsRunOnChangesOnly)
{
  // The script only sets its counters to 0 and binds the handlers; the calls come later from the
  // C++ setters, so the engine is held to the end of the test.
  const auto engine = run(u"var ranks, games: integer; last: TObject;"
                          u"procedure Rank(Sender: TObject); begin ranks := ranks + 1; last := Sender; end;"
                          u"procedure Games(Sender: TObject); begin games := games + 1; end;"
                          u"begin ranks := 0; games := 0; Me.onRankChanged := @Rank;"
                          u"Me.resources.onDailyGamesChanged := @Games; end"_s);
  fMe.SetRank(4);
  // The rank is 4 already, so this call must not run the event, and ranks stays at 1.
  fMe.SetRank(4);
  fMe.SetResources(u"3"_s);
  // A shorter text leaves the remaining figures at zero, so "3.0.0" says the same as "3" and games
  // is not counted again.
  fMe.SetResources(u"3.0.0"_s);
  EXPECT_EQ(engine->GetVar(u"ranks"_s), TVariant(qint32(1)));
  EXPECT_EQ(engine->GetVar(u"games"_s), TVariant(qint32(1)));
  // The handler's Sender is the user itself, the same object and not a copy.
  EXPECT_EQ(VarToObject(engine->GetVar(u"last"_s)), &fMe);
}

// The flag reaches fMe only through the serialised record of another user, which shows that
// Unserialize raises the event as well. The second, identical record changes nothing, so runs
// stays at 1.
TEST_F(UserScripts, InvisibleChangesRunTheirEventFromARecord)
{
  const auto engine = run(u"var runs: integer; procedure Seen(Sender: TObject); begin runs := runs + 1; end;"
                          u"begin runs := 0; Me.onInvisibleChanged := @Seen; end"_s);
  TUser hidden(false);
  hidden.SetInvisible(true);
  fMe.Unserialize(hidden.Serialize());
  fMe.Unserialize(hidden.Serialize());
  EXPECT_TRUE(fMe.Invisible());
  EXPECT_EQ(engine->GetVar(u"runs"_s), TVariant(qint32(1)));
}

} // namespace
