// TDiceExPanel: creation, the click and the focusability (DiceExPanel.h). The script
// registration is in DicePanelScripts.cpp.
#include "games/dice/DiceExPanel.h"

#include "appcore/CoreGlobals.h"
#include "config/ConfigManager.h"
#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "core/VariantConvert.h"
#include "games/GameRoomConfig.h"
#include "games/GameRoomInterf.h"
#include "games/Player.h"
#include "games/cards/CardsExPanelRules.h"
#include "games/dice/Dice.h"
#include "games/dice/DiceExDataItem.h"
#include "games/dice/DiceExItem.h"
#include "lang/CustomLang.h"
#include "screens/base/CustomInterf.h"

using namespace Qt::StringLiterals;

namespace {

// A Boolean of the general settings' section "games"; aDefault without the settings.
bool gamesSetting(QStringView aName, bool aDefault)
{
  const TConfigSection* games = Conf ? Conf->findSection(u"games") : nullptr;
  const TConfigParam* param = games ? games->find(aName) : nullptr;
  return param ? varToBoolean(param->GetValue()) : aDefault;
}

} // namespace

// 1. The game panel of aData, which shows it. 2. One control per die, linked to its die, with
// the die's colour and picture. 3. Native clicks; the panel's own click runs the row's onClick
// without a die. 4. Focusable. 5. The plural caption over more than one die.
TDiceExPanel::TDiceExPanel(TObject* aOwner, const QString& aName, TDiceExDataItem* aData)
    : TCustomExPanel(aOwner, aName, aData, true)
{
  // 2.
  const qint32 count = aData ? aData->DiceCount() : 0;
  for (qint32 i = 0; i < count; ++i) {
    TDice* die = aData->dieAt(i);
    if (!die)
      continue;
    auto control = std::make_unique<TDiceExItem>(this, die);
    die->setItem(control.get());
    if (die->backgroundColor() != TDice::kOwnerColor)
      control->SetbackgroundColor(TColor(die->backgroundColor()));
    AddControl(std::move(control));
    die->refreshImage(false);
  }
  // 3.
  if (TNativeControl* obj = Obj())
    obj->events().onClick = [this] { ObjClick(); };
  if (aData)
    onClick.Program = [this](TObject*) { panelClicked(); };
  // 4.
  SetFocusable(true);
  // 5.
  if (!aName.isEmpty() && count > 1) {
    const auto* screen = dynamic_cast<TCustomInterf*>(Interf());
    if (TCustomLang* lang = screen ? screen->Lang() : nullptr)
      SetCaption(lang->get(aName, kPluralGender, false));
  }
}

TDiceExPanel::~TDiceExPanel() = default;

TDiceExDataItem* TDiceExPanel::Row() const
{
  return dynamic_cast<TDiceExDataItem*>(Data());
}

void TDiceExPanel::itemClicked(TCustomExItem* aItem)
{
  fAnnounceChanges = false;
  TCustomExPanel::itemClicked(aItem);
}

void TDiceExPanel::panelClicked()
{
  if (TDiceExDataItem* row = Row(); row && row->onClick.Assigned())
    row->onClick(nullptr);
}

bool TDiceExPanel::GetFocusable() const
{
  TCardsExPanelRules::TFocusFacts facts;
  facts.Mode = fFocusableMode;
  facts.LimitFocusedAreas = gamesSetting(kLimitFocusSetting, true);
  if (facts.Mode == TFocusableMode::fmDisableForPlayer) {
    const auto* room = dynamic_cast<TGameRoomInterf*>(Interf());
    const TGameRoomConfig* config = room ? room->GameRoom() : nullptr;
    const TPlayer* me = config ? config->myPlayer() : nullptr;
    facts.GameStarted = config && config->isStart();
    facts.LocalPlays = me != nullptr;
    facts.Loser = me && me->isLoser();
  }
  return TCardsExPanelRules::Focusable(facts);
}
