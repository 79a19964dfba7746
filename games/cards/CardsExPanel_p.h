// What the card panel and its card controls share: the screen they are on seen as a game room,
// the language texts of that screen, the general settings of the section "games", and the
// screen's animation manager when the card data animates.
//
// Main thread only.
#pragma once

#include "appcore/CoreGlobals.h"
#include "config/ConfigManager.h"
#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "core/VariantConvert.h"
#include "cross_controls/base/CustomControl.h"
#include "games/GameRoomInterf.h"
#include "games/cards/CardAnimations_p.h"
#include "games/cards/CardsExData.h"
#include "games/cards/CardsExDataItem.h"
#include "lang/CustomLang.h"

namespace card_panels {

inline TCustomInterf* screenOf(const TCustomControl& aControl)
{
  return dynamic_cast<TCustomInterf*>(aControl.Interf());
}

inline TGameRoomInterf* gameRoomOf(const TCustomControl& aControl)
{
  return dynamic_cast<TGameRoomInterf*>(aControl.Interf());
}

// The text of aKey in the screen's language; the key itself without a language.
inline QString langText(const TCustomControl& aControl, const QString& aKey, qint8 aGender)
{
  TCustomInterf* screen = screenOf(aControl);
  TCustomLang* lang = screen ? screen->Lang() : nullptr;
  return lang ? lang->get(aKey, aGender, false) : aKey;
}

// The number form of aKey for aNumber.
inline QString langNum(const TCustomControl& aControl, const QString& aKey, qint8 aGender, qint32 aNumber)
{
  TCustomInterf* screen = screenOf(aControl);
  TCustomLang* lang = screen ? screen->Lang() : nullptr;
  return lang ? lang->getNum(aKey, aGender, aNumber) : aKey;
}

// A Boolean of the general settings' section "games"; aDefault without the settings.
inline bool gamesSetting(QStringView aName, bool aDefault)
{
  const TConfigSection* games = Conf ? Conf->findSection(u"games") : nullptr;
  const TConfigParam* param = games ? games->find(aName) : nullptr;
  return param ? varToBoolean(param->GetValue()) : aDefault;
}

// The screen's manager when the card data animates (aMake: made when absent); nullptr otherwise.
inline TAnimationManager* animationOf(const TCardsExData* aData, bool aMake)
{
  return aData && aData->animationEnabled() ? card_animations::screenManager(*aData, aMake) : nullptr;
}

} // namespace card_panels
