// Who may change what in a room: the change query over every rule the configuration installs,
// for each apply state and sender, before and after the room is done; script handlers; the
// refusal of a parked value; and parameters no hook covered.
#include "config/ConfigError.h"
#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "core/VariantConvert.h"
#include "net/User.h"
#include "rooms/RoomConfig.h"
#include "tests/TestRowName.h"
#include "tests/rooms/RoomFixture.h"

namespace room_test {
namespace {

// The senders of a change: nobody (the system), a member, the manager, a developer (who is no
// manager: the room's rules give developers nothing).
enum class Sender : quint8 { None, Member, Manager, Developer };
constexpr Sender kSenders[] = {Sender::None, Sender::Member, Sender::Manager, Sender::Developer};
constexpr quint32 kMemberId = 5;
constexpr quint32 kManagerId = 7;
constexpr quint32 kDeveloperId = 9;
constexpr quint32 kOtherId = 3;

// A room prepared as a room script leaves it: "c__.x" and "s__.y" added before the hooks, the
// private sections of the three members and of another one under the user rule, i__.manager
// 7 unless asked otherwise, i__.done as asked.
struct TPreparedRoom {
  TFakeRoomHost host;
  TCustomRoomConfig config{&host, u"rcus_room"_s};
  TUser member{false}, manager{false}, developer{false};

