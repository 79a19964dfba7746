// TDice: place, the die word read and written wherever it lives, face, selection, the game
// script's number, control and colour (Dice.h).
#include "games/dice/Dice.h"

#include "core/Exception.h"
#include "cross_controls/base/ControlScreen.h"
#include "cross_controls/base/CustomControl.h"
#include "cross_controls/forms/ControlTimer.h"
#include "games/CustomExItem.h"
#include "games/CustomExPanel.h"
#include "games/ExDataWords.h"
#include "games/dice/DiceExData.h"
#include "games/dice/DiceExDataItem.h"
#include "games/dice/DiceFaces.h"
#include "games/dice/DiceLinks.h"
#include "games/dice/DiceWord.h"

using namespace Qt::StringLiterals;

namespace {

// Stores aWord at aPosition of aParam's array (when the position lies inside it) and writes the
// array back whole.
void writeAt(TConfigParam& aParam, qint32 aPosition, qint64 aWord, bool aStep)
{
  QList<qint64> words = ExDataWords::Read(&aParam);
  if (aPosition < 0 || aPosition >= words.size())
    return;
  words[aPosition] = aWord;
  ExDataWords::Write(aParam, words, aStep);
}

} // namespace

TDice::TDice(TDiceExData* aOwner, TDiceExDataItem* aItem, qint32 aGlobalIndex)
    : fOwner(aOwner), fItem(aItem), fGlobalIndex(aGlobalIndex)
{}

// --- Place ---

TDiceExData* TDice::Owner() const
{
  return fOwner.as<TDiceExData>();
}

TDiceExDataItem* TDice::Item() const
{
  return fItem.as<TDiceExDataItem>();
}

qint32 TDice::Index() const
{
  const TDiceExDataItem* item = Item();
  return item ? fGlobalIndex - item->OwnerStart() : 0;
}

void TDice::Setup(TDiceVariety aVariety, quint8 aNumFaces)
{
  fVariety = aVariety;
  fNumFaces = aNumFaces;
}

// --- The word ---

qint64 TDice::word() const
{
  const TDiceExDataItem* item = Item();
  if (!item)
    return 0;
  // 1. The serving instance's data-wide array; 2. the row's private array; 3. the public one.
  if (const TDiceExData* data = Owner(); data && data->PrivateParam())
    return ExDataWords::At(data->PrivateParam(), fGlobalIndex);
  if (item->holdsPrivate())
    return ExDataWords::At(item->PrivateParam(), Index());
  return ExDataWords::At(item->Param(), Index());
}

void TDice::writeWord(qint64 aWord)
{
  TDiceExDataItem* item = Item();
  if (!item)
    return;
  if (TDiceExData* data = Owner(); data && data->PrivateParam())
    writeAt(*data->PrivateParam(), fGlobalIndex, aWord, false);
  if (TConfigParam* priv = item->PrivateParam(); priv && item->holdsPrivate())
    writeAt(*priv, Index(), aWord, true);
  if (TConfigParam* param = item->Param())
    writeAt(*param, Index(), aWord, true);
}

// --- Face ---

quint8 TDice::face() const
{
  return DiceWord::face(word());
}

quint8 TDice::value() const
{
  const quint8 shown = face();
  if (!DiceWord::isRealFace(shown))
    throw Exception(u"TDice: Value indefinitely (%1)"_s.arg(shown));
  return shown;
}

void TDice::setFace(qint32 aValue)
{
  if (aValue < 0 || aValue > DiceWord::kRolling)
    throw Exception(u"TDice: Value out of bounds (%1)"_s.arg(aValue));
  if (!Item())
    return;
  writeWord(DiceWord::withFace(word(), quint8(aValue)));
}

bool TDice::rolled() const
{
  return DiceWord::isRealFace(face());
}

// --- Selection ---

bool TDice::selected() const
{
  return DiceWord::selected(word());
}

void TDice::setSelected(bool aValue)
{
  TDiceExDataItem* row = Item();
  if (!row)
    return;
  const TLiveRef<TObject> self(this);
  row->inSelfSynch(false, [this, aValue] { writeWord(DiceWord::withSelected(word(), aValue)); });
  // A panel silenced by a click speaks again when the selection of its focused die changes.
  if (!self.object())
    return;
  const TObject* control = item();
  if (auto* panel = dynamic_cast<TCustomExPanel*>(row->Panel());
      panel && control && dynamic_cast<const TObject*>(panel->focusedItem()) == control)
    panel->SetAnnounceChanges(true);
}

// --- The game script's number ---

quint64 TDice::data() const
{
  return DiceWord::data(word());
}

void TDice::setData(quint64 aValue)
{
  if (Item())
    writeWord(DiceWord::withData(word(), aValue));
}

// --- Caption ---

QString TDice::caption(qint32 aGender) const
{
  const TDiceExData* data = Owner();
  if (!data)
    return QString();
  // 1.
  QString text;
  if (data->OnGetDiceCaption.Run(const_cast<TDice*>(this), aGender, text))
    return text;
  // 2. The text of the face's key on the control's screen (gender 0: aGender is not passed on).
  const auto* control = fControl.as<TCustomControl>();
  const IControlScreen* screen = control ? control->Interf() : nullptr;
  if (!screen)
    return QString();
  return screen->LangGet(DiceFaces::captionKey(fVariety, face()));
}

// --- Control and colour ---

TObject* TDice::item() const
{
  return fControl.object();
}

void TDice::setItem(TObject* aItem)
{
  fControl.reset(aItem);
}

IDiceControl* TDice::control() const
{
  return fControl.as<IDiceControl>();
}

void TDice::setFocus()
{
  if (IDiceControl* control = this->control())
    control->setFocus();
}

bool TDice::focused() const
{
  const IDiceControl* control = this->control();
  return control && control->Focused();
}

void TDice::update()
{
  refreshImage(false);
  if (IDiceControl* control = this->control())
    control->Update();
}

void TDice::SetbackgroundColor(qint32 aValue)
{
  if (aValue == fBackgroundColor || !Item())
    return;
  fBackgroundColor = aValue;
  if (IDiceControl* control = this->control())
    control->SetBackgroundColor(aValue);
}
