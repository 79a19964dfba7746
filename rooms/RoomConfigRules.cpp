// TCustomRoomConfig's change query and the change rules it installs: who may change which
// parameter of the room, and how a refusal reaches the batch.
#include "config/ConfigError.h"
#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "core/VariantConvert.h"
#include "rooms/RoomChanger.h"
#include "rooms/RoomConfig.h"

#include <memory>

using namespace Qt::StringLiterals;

void TCustomRoomConfig::changeQuery(TConfigParam* aParam, bool& aAllow)
{
  const auto changer = std::make_unique<TCustomRoomChanger>(this, aParam);
  runChangeQuery(aParam, aAllow, *changer);
}

void TCustomRoomConfig::runChangeQuery(TConfigParam* aParam, bool& aAllow, TCustomRoomChanger& aChanger)
{
  // 1. Trusted data passes.
  if (fApplyMode == 2) {
    aAllow = true;
    return;
  }
  // 2. Without a handler the change is refused silently; the batch result stays.
  const TConfigNotifyEvent handler = aParam->OnChangeQuery();
  if (!handler)
    return;
  // 3.
  const QString address = (aParam->Owner() ? aParam->Owner()->Name() : QString()) + u'.' + aParam->Name();
  TCustomRoomChanger* changer = &aChanger;
  changer->SetUser(Sender());
  handler(changer);
  const bool allow = changer->Allow();
  // 7 (for step 4 too). The changer goes with the caller's scope.
  aAllow = allow;
  if (!allow) {
    // 4. A refusal with a message raises it; the change is not made.
    if (!changer->Error().isEmpty()) {
      fSynchError = changer->Error();
      throw EConfigError(fSynchError);
    }
    // 5. The part after "#" is the language lookup's argument.
    fSynchError = u"error_synchronize_data#"_s + address;
  }
  // 6.
  fSynchResult = fSynchResult && allow;
}

void TCustomRoomConfig::queryChanger(TCustomRoomChanger& aChanger)
{
  aChanger.SetAllow(aChanger.isUserParam());
}

void TCustomRoomConfig::managerChangeQuery(TCustomRoomChanger& aChanger)
{
  aChanger.SetAllow(varToUInt64(aChanger.GetoldVal()) == 0 || aChanger.isManager());
}

void TCustomRoomConfig::applyRule(TRoomRule aRule, TCustomRoomChanger& aChanger)
{
  TCustomRoomConfig* config = aChanger.Config();
  const auto done = [config] { return config && config->isDone(); };
  switch (aRule) {
  case TRoomRule::SetOnce: aChanger.SetAllow(varToUInt64(aChanger.GetoldVal()) == 0); return;
  case TRoomRule::Base: aChanger.SetAllow(aChanger.isManager() && !done()); return;
  case TRoomRule::Manager: aChanger.SetAllow(aChanger.isManager()); return;
  case TRoomRule::ManagerChange:
    if (config)
      config->managerChangeQuery(aChanger);
    return;
  case TRoomRule::Always: aChanger.SetAllow(true); return;
  case TRoomRule::User:
    if (config)
      config->queryChanger(aChanger);
    if (done())
      aChanger.SetAllow(false);
    return;
  case TRoomRule::Never: aChanger.SetAllow(false); return;
  }
}

TConfigNotifyEvent TCustomRoomConfig::RuleHandler(TRoomRule aRule)
{
  // One key per rule, so that setting a rule again is seen as the same handler.
  static const char keys[std::size_t(TRoomRule::Never) + 1] = {};
  return TConfigNotifyEvent(
      [aRule](TObject* aSender) {
        if (auto* changer = dynamic_cast<TCustomRoomChanger*>(aSender))
          applyRule(aRule, *changer);
      },
      &keys[std::size_t(aRule)]);
}