  TPreparedRoom(bool done, quint32 managerId)
  {
    config.get(u"c__")->addGlobalParam(u"x"_s, TConfigParamType::cpInt, qint32(0), false);
    config.get(u"s__")->addGlobalParam(u"y"_s, TConfigParamType::cpInt, qint32(0), false);
    config.prepareParams();
    config.prepareServerParams();
    const std::pair<TUser*, quint32> users[] = {
        {&member, kMemberId}, {&manager, kManagerId}, {&developer, kDeveloperId}, {nullptr, kOtherId}};
    for (const auto& [user, id] : users) {
      TConfigSection* section = config.get(QString(u"r__"_s + QString::number(id)));
      section->addGlobalParam(u"p"_s, TConfigParamType::cpInt, qint32(0), false);
      TCustomRoomConfig::SetDefaultRule(*section, TRoomRule::User);
      if (user) {
        user->SetID(id);
        user->SetPrivateSection(section);
      }
    }
    developer.SetRole(ROLE_DEVEL);
    config.setApplyMode(2);
    config.get(u"i__")->pSetParamValue(u"manager", TVariant(managerId));
    config.get(u"i__")->pSetParamValue(u"done", TVariant(done));
    config.setApplyMode(0);
  }
  TUser* user(Sender s)
  {
    switch (s) {
    case Sender::None: return nullptr;
    case Sender::Member: return &member;
    case Sender::Manager: return &manager;
    case Sender::Developer: return &developer;
    }
    return nullptr;
  }
};

// One parameter's change: which parameter (its section may name the sender's own private
// section, "own"), the value it starts from (Empty: its default), the value written, and the
// outcome in apply states 0 and 1 per sender (none, member, manager, developer): 'A' allowed,
// 'R' refused silently. Apply state 2 allows everything.
struct TChangeRow {
  const char* name;
  QString section;
  QString param;
  quint32 managerId;
  TVariant from;
  TVariant to;
  bool done;
  const char* outcomes;
};

void PrintTo(const TChangeRow& row, std::ostream* os)
{
  *os << row.name;
}

std::vector<TChangeRow> changeRows()
{
  // Each change before and after the room is done.
  struct TChange {
    const char* name;
    QString section, param;
    quint32 managerId;
    TVariant from, to;
    const char* notDone;
    const char* done;
  };
  const TChange changes[] = {
      {"IdFrom0", u"i__"_s, u"id"_s, kManagerId, TVariant(), TVariant(quint32(20)), "AAAA", "AAAA"},
      {"IdFrom15", u"i__"_s, u"id"_s, kManagerId, TVariant(quint32(15)), TVariant(quint32(20)), "RRRR", "RRRR"},
      {"Done", u"i__"_s, u"done"_s, kManagerId, TVariant(), TVariant(), "RRAR", "RRRR"},
      {"View", u"i__"_s, u"view"_s, kManagerId, TVariant(), TVariant(u"other"_s), "RRAR", "RRRR"},
      {"Mode", u"i__"_s, u"mode"_s, kManagerId, TVariant(), TVariant(qint32(2)), "RRAR", "RRAR"},
      {"ManagerFrom0", u"i__"_s, u"manager"_s, 0, TVariant(), TVariant(quint32(9)), "AAAA", "AAAA"},
      {"ManagerFrom7", u"i__"_s, u"manager"_s, kManagerId, TVariant(), TVariant(quint32(9)), "RRAR", "RRAR"},
      {"CustomId", u"c__"_s, u"id"_s, kManagerId, TVariant(), TVariant(quint64(3)), "AAAA", "AAAA"},
      {"CustomScriptParam", u"c__"_s, u"x"_s, kManagerId, TVariant(), TVariant(qint32(5)), "RRAR", "RRAR"},
      {"ServerScriptParam", u"s__"_s, u"y"_s, kManagerId, TVariant(), TVariant(qint32(5)), "AAAA", "AAAA"},
      {"OwnPrivateParam", u"own"_s, u"p"_s, kManagerId, TVariant(), TVariant(qint32(5)), "RAAA", "RRRR"},
      {"OtherMembersPrivateParam", u"r__3"_s, u"p"_s, kManagerId, TVariant(), TVariant(qint32(5)), "RRRR", "RRRR"},
  };
  std::vector<TChangeRow> rows;
  for (const TChange& c : changes)
    for (const bool done : {false, true})
      rows.push_back({nullptr, c.section, c.param, c.managerId, c.from, c.to, done, done ? c.done : c.notDone});
  // Names outlive the rows: GoogleTest keeps the row objects.
  static std::vector<std::string> names;
  names.clear();
  for (std::size_t i = 0; i < rows.size(); ++i)
    names.push_back(std::string(changes[i / 2].name) + (rows[i].done ? "_WhenDone" : ""));
  for (std::size_t i = 0; i < rows.size(); ++i)
    rows[i].name = names[i].c_str();
  return rows;
}

class ChangeQueryTable : public TRoomFixture, public testing::WithParamInterface<TChangeRow> {};

TEST_P(ChangeQueryTable, AllowsOrRefusesPerApplyStateAndSender)
{
  const TChangeRow& row = GetParam();
  for (const quint8 applyState : {0, 1, 2}) {
    for (std::size_t s = 0; s < std::size(kSenders); ++s) {
      SCOPED_TRACE(testing::Message() << "apply state " << int(applyState) << ", sender " << s);
      TPreparedRoom room(row.done, row.managerId);
      TUser* sender = room.user(kSenders[s]);
      const QString sectionName =
          row.section == u"own" ? u"r__"_s + QString::number(sender ? sender->ID() : kMemberId) : row.section;
      TConfigParam* param = room.config.findSection(sectionName)->find(row.param);
      ASSERT_NE(param, nullptr);
      if (!row.from.isEmpty()) {
        room.config.setApplyMode(2);
        param->SetValue(row.from);
      }
      const TVariant before = param->GetValue();
      const TVariant to = row.to.isEmpty() ? TVariant(!varToBoolean(before)) : row.to;
      room.config.setApplyMode(applyState);
      room.config.setSender(sender);
      room.config.resetSynchResult();
      param->SetValue(to);
      const bool allowed = applyState == 2 || row.outcomes[s] == 'A';
      if (allowed) {
        EXPECT_TRUE(param->sameValue(param->GetValue(), to));
        EXPECT_TRUE(room.config.SynchResult());
        EXPECT_EQ(room.config.SynchError(), QString());
      } else {
        EXPECT_TRUE(param->sameValue(param->GetValue(), before));
        EXPECT_FALSE(room.config.SynchResult());
        EXPECT_EQ(room.config.SynchError(), u"error_synchronize_data#"_s + sectionName + u'.' + row.param);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(RoomRules,
                         ChangeQueryTable,
                         testing::ValuesIn(changeRows()),
                         [](const testing::TestParamInfo<TChangeRow>& row) { return std::string(row.param.name); });

class RoomChangeQueryTest : public TRoomFixture {};

// A refusal without a message reads, in the language lookup, with the parameter as argument.
TEST_F(RoomChangeQueryTest, SilentRefusalKeepsTheValueAndNamesTheParameter)
{
  TPreparedRoom room(false, kManagerId);
  room.config.setSender(&room.member);
  room.config.resetSynchResult();
  room.config.get(u"i__")->pSetParamValue(u"view", TVariant(u"other"_s));
  EXPECT_EQ(room.config.get(u"i__")->pGetParamValue(u"view"), TVariant(u"main"_s));
  EXPECT_FALSE(room.config.SynchResult());
  EXPECT_EQ(room.config.SynchError(), u"error_synchronize_data#i__.view"_s);
}

// Script handlers: the room script's procedures bound to parameters' OnChangeQuery.
const QString kHandlers = uR"(
var room: TCustomRoomConfig;
procedure Blank(Sender: TObject);
begin
  TCustomRoomChanger(Sender).Error := ' ';
end;
procedure TooLate(Sender: TObject);
begin
  TCustomRoomChanger(Sender).Error := 'too_late';
end;
procedure BindBlankToX;
begin
  room.c__._x.OnChangeQuery := @Blank;
end;
procedure BindTooLateToX;
begin
  room.c__._x.OnChangeQuery := @TooLate;
end;
procedure BindMode;
begin
  room.i__._mode.OnChangeQuery := @Blank;
end;
procedure TouchX;
var v: integer;
begin
  v := room.c__.x;
end;
begin
end
)"_s;

struct TScriptRoom {
  TFakeRoomHost host{kHandlers};
  TCustomRoomConfig config{&host, u"rcus_room"_s};
  TUser member{false};
  TScriptRoom()
  {
    host.Engine()->Publish(u"room"_s, &config);
    config.get(u"c__")->addGlobalParam(u"x"_s, TConfigParamType::cpInt, qint32(0), false);
    member.SetID(kMemberId);
    config.setSender(&member);
    config.resetSynchResult();
  }
  TConfigParam* x() { return config.findSection(u"c__")->find(u"x"); }
};

TEST_F(RoomChangeQueryTest, ScriptHandlerWithBlankErrorAllowsAndStaysOverTheHook)
{
  TScriptRoom room;
  room.host.Engine()->Call(u"BindBlankToX"_s);
  room.config.prepareParams();
  room.x()->SetValue(TVariant(qint32(5)));
  EXPECT_EQ(room.x()->GetValue(), TVariant(qint32(5)));
  EXPECT_TRUE(room.config.SynchResult());
}

TEST_F(RoomChangeQueryTest, ScriptHandlerWithAnErrorRaisesExactlyIt)
{
  TScriptRoom room;
  room.config.prepareParams();
  room.host.Engine()->Call(u"BindTooLateToX"_s);
  try {
    room.x()->SetValue(TVariant(qint32(5)));
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.message(), u"too_late"_s);
  }
  EXPECT_EQ(room.x()->GetValue(), TVariant(qint32(0)));
  EXPECT_EQ(room.config.SynchError(), u"too_late"_s);
}

// A script that only read the parameter before the hook leaves it without a handler of its
// own: the hook's rule applies (the member is no manager).
TEST_F(RoomChangeQueryTest, ParameterAScriptOnlyReadGetsTheRule)
{
  TScriptRoom room;
  room.host.Engine()->Call(u"TouchX"_s);
  room.config.prepareParams();
  room.x()->SetValue(TVariant(qint32(5)));
  EXPECT_EQ(room.x()->GetValue(), TVariant(qint32(0)));
  EXPECT_EQ(room.config.SynchError(), u"error_synchronize_data#c__.x"_s);
  room.config.setApplyMode(2);
  room.config.SetManager(kMemberId);
  room.config.setApplyMode(0);
  room.x()->SetValue(TVariant(qint32(5)));
  EXPECT_EQ(room.x()->GetValue(), TVariant(qint32(5)));
}

TEST_F(RoomChangeQueryTest, ScriptsMayNotReplaceTheModesRule)
{
  TScriptRoom room;
  room.config.prepareParams();
  try {
    room.host.Engine()->Call(u"BindMode"_s);
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_TRUE(e.message().contains(u"TConfigParam.OnChangeQuery: Property is read only!"_s))
        << e.message().toStdString();
  }
}

TEST_F(RoomChangeQueryTest, RefusedParkedValueRaisesAtUnlock)
{
  TPreparedRoom room(false, kManagerId);
  room.config.setApplyMode(2);
  room.config.get(u"c__")->pSetParamValue(u"x", TVariant(qint32(5)));
  room.config.setApplyMode(0);
  room.config.setSender(&room.member);
  room.config.SetLocked(true);
  room.config.get(u"c__")->pSetParamValue(u"x", TVariant(qint32(7)));
  try {
    room.config.SetLocked(false);
    FAIL() << "no exception";
  } catch (const Exception& e) {
    // The text shows the value the parameter keeps: the refused one is still parked.
    EXPECT_EQ(e.message(), u"error_synchronize_data#c__.x=5"_s);
  }
  EXPECT_EQ(room.config.get(u"c__")->find(u"x")->realValue(), TVariant(qint32(5)));
}

TEST_F(RoomChangeQueryTest, ParameterAddedAfterTheHookChangesOnlyInApplyState2)
{
  TPreparedRoom room(false, kManagerId);
  TConfigParam* late = room.config.get(u"c__")->addGlobalParam(u"late"_s, TConfigParamType::cpInt, qint32(0), false);
  room.config.setSender(&room.manager);
  room.config.resetSynchResult();
  late->SetValue(TVariant(qint32(5)));
  EXPECT_EQ(late->GetValue(), TVariant(qint32(0)));
  // Refused without a handler: neither the batch result nor the refusal text is touched.
  EXPECT_TRUE(room.config.SynchResult());
  EXPECT_EQ(room.config.SynchError(), QString());
  room.config.setApplyMode(2);
  late->SetValue(TVariant(qint32(5)));
  EXPECT_EQ(late->GetValue(), TVariant(qint32(5)));
}

} // namespace
} // namespace room_test
