// A row of dice's move query (TDiceExDataItem::changeQuery) and update
// (TDiceExDataItem::UpdateData), with the row's events posted to the main thread's queue.
//
// Mended here: the data updates all its rows when any of its parameters changed, and a
// parameter keeps its old value until its next change, so an update for another row's change
// would run this row's last events and sounds again; a row plays a change only when its words
// differ from those it played last.
//
// Decided here: each question a die's mover is asked (roll, change, selection) starts refused
// with no message, so that the query handler allows each one itself, as every mover of the game
// data does.
//
// Each changed die refreshes its picture (a new copy only when its sheet cell changed).
#include "config/ConfigParam.h"
#include "core/MainLoop.h"
#include "games/ExDataWords.h"
#include "games/dice/DiceEvents_p.h"
#include "games/dice/DiceExData.h"
#include "games/dice/DiceExDataItem.h"
#include "games/dice/DiceExDataMover.h"
#include "games/dice/DiceWord.h"
#include "platform/GuiPlatform.h"
#include "rooms/RoomChanger.h"
#include "screens/base/CustomInterf.h"

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The refusal of a change of a row's number of dice.
constexpr QStringView kInvalidSizeChange = u"invalid_board_size_change";

} // namespace

// Posts the row's event aSlot for aDie: it runs after the code that caused it, with the die's
// row at that moment, and does nothing when the die, its row or the event is gone by then. The
// screen's work is dropped with it; data without a screen own their events themselves.
void postDiceEvent(TDice& aDie, TNotifyEvent TDiceExDataItem::*aSlot)
{
  TGuiPlatform* platform = TGuiPlatform::installed();
  if (!platform)
    return;
  const TDiceExData* data = aDie.Owner();
  const TCustomInterf* screen = data ? data->OwnerScreen() : nullptr;
  const MainLoop::Owner owner = screen ? static_cast<MainLoop::Owner>(screen) : static_cast<MainLoop::Owner>(data);
  platform->mainLoop().post(owner, [die = TLiveRef<TDice>(&aDie), aSlot] {
    TDice* sender = die.get();
    TDiceExDataItem* row = sender ? sender->Item() : nullptr;
    if (!row)
      return;
    const TNotifyEvent& event = row->*aSlot;
    if (event.Assigned())
      event(sender);
  });
}

void TDiceExDataItem::changeQuery(TCustomRoomChanger* aChanger)
{
  if (!aChanger)
    return;
  // 1. and 3.
  aChanger->SetAllow(true);
  TDiceExData* data = DiceOwner();
  if (isExternalChange(aChanger) || !data || !data->GetInitialized() || !data->onMoveQuery.Func())
    return;
  // 2. A row's number of dice is fixed once it has dice.
  const QList<qint64> before = ExDataWords::Of(aChanger->GetoldVal());
  const QList<qint64> after = ExDataWords::Of(aChanger->GetnewVal());
  if (before.size() != after.size()) {
    if (before.isEmpty())
      return;
    aChanger->SetError(kInvalidSizeChange.toString());
    aChanger->SetAllow(false);
    return;
  }
  for (qint32 p = 0; p < after.size(); ++p) {
    if (before[p] == after[p])
      continue;
    auto mover = std::make_unique<TDiceExDataMover>(this, aChanger);
    mover->SetDice(dieAt(p));
    const auto allows = [&](TDiceExDataMoverMode aMode) {
      mover->Ask(aMode);
      data->onMoveQuery(mover.get());
      return mover->Allow();
    };
    bool allowed = true;
    // a.-b.
    if (DiceWord::faceDiffers(before[p], after[p]))
      allowed = allows(DiceWord::face(after[p]) == DiceWord::kRolling ? TDiceExDataMoverMode::dmRoll
                                                                      : TDiceExDataMoverMode::dmChange);
    // c.
    if (allowed && DiceWord::selectionDiffers(before[p], after[p]))
      allowed = allows(TDiceExDataMoverMode::dmSelect);
    if (!allowed) {
      if (!mover->Error().isEmpty())
        aChanger->SetError(mover->Error());
      aChanger->SetAllow(false);
      return;
    }
  }
}

void TDiceExDataItem::UpdateData()
{
  TDiceExData* data = DiceOwner();
  const TConfigParam* param = Param();
  if (data && param && data->GetInitialized() && isDone()) {
    const QList<qint64> now = ExDataWords::Of(param->GetValue());
    const QList<qint64> before = ExDataWords::Of(param->oldValue());
    const bool fresh = now != fPlayed;
    fPlayed = now;
    // Only arrays of the same length are compared.
    if (fresh && before.size() == now.size()) {
      const bool animated = data->animationEnabled();
      qint32 rolling = 0;
      qint32 selections = 0;
      qint32 deselections = 0;
      for (qint32 p = 0; p < now.size(); ++p) {
        TDice* die = dieAt(p);
        if (!die || before[p] == now[p])
          continue;
        const bool faceChanged = DiceWord::faceDiffers(before[p], now[p]);
        const bool selectionChanged = DiceWord::selectionDiffers(before[p], now[p]);
        // 1.-2.
        if (faceChanged && DiceWord::face(now[p]) != DiceWord::kRolling)
          postDiceEvent(*die, &TDiceExDataItem::onChanged);
        if (selectionChanged)
          postDiceEvent(*die, &TDiceExDataItem::onSelect);
        // 3. With animation a rolling die counts when its animation starts: a request starts
        //    one without end, the face cuts a running one down to the data's duration.
        if (faceChanged && animated) {
          const bool request = DiceWord::face(now[p]) == DiceWord::kRolling;
          if (die->startAnimation(request ? 0 : data->AnimationDuration))
            ++rolling;
        } else if (faceChanged)
          ++rolling;
        else if (selectionChanged && DiceWord::selected(now[p]))
          ++selections;
        else if (selectionChanged)
          ++deselections;
        die->refreshImage(false);
      }
      // After the walk: the roll sound, else the selection sound.
      if (rolling > 0)
        data->soundDiceRoll(quint32(rolling));
      else if (selections + deselections > 0 && selectMode)
        data->soundDiceSelect(selections > 0);
    }
  }
  TCustomExDataItem::UpdateData();
}
