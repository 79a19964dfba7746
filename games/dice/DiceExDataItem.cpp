// TDiceExDataItem: adding dice, the self-synchronised change, rolling, selecting, the row's
// lookups and its walk (DiceExDataItem.h). The row's update and move query are in
// DiceExDataItemUpdate.cpp.
#include "games/dice/DiceExDataItem.h"

#include "config/ConfigParam.h"
#include "core/Exception.h"
#include "core/ObjectValue.h"
#include "core/ScriptException.h"
#include "games/CustomExItem.h"
#include "games/CustomExPanel.h"
#include "games/ExDataWords.h"
#include "games/GameRoomConfig.h"
#include "games/dice/DiceExData.h"
#include "games/dice/DiceWord.h"
#include "rooms/RoomConfig.h"
#include "rooms/RoomInterf.h"
#include "scripter/lib/ScriptRandom.h"

#include <exception>

using namespace Qt::StringLiterals;

namespace {

// The apply mode of a serving instance running one of its control's own steps.
constexpr quint8 kServingApplyMode = 2;

// The room screen a self-synchronised change opens on: the row armed, the data on a room screen
// whose configuration is not locked (no change open), and, in a game room, the local player may
// act now. nullptr when the dice are written without a change of their own.
TCustomRoomInterf* synchScreen(const TDiceExDataItem& aItem)
{
  const TDiceExData* data = aItem.DiceOwner();
  if (!aItem.isDone() || !data)
    return nullptr;
  TCustomRoomInterf* room = data->RoomScreen();
  if (!room || !room->Room() || room->Room()->Locked())
    return nullptr;
  if (const auto* game = dynamic_cast<const TGameRoomConfig*>(room->Room()); game && !game->canTurn())
    return nullptr;
  return room;
}

// This instance serves the room and runs one of its control's steps: a roll draws the faces.
bool drawsFaces(const TDiceExData& aData)
{
  const TCustomRoomInterf* room = aData.RoomScreen();
  return room && room->Room() && room->Room()->isServer() && room->Room()->ApplyMode() == kServingApplyMode;
}

} // namespace

TDiceExDataItem::TDiceExDataItem(TDiceExData* aOwner, TConfigParam* aParam, bool aPrivateExists)
    : TCustomExDataItem(aOwner, aParam, aPrivateExists)
{}

TDiceExDataItem::~TDiceExDataItem()
{
  onChanged.Clear();
  onSelect.Clear();
}

TDiceExData* TDiceExDataItem::DiceOwner() const
{
  return dynamic_cast<TDiceExData*>(Owner());
}

// --- Dice ---

qint32 TDiceExDataItem::Count() const
{
  const TConfigParam* param = Param();
  return param && param->GetValue().isArray() ? qint32(param->GetValue().items().size()) : 0;
}

qint32 TDiceExDataItem::DiceCount() const
{
  const TDiceExData* data = DiceOwner();
  if (!data)
    return 0;
  qint32 count = 0;
  for (qint32 g = 0; g < data->DiceCount(); ++g)
    if (static_cast<const TDice*>(data->objectAt(g))->Item() == this)
      ++count;
  return count;
}

TDice* TDiceExDataItem::add(quint8 aDefaultValue, TDiceVariety aVariety, quint8 aNumFaces)
{
  TDiceExData* data = DiceOwner();
  if (!data)
    return nullptr;
  data->renumber();
  // 1. The row's words against the row's own dice.
  const qint32 n = Count();
  const qint32 m = DiceCount();
  // 2.
  if (n == m && data->GetInitialized())
    return nullptr;
  // A later row holding dice already would leave this row's new die at another row's global
  // index.
  if (data->DiceCount() != fOwnerStart + m)
    throw Exception(u"TDiceExDataItem.add: Rows add their dice in order"_s);
  // 3. Only the instance that creates the dice writes their words.
  const bool writes = n == m;
  const qint64 word = aDefaultValue == 0 ? qint64(DiceWord::kFirstFace) : qint64(aDefaultValue);
  if (writes) {
    if (TConfigParam* param = Param()) {
      QList<qint64> words = ExDataWords::Read(param);
      words.append(word);
      ExDataWords::Write(*param, words, false);
    }
    if (TConfigParam* priv = PrivateParam(); priv && holdsPrivate()) {
      QList<qint64> words = ExDataWords::Read(priv);
      words.append(word);
      ExDataWords::Write(*priv, words, false);
    }
    // The data-wide array gets the same word, so that the serving instance reads the die as
    // every member does.
    if (TConfigParam* shared = data->PrivateParam()) {
      QList<qint64> words = ExDataWords::Read(shared);
      words.append(word);
      ExDataWords::Write(*shared, words, false);
    }
  }
  // 4.
  TDice* die = data->appendDice(this);
  die->Setup(aVariety, aNumFaces);
  return die;
}

TDice* TDiceExDataItem::get(qint32 aIndex) const
{
  const TDiceExData* data = DiceOwner();
  return data ? data->pGetDice(aIndex + fOwnerStart) : nullptr;
}

TDice* TDiceExDataItem::dieAt(qint32 aPosition) const
{
  const TDiceExData* data = DiceOwner();
  if (!data || aPosition < 0 || aPosition >= Count())
    return nullptr;
  auto* die = static_cast<TDice*>(data->objectAt(fOwnerStart + aPosition));
  return die && die->Item() == this ? die : nullptr;
}

