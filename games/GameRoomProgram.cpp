// The game room program: one table of the game's units and their fragments, from which the
// "uses" list, the binding lines and the unit provider are all made; and the game room screen's
// scriptProgram and GetUnitSource over it.
#include "games/GameRoomProgram.h"

#include "core/StrUtils.h"
#include "games/GameRoomCtrl.h"
#include "games/GameRoomInterf.h"
#include "rooms/RoomProgram.h"

#include <array>

using namespace Qt::StringLiterals;

namespace {

const QString kBreak = QString::fromUtf16(kRoomProgramLineBreak);

// Where a fragment is taken.
enum class TPlace : quint8 {
  Any,
  Server,    // only on the instance that serves the room
  NotServer, // only on an instance that does not
};

// What a fragment tells the unit's flag when the package has it.
enum class TSets : quint8 {
  Nothing,
  WhenTaken,  // the flag, when the fragment is taken here
  WhenExists, // the flag, whether or not the fragment is taken here
};

// One fragment file; "%" in its name stands for the script name.
struct TFragment {
  const char16_t* Name = nullptr;
  TPlace Place = TPlace::Any;
  TSets Sets = TSets::Nothing;
};

// How a unit wraps its glued body.
enum class TWrap : quint8 {
  // head, "begin", the prelude line (when there is one), the body, "end;"
  Routine,
  // nothing for an empty body; else head, "begin", the prelude line, "result := " body ";", "end;"
  Expression,
  // the two time-out functions, each over its own fragment (kTimeoutFunctions)
  Timeouts,
};

constexpr const char16_t* kBotUnit = u"%_bot_control";

// One unit of the game program. ORDER MATTERS: the rows stand in the order of the "uses" list.
struct TGameUnit {
  const char16_t* Unit; // "%": the script name
  // "procedure ___" or "function ___" + Routine + Signature; Routine is also what Binding's
  // event gets.
  const char16_t* Keyword;
  const char16_t* Routine;
  const char16_t* Signature;
  const char16_t* Prelude; // the line before the body, or nullptr
  TWrap Wrap;
  bool TGameRoomProgramFlags::*Flag; // written by this unit, or nullptr
  // The fragments after the first are taken only when the first exists.
  bool RestNeedsFirst;
  std::array<TFragment, 6> Fragments;
  const char16_t* Binding; // the event bound to the routine, or nullptr
  quint8 BindingOrder;     // the place of the binding line among the nine (1 to 9)
};

constexpr TSets kTaken = TSets::WhenTaken;
constexpr TSets kExists = TSets::WhenExists;
constexpr TPlace kAny = TPlace::Any;
constexpr TPlace kServer = TPlace::Server;
constexpr TPlace kNotServer = TPlace::NotServer;

const std::array<TGameUnit, 11> kUnits = {{
    {u"player_public",
     u"procedure",
     u"player_public",
     u"(self: TConfigSection);",
     nullptr,
     TWrap::Routine,
     &TGameRoomProgramFlags::PlayerPublicExists,
     true,
     {{{u"player.public.pas", kAny, kTaken},
       {u"player.public.server.pas", kServer},
       {u"player.public.control.pas"},
       {u"player.public.interface.pas"}}},
     u"room.OnPreparePlayerPublicParams",
     8},
    {u"player_private",
     u"procedure",
     u"player_private",
     u"(self: TConfigSection);",
     nullptr,
     TWrap::Routine,
     &TGameRoomProgramFlags::PlayerPrivateExists,
     true,
     {{{u"player.private.pas", kAny, kTaken},
       {u"player.private.server.pas", kServer},
       {u"player.private.control.pas"},
       {u"player.private.interface.pas"}}},
     u"room.OnPreparePlayerPrivateParams",
     9},
    {u"get_status_str_interface",
     u"function",
     u"get_status_str_interface",
     u"(status: int64; main: boolean): string;",
     u"if status = -1 then status := game.status;",
     TWrap::Expression,
     &TGameRoomProgramFlags::StatusStrExists,
     false,
     {{{u"get.gamestatus.str", kAny, kTaken}, {u"%.get.gamestatus.str", kAny, kTaken}}},
     nullptr,
     0},
    {u"get_timeout", nullptr, nullptr, nullptr, nullptr, TWrap::Timeouts, nullptr, false, {}, nullptr, 0},
    {u"%_start_interface",
     u"procedure",
     u"%_start_interface",
     u"(self: TGameRoomInterf);",
     nullptr,
     TWrap::Routine,
     &TGameRoomProgramFlags::StartExists,
     false,
     {{{u"start.control.pas", kNotServer, kTaken},
       {u"%.start.control.pas", kNotServer, kTaken},
       {u"start.interface.pas", kAny, kTaken},
       {u"%.start.interface.pas", kAny, kTaken}}},
     u"self.onStart",
     1},
    {u"%_over_interface",
     u"procedure",
     u"%_over_interface",
     u"(self: TGameRoomInterf);",
     nullptr,
     TWrap::Routine,
     nullptr,
     false,
     {{{u"over.interface.pas"}, {u"%.over.interface.pas"}}},
     u"self.onOver",
     2},
    {u"%_start_control",
     u"procedure",
     u"%_start_control",
     u"(self: TGameRoomCtrl);",
     nullptr,
     TWrap::Routine,
     nullptr,
     false,
     {{{u"start.control.pas", kServer},
       {u"%.start.control.pas", kServer},
       {u"start.server.pas", kServer},
       {u"%.start.server.pas", kServer}}},
     u"control.onStart",
     3},
    {u"%_over_control",
     u"procedure",
     u"%_over_control",
     u"(self: TGameRoomCtrl);",
     nullptr,
     TWrap::Routine,
     nullptr,
     false,
     {{{u"over.control.pas"}, {u"over.server.pas", kServer}, {u"%.over.server.pas", kServer}, {u"%.over.control.pas"}}},
     u"control.onOver",
     4},
    // Every instance gets the bot function, whether or not it serves the room.
    {kBotUnit,
     u"function",
     u"%_bot_control",
     u"(var bot: TPlayer; var ok: boolean): boolean;",
     nullptr,
     TWrap::Routine,
     &TGameRoomProgramFlags::BotsSupported,
     false,
     {{{u"bot.server.pas", kAny, kTaken}, {u"%.bot.server.pas", kAny, kTaken}}},
     u"control.onBot",
     5},
    {u"%_player_giveup",
     u"procedure",
     u"%_player_giveup",
     u"(player: TPlayer);",
     nullptr,
     TWrap::Routine,
     &TGameRoomProgramFlags::GiveUpExists,
     false,
     {{{u"giveup.control.pas", kAny, kExists},
       {u"%.giveup.control.pas", kAny, kExists},
       {u"giveup.server.pas", kServer, kExists},
       {u"%.giveup.server.pas", kServer, kExists},
       {u"giveup.interface.pas"},
       {u"%.giveup.interface.pas"}}},
     u"room.OnPlayerGiveUp",
     6},
    // The unit is the script name followed directly by "player_turn"; its function has the
    // underscore ("___<name>_player_turn"). The program names the unit the same way.
    {u"%player_turn",
     u"function",
     u"%_player_turn",
     u"(player: TPlayer): boolean;",
     u"result := false;",
     TWrap::Routine,
     &TGameRoomProgramFlags::TurnExists,
     false,
     {{{u"turn.control.pas", kAny, kExists},
       {u"%.turn.control.pas", kAny, kExists},
       {u"turn.server.pas", kServer, kExists},
       {u"%.turn.server.pas", kServer, kExists},
       {u"turn.interface.pas"},
       {u"%.turn.interface.pas"}}},
     u"room.OnPlayerTurn",
     7},
}};

// The unit "get_timeout": each function over its own fragment, one expression each; a function
// whose fragment is missing is left out.
struct TTimeoutFunction {
  const char16_t* Fragment;
  const char16_t* Head;
};
constexpr std::array<TTimeoutFunction, 2> kTimeoutFunctions = {{
    {u"get.timeout.num", u"function ___get_timeout_num(timeout_default: cardinal): cardinal;"},
    {u"get.timeout.bool", u"function ___get_timeout_bool(player: TPlayer): boolean;"},
}};

QString named(const char16_t* pattern, const QString& scriptName)
{
  return QString::fromUtf16(pattern).replace(u'%', scriptName);
}

// Whether unitName is the unit named by pattern ("%" at its start: the script name), without
// making the name: the engine asks the provider for every unit of the program, and each ask
// walks the table.
bool isUnit(const QString& unitName, const char16_t* pattern, const QString& scriptName)
{
  const QStringView name(pattern);
  if (!name.startsWith(u'%'))
    return unitName == name;
  return unitName.size() == scriptName.size() + name.size() - 1 && unitName.startsWith(scriptName)
         && QStringView(unitName).mid(scriptName.size()) == name.mid(1);
}

// A head, "begin", the body lines and "end;" as lines.
QString routine(const QString& head, const QString& body)
{
  return head + kBreak + u"begin"_s + kBreak + body + kBreak + u"end;"_s;
}

bool taken(TPlace place, bool served)
{
  return place == TPlace::Any || (place == TPlace::Server) == served;
}

// The unit's fragments that are taken here, glued: the first found trimmed, each further one
// appended after a line break and the whole trimmed again. Writes the unit's flag.
QString
glue(const IRoomProgramTexts& texts, const TGameUnit& unit, const QString& scriptName, TGameRoomProgramFlags& flags)
{
  const bool served = texts.IsServer();
  bool flag = false;
  QString body;
  for (size_t i = 0; i < unit.Fragments.size(); ++i) {
    const TFragment& fragment = unit.Fragments[i];
    if (!fragment.Name)
      break;
    const bool take = taken(fragment.Place, served);
    if (!take && fragment.Sets != TSets::WhenExists)
      continue;
    const std::optional<QString> text = texts.Text(named(fragment.Name, scriptName));
    if (text && fragment.Sets != TSets::Nothing)
      flag = true;
    if (!text && i == 0 && unit.RestNeedsFirst)
      break;
    if (text && take)
      body = trimText(body.isEmpty() ? *text : body + kBreak + *text);
  }
  if (unit.Flag)
    flags.*unit.Flag = flag;
  return body;
}

QString timeoutUnit(const IRoomProgramTexts& texts)
{
  QString text;
  for (size_t i = 0; i < kTimeoutFunctions.size(); ++i) {
    const std::optional<QString> expression = texts.Text(QString::fromUtf16(kTimeoutFunctions[i].Fragment));
    if (!expression)
      continue;
    // A second function follows the first after a line break, even when the first is missing.
    if (i > 0)
      text += kBreak;
    text += routine(QString::fromUtf16(kTimeoutFunctions[i].Head), u"result := "_s + trimText(*expression) + u';');
  }
  return text;
}

QString head(const TGameUnit& unit, const QString& scriptName)
{
  return QString::fromUtf16(unit.Keyword) + u" ___"_s + named(unit.Routine, scriptName)
         + QString::fromUtf16(unit.Signature);
}

QString
makeUnit(const IRoomProgramTexts& texts, const TGameUnit& unit, const QString& scriptName, TGameRoomProgramFlags& flags)
{
  if (unit.Wrap == TWrap::Timeouts)
    return timeoutUnit(texts);
  const QString body = glue(texts, unit, scriptName, flags);
  const QString prelude = unit.Prelude ? QString::fromUtf16(unit.Prelude) + kBreak : QString();
  if (unit.Wrap == TWrap::Expression)
    return body.isEmpty() ? QString() : routine(head(unit, scriptName), prelude + u"result := "_s + body + u';');
  return routine(head(unit, scriptName), prelude + body);
}

} // namespace

