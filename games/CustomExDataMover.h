// TCustomExDataMover, one element move of an incoming change, handed to the data's onMoveQuery
// as its sender: the script allows or refuses the move (Allow, Error). Derived movers (cards,
// board, dice) add the element and the kind of move.
//
// Main thread only.
#pragma once

#include "config/LiveRef.h"
#include "core/Object.h"

#include <QString>

class TCustomExDataItem;
class TCustomRoomChanger;
struct TClassInfo;

class TCustomExDataMover : public TObject {
public:
  // Refused, no message. aChanger: the change query's changer (none for a script's own mover).
  TCustomExDataMover(TCustomExDataItem* aOwner, TCustomRoomChanger* aChanger);
  // What a script's "Create(aOwner: TCustomExDataItem)" makes: no changer.
  explicit TCustomExDataMover(TCustomExDataItem* aOwner) : TCustomExDataMover(aOwner, nullptr) {}
  TCustomExDataMover(const TCustomExDataMover&) = delete;
  TCustomExDataMover& operator=(const TCustomExDataMover&) = delete;

  static const TClassInfo& ScriptClassInfo();

  bool Allow() const noexcept { return fAllow; }
  void SetAllow(bool aValue) noexcept { fAllow = aValue; }
  const QString& Error() const noexcept { return fError; }
  // A text that is not blank is kept and refuses the move; an empty or blank one clears the
  // message and allows it.
  void SetError(const QString& aValue);

  // The owner item and the changer while they live; nullptr otherwise.
  TCustomExDataItem* Owner() const;
  TCustomRoomChanger* Changer() const;
  bool ownerIs(const TCustomExDataItem* aItem) const;

private:
  TLiveRef<TObject> fOwner;
  TLiveRef<TObject> fChanger;
  bool fAllow = false;
  QString fError;
};
