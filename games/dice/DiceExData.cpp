// TDiceExData: the list of dice, the rows' numbering and the dice sounds (DiceExData.h).
#include "games/dice/DiceExData.h"

#include "appcore/OpenScreens.h"
#include "core/ObjectValue.h"
#include "core/VariantConvert.h"
#include "games/dice/Dice.h"
#include "games/dice/DiceExDataItem.h"
#include "media/AudioManager.h"
#include "media/Sound.h"
#include "screens/gui/GuiInterf.h"
#include "scripter/ListError.h"
#include "scripter/ScriptFunc.h"
#include "scripter/ScriptParser.h"
#include "scripter/lib/ScriptRandom.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The roll sound moves across the listener: from this pan to its negation.
constexpr double kRollPanStart = -0.5;
// Play's volume and frequency that keep the sound's own.
constexpr double kOwnVolume = -1;
constexpr double kOwnFrequency = 0;

// The main screen among the open screens, whose sound store plays the dice sounds; nullptr when
// none.
TGuiInterf* mainScreen()
{
  return dynamic_cast<TGuiInterf*>(findInterface(TCustomInterf::kMainScreenId.toString(), true));
}

} // namespace

TDiceExData::TDiceExData(TCustomInterf* aOwner, const QString& aName) : TCustomExData(aOwner, aName)
{
  // A roll's event belongs to its step alone.
  SetStatusAutoReset(false);
}

TDiceExData::~TDiceExData()
{
  // The dice go before the rows (the framework's destructor frees those).
  clearDice();
}

// --- Dice ---

TDice* TDiceExData::pGetDice(qint32 aIndex) const
{
  if (aIndex < 0 || aIndex >= DiceCount())
    EListError::IndexError(aIndex);
  return fDice[size_t(aIndex)].get();
}

TObject* TDiceExData::objectAt(qint32 aIndex) const
{
  return aIndex >= 0 && aIndex < DiceCount() ? fDice[size_t(aIndex)].get() : nullptr;
}

TDice* TDiceExData::appendDice(TDiceExDataItem* aItem)
{
  fDice.push_back(std::make_unique<TDice>(this, aItem, DiceCount()));
  renumber();
  return fDice.back().get();
}

void TDiceExData::renumber()
{
  qint32 start = 0;
  for (const std::unique_ptr<TCustomExDataItem>& item : fItems)
    if (auto* row = dynamic_cast<TDiceExDataItem*>(item.get())) {
      row->SetOwnerStart(start);
      start += row->Count();
    }
}

void TDiceExData::clearDice()
{
  // Taken out of the list first, so that nothing a die's destruction runs finds it there.
  std::vector<std::unique_ptr<TDice>> dice = std::move(fDice);
  fDice.clear();
  dice.clear();
}

TDiceExDataItem* TDiceExData::DiceItem(qint32 aIndex) const
{
  return aIndex >= 0 && aIndex < Count() ? dynamic_cast<TDiceExDataItem*>(fItems[size_t(aIndex)].get()) : nullptr;
}

// --- Sounds ---

bool TDiceExData::soundsAudible() const
{
  const auto* screen = dynamic_cast<const TGuiInterf*>(OwnerScreen());
  return screen && screen->Audio().Enabled() && soundEffects && mainScreen();
}

quint32 TDiceExData::soundDiceRoll(quint32 aNum)
{
  // 1.
  const quint32 n = std::clamp(aNum, quint32(1), kRollFolders);
  // 2. The variant is drawn whether the sound plays or not, so that a seeded game replays.
  const qint32 k = 1 + TScriptRandom::Next(kRollVariants);
  TGuiInterf* main = mainScreen();
  if (!main)
    return 0;
  TSound* sound = main->Audio().GetSounds(u"dice/%1/%2.ogg"_s.arg(n).arg(k));
  const quint32 length = sound->GetLength();
  // 3.
  if (soundsAudible()) {
    sound->Play(true, kOwnVolume, kRollPanStart, kOwnFrequency);
    sound->SlidePan(-kRollPanStart, length);
  }
  return length;
}

void TDiceExData::soundDiceSelect(bool aAnySelected)
{
  TGuiInterf* main = mainScreen();
  if (!main || !soundsAudible())
    return;
  main->Audio()
      .GetSounds(aAnySelected ? u"dominoes/get.ogg"_s : u"dominoes/put.ogg"_s)
      ->Play(true, kOwnVolume, kUnsetPan, kOwnFrequency);
}

// --- TCustomExData ---

TCustomExDataItem* TDiceExData::Add(TConfigParam* aParam, bool aPrivateDataExists)
{
  fItems.push_back(std::make_unique<TDiceExDataItem>(this, aParam, aPrivateDataExists));
  return fItems.back().get();
}

void TDiceExData::Clear()
{
  if (!GetInitialized())
    return;
  clearDice();
  TCustomExData::Clear();
}

// --- Script texts of dice ---

bool TDiceCaptionEvent::Run(TDice* aDie, qint32 aGender, QString& aText) const
{
  TScriptFunc* func = runnable();
  if (!func)
    return false;
  aText = varToStr(func->Owner->RunFunction(func, {VarFromObject(aDie), TVariant(aGender)}));
  return true;
}