QString GameRoomProgramText(const QString& userRoomProgram)
{
  QString uses;
  std::array<QString, 9> bindings;
  for (const TGameUnit& unit : kUnits) {
    uses += QString::fromUtf16(unit.Unit) + u", "_s;
    if (unit.Binding)
      bindings[unit.BindingOrder - 1] =
          QString::fromUtf16(unit.Binding) + u" := @___"_s + QString::fromUtf16(unit.Routine) + u';' + kBreak;
  }
  QString text = userRoomProgram;
  FillRoomProgramMarker(text, u"$2", uses);
  QString lines;
  for (const QString& line : bindings)
    lines += line;
  FillRoomProgramMarker(text, u"$2", lines);
  return text;
}

bool GameRoomProgramUnit(const IRoomProgramTexts& texts,
                         const QString& scriptName,
                         const QString& unitName,
                         QString& text,
                         TGameRoomProgramFlags& flags)
{
  for (const TGameUnit& unit : kUnits) {
    if (isUnit(unitName, unit.Unit, scriptName)) {
      text = makeUnit(texts, unit, scriptName, flags);
      return true;
    }
  }
  return false;
}

QString GameRoomBotUnit(const QString& scriptName)
{
  return named(kBotUnit, scriptName);
}

// --- The game room screen ---

