// TGameRoomCtrl as scripts see it (the program variable control of a game): the bot work modes
// as constants, the by-name member "botworkmode", then the room control's members; its
// constructor, properties and events (the table at the end).
#include "appcore/ConfigScripts.h"
#include "appcore/MainThreadCall.h"
#include "core/Exception.h"
#include "core/ObjectValue.h"
#include "core/VariantConvert.h"
#include "games/GameRoomConfig.h"
#include "games/GameRoomCtrl.h"
#include "games/GameScriptsHelpers_p.h"
#include "games/Player.h"
#include "scripter/ClassBuilder.h"
#include "scripter/ScriptParser.h"

#include <array>

using namespace Qt::StringLiterals;

namespace {

using C = TGameRoomCtrl;

// The value names of TBotWorkMode, in its order. ORDER MATTERS: see TBotWorkMode.
constexpr std::array<const char16_t*, 5> kBotWorkModeNames{
    u"bwmNone",
    u"bwmPeriodicallyOne",
    u"bwmPeriodicallyRandom",
    u"bwmPeriodicallyAll",
    u"bwmWhenActivated",
};
static_assert(kBotWorkModeNames.size() == size_t(TBotWorkMode::bwmWhenActivated) + 1);

// A script's mode number: one of the modes, or the refusal the engine reports.
TBotWorkMode botWorkModeOf(const TVariant& value)
{
  const qint64 mode = varToInt64(value);
  if (mode < 0 || mode >= qint64(kBotWorkModeNames.size()))
    throw Exception(u"Invalid TBotWorkMode value %1"_s.arg(mode));
  return TBotWorkMode(mode);
}

// "botworkmode" read and written; every other name is the room control's.
bool answerControlMember(C& control, TMemberCall& call)
{
  if (call.Name.compare(u"botworkmode"_s, Qt::CaseInsensitive) == 0) {
    if (call.IsSetter)
      control.SetbotWorkMode(botWorkModeOf(call.Result));
    else
      call.Result = TVariant(qint32(control.botWorkMode()));
    return true;
  }
  return game_scripts::inheritedHandler(C::ScriptClassInfo(), call);
}

TObject* createControl()
{
  return TCustomRoomCtrl::CreateDetachedWith(
      [](IRoomHost* aHost) { return new C(aHost, TControlRequestMode::crmInternet, QString(), 0, nullptr); });
}

C* asControl(TObject* self)
{
  return static_cast<C*>(self);
}

TVariant readBotWorkMode(TObject* self)
{
  TVariant result;
  callOnMainThread(runningEngine(), [&] { result = TVariant(qint32(asControl(self)->botWorkMode())); });
  return result;
}
void writeBotWorkMode(TObject* self, const TVariant& value)
{
  const TBotWorkMode mode = botWorkModeOf(value);
  callOnMainThread(runningEngine(), [&] { asControl(self)->SetbotWorkMode(mode); });
}

// The result lists (TGameRoomCtrl::writeResults), written on the main thread.
template <C::TResultList List> void writeResultList(TObject* self, const TVariant& value)
{
  callOnMainThread(runningEngine(), [&] { asControl(self)->writeResults(List, value); });
}

} // namespace

const TClassInfo& TGameRoomCtrl::ScriptClassInfo()
{
  static const TFiledClass filed(
      TClassBuilder<C>(u"TGameRoomCtrl"_s, u"games"_s, &TChatRoomCtrl::ScriptClassInfo())
          .Factory<onMainThread<&createControl>>(u"Create()"_s)
          .Handler(&mainThreadHandler<C, &answerControlMember>)
          .Property(u"botWorkMode"_s, u"integer"_s, &readBotWorkMode, &writeBotWorkMode)
          // The published properties.
          .Property(u"winningPlayers"_s, u"Variant"_s, nullptr, &writeResultList<C::TResultList::Winning>)
          .Property(u"losingPlayers"_s, u"Variant"_s, nullptr, &writeResultList<C::TResultList::Losing>)
          .Property(u"eliminatedPlayers"_s, u"Variant"_s, nullptr, &writeResultList<C::TResultList::Eliminated>)
          .Event<&C::OnStartQuery>(u"OnStartQuery"_s, u"TNotifyEvent"_s)
          .Event<&C::onStart>(u"onStart"_s, u"TNotifyEvent"_s)
          .Event<&C::onOver>(u"onOver"_s, u"TNotifyEvent"_s)
          .Property(u"onBot"_s,
                    u"Variant"_s,
                    &game_scripts::readRoutine<C, &C::onBot>,
                    &game_scripts::writeRoutine<C, &C::onBot>)
          .Build());
  return filed.Info;
}

void RegisterGameRoomCtrlScripts(THtScriptParser* global)
{
  QStringList modes;
  for (const char16_t* name : kBotWorkModeNames)
    modes << QString::fromUtf16(name);
  global->RegisterEnum({u"TBotWorkMode"_s, modes});
  global->RegisterClass(TGameRoomCtrl::ScriptClassInfo());
}
