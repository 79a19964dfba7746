// The card sounds (CardSounds.h).
#include "games/cards/CardSounds.h"

#include "appcore/OpenScreens.h"
#include "games/cards/CardsExData.h"
#include "media/AudioManager.h"
#include "media/Sound.h"
#include "screens/gui/GuiInterf.h"
#include "scripter/lib/ScriptRandom.h"

using namespace Qt::StringLiterals;

namespace {

// ORDER MATTERS: TCardSound.
constexpr QStringView kCardSoundFolders[] = {u"cards/pick/", u"cards/turn/", u"cards/threw/", u"cards/move/"};

} // namespace

// aKind indexes the folder table directly, and variants are numbered from 1, so Move with 2 gives
// "cards/move/2.ogg".
QString CardSoundName(TCardSound aKind, qint32 aNumber)
{
  return kCardSoundFolders[size_t(aKind)].toString() + QString::number(aNumber) + u".ogg"_s;
}

// Returns the name of the sound it started, or an empty string when a condition for playing fails.
// The card data's own screen decides whether sound is enabled, while the main screen's audio plays
// it.
QString PlayCardSound(const TCardsExData& aData, TCardSound aKind)
{
  auto* screen = dynamic_cast<TGuiInterf*>(aData.OwnerScreen());
  auto* main = dynamic_cast<TGuiInterf*>(findInterface(TCustomInterf::kMainScreenId.toString(), true));
  // A missing screen and one of another type both arrive here as nullptr from the casts.
  if (!screen || !screen->Audio().Enabled() || !aData.soundEffects || !main)
    return {};
  const qint32 variants = kCardSoundVariants[size_t(aKind)];
  // A kind with a single variant takes number 1 without drawing a random number.
  const QString name = CardSoundName(aKind, variants > 1 ? TScriptRandom::Next(variants) + 1 : 1);
  // Volume and pan outside their ranges and frequency 0 keep the sound's own.
  main->Audio().GetSounds(name)->Play(aKind != TCardSound::Move, -1, kUnsetPan, 0);
  return name;
}