QString TGameRoomInterf::scriptProgram()
{
  return GameRoomProgramText(TChatRoomInterf::scriptProgram());
}

bool TGameRoomInterf::GetUnitSource(const QString& aUnitName, QString& aSource)
{
  const IRoomProgramTexts* texts = ProgramTexts();
  TGameRoomCtrl* control = GameCtrl();
  TGameRoomProgramFlags flags{fStatusStrExists,
                              fPlayerPrivateExists,
                              fPlayerPublicExists,
                              fStartExists,
                              fGiveUpExists,
                              fTurnExists,
                              control && control->BotsSupported()};
  if (!texts || !GameRoomProgramUnit(*texts, scriptName(), aUnitName, aSource, flags))
    return TChatRoomInterf::GetUnitSource(aUnitName, aSource);
  fStatusStrExists = flags.StatusStrExists;
  fPlayerPrivateExists = flags.PlayerPrivateExists;
  fPlayerPublicExists = flags.PlayerPublicExists;
  fStartExists = flags.StartExists;
  fGiveUpExists = flags.GiveUpExists;
  fTurnExists = flags.TurnExists;
  if (control && aUnitName == GameRoomBotUnit(scriptName())) {
    control->SetBotsSupported(flags.BotsSupported);
    // Kept as it was first written: every compilation of a program with a bot script puts the
    // control back to this mode, whatever a script chose since.
    if (flags.BotsSupported)
      control->SetbotWorkMode(TBotWorkMode::bwmWhenActivated);
  }
  return true;
}
