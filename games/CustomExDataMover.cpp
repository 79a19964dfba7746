// TCustomExDataMover: see CustomExDataMover.h.
#include "games/CustomExDataMover.h"

#include "games/CustomExDataItem.h"
#include "rooms/RoomChanger.h"

TCustomExDataMover::TCustomExDataMover(TCustomExDataItem* aOwner, TCustomRoomChanger* aChanger)
    : fOwner(aOwner), fChanger(aChanger)
{}

void TCustomExDataMover::SetError(const QString& aValue)
{
  // Trimming serves only this test: "  " clears the message, while " no " is stored with its
  // spaces.
  if (aValue.trimmed().isEmpty()) {
    fError.clear();
    fAllow = true;
    return;
  }
  fError = aValue;
  fAllow = false;
}

TCustomExDataItem* TCustomExDataMover::Owner() const
{
  // The cast turns an object of another type into nullptr too.
  return dynamic_cast<TCustomExDataItem*>(fOwner.object());
}

TCustomRoomChanger* TCustomExDataMover::Changer() const
{
  return dynamic_cast<TCustomRoomChanger*>(fChanger.object());
}

bool TCustomExDataMover::ownerIs(const TCustomExDataItem* aItem) const
{
  // Without the null test, a null aItem would match the nullptr of a vanished owner.
  return aItem && Owner() == aItem;
}