// --- The self-synchronised change ---

bool TDiceExDataItem::inSelfSynch(bool aSynchd, const std::function<void()>& aWrite)
{
  // 1.-2. Without a change (or when the screen cannot open one) an error passes on.
  TCustomRoomInterf* room = synchScreen(*this);
  if (!room || !room->synchPrepare(true)) {
    aWrite();
    return true;
  }
  const TLiveRef<TCustomRoomInterf> alive(room);
  try {
    // 3.-4. Nested writes see the lock and join this change.
    room->Room()->SetLocked(true);
    aWrite();
    room->Room()->SetLocked(false);
    room->synchDone(aSynchd);
    return true;
  } catch (const std::exception&) {
    // 5. The room comes back to its snapshot, the player hears the error, and it ends here.
    if (TCustomRoomInterf* still = alive.get())
      still->synchCancel(true);
    return false;
  }
}

// --- Roll and selection ---

bool TDiceExDataItem::Roll(bool aSelectOnly)
{
  TDiceExData* data = DiceOwner();
  if (!data)
    return false;
  // 1.-2. The serving instance draws once a step.
  const bool drawing = drawsFaces(*data);
  if (drawing && !requested() && Param() && Param()->Changed())
    return false;
  // 3.
  if (aSelectOnly && !firstSelected())
    throw Exception(u"nothing_is_selected"_s);
  // 4.
  const bool done = inSelfSynch(true, [&] {
    const qint32 count = Count();
    for (qint32 p = 0; p < count; ++p)
      if (TDice* die = dieAt(p); die && (!aSelectOnly || die->selected()))
        die->setFace(drawing ? DiceWord::kFirstFace + TScriptRandom::Next(DiceWord::kLastFace) : DiceWord::kRolling);
    if (drawing)
      for (qint32 p = 0; p < count; ++p)
        if (TDice* die = dieAt(p); die && die->selected())
          die->writeWord(DiceWord::withSelected(die->word(), false));
  });
  if (!done)
    return false;
  // 5.
  if (drawing)
    if (TConfigParam* param = Param())
      param->setChanged(true);
  return true;
}

void TDiceExDataItem::selectAll()
{
  inSelfSynch(false, [this] {
    for (qint32 p = 0; p < Count(); ++p)
      if (TDice* die = dieAt(p); die && !die->selected())
        die->setSelected(true);
  });
}

void TDiceExDataItem::unselectAll()
{
  inSelfSynch(false, [this] {
    TCustomExDataItem::unselectAll();
    for (qint32 p = 0; p < Count(); ++p)
      if (TDice* die = dieAt(p); die && die->selected())
        die->setSelected(false);
  });
}

bool TDiceExDataItem::requested() const
{
  for (qint32 p = 0; p < Count(); ++p)
    if (const TDice* die = dieAt(p); die && die->face() == DiceWord::kRolling)
      return true;
  return false;
}

bool TDiceExDataItem::rolled() const
{
  const TConfigParam* param = Param();
  return requested() || (param && param->Changed());
}

// --- The arrays ---

QList<qint64> TDiceExDataItem::PublicWords() const
{
  return ExDataWords::Read(Param());
}

// --- TCustomExDataItem ---

TObject* TDiceExDataItem::firstSelected()
{
  for (qint32 p = 0; p < Count(); ++p)
    if (TDice* die = dieAt(p); die && die->selected())
      return die;
  return nullptr;
}

TObject* TDiceExDataItem::Focused()
{
  const auto* panel = dynamic_cast<const TCustomExPanel*>(Panel());
  const auto* focused = panel ? dynamic_cast<const TObject*>(panel->focusedItem()) : nullptr;
  if (!focused)
    return TCustomExDataItem::Focused();
  for (qint32 p = 0; p < Count(); ++p)
    if (TDice* die = dieAt(p); die && die->item() == focused)
      return die;
  return nullptr;
}

void TDiceExDataItem::SetbackgroundColor(qint32 aValue)
{
  for (qint32 p = 0; p < Count(); ++p)
    if (TDice* die = dieAt(p))
      die->SetbackgroundColor(aValue);
  TCustomExDataItem::SetbackgroundColor(aValue);
}

// --- The walk ---

TDiceExDataItemEnumerator::TDiceExDataItemEnumerator(TObject* aItem) : fItem(aItem)
{
  const auto* row = dynamic_cast<TDiceExDataItem*>(aItem);
  if (!row)
    throw EHtScriptException(u"Invalid class typecast"_s);
  fCount = row->Count();
}

bool TDiceExDataItemEnumerator::Next()
{
  if (!fItem.as<TDiceExDataItem>())
    throw EHtScriptException(u"Object instance expected"_s);
  ++fIndex;
  return fIndex < fCount;
}

void TDiceExDataItemEnumerator::GetCurrent(TVariant& aValue)
{
  const auto* row = fItem.as<TDiceExDataItem>();
  if (!row)
    throw EHtScriptException(u"Object instance expected"_s);
  const TDiceExData* data = row->DiceOwner();
  aValue = VarFromObject(data ? data->pGetDice(row->OwnerStart() + fIndex) : nullptr);
}
