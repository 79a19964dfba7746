// TChatRoomCtrl: construction, the related rooms, the chat panel's join and leave entries. See ChatRoomControl.h.
#include "rooms/ChatRoomControl.h"

#include "net/User.h"
#include "rooms/ChatPanelLink.h"
#include "rooms/RoomHost.h"

using namespace Qt::StringLiterals;

// Keeps a chat room's panel in step with its members. A join reaches the panel through userDone,
// which initUserParams also calls for a member already done; a leave goes out from
// deinitUserParams. The panel is looked up on the host's screen each time, and without one the
// entry is skipped. Both constructors and init set the related rooms after the base's part.
TChatRoomCtrl::TChatRoomCtrl(
    IRoomHost* aOwner, TControlRequestMode aCRM, const QString& aName, quint32 aServerID, TCustomRoomConfig* aRoom)
    : TUserRoomCtrl(aOwner, aCRM, aName, aServerID, aRoom)
{
  // The base constructor's init is its own: the chat room's part of it runs here.
  SetrelatedRooms(TVariant(qint32(kRelatedRooms)));
}

TChatRoomCtrl::TChatRoomCtrl(IRoomHost* aOwner,
                             TControlRequestMode aCRM,
                             const QString& aName,
                             quint32 aServerID,
                             TCustomRoomConfig* aRoom,
                             const TRoomConfigMaker& aMakeRoom)
    : TUserRoomCtrl(aOwner, aCRM, aName, aServerID, aRoom, aMakeRoom)
{
  SetrelatedRooms(TVariant(qint32(kRelatedRooms)));
}

void TChatRoomCtrl::init(const QString& aName, quint32 aServerID, TCustomRoomConfig* aRoom)
{
  TUserRoomCtrl::init(aName, aServerID, aRoom);
  SetrelatedRooms(TVariant(qint32(kRelatedRooms)));
}

IChatPanel* TChatRoomCtrl::ChatPanel() const
{
  // A missing host gives a null object, and dynamic_cast turns that, like a screen that cannot
  // hold a panel, into nullptr.
  const auto* screen = dynamic_cast<IChatPanelHost*>(Host() ? Host()->HostObject() : nullptr);
  return screen ? screen->ChatPanel() : nullptr;
}

void TChatRoomCtrl::initUserParams(TUser* u, const QString& aPrivate, const QString& aPublic)
{
  TUserRoomCtrl::initUserParams(u, aPrivate, aPublic);
  if (u && u->isDone())
    userDone(u);
}

void TChatRoomCtrl::userDone(TUser* u)
{
  TUserRoomCtrl::userDone(u);
  if (IChatPanel* panel = ChatPanel())
    panel->addUserConnected(u, true);
}

bool TChatRoomCtrl::deinitUserParams(TUser* u)
{
  // The entry comes before the inherited call because addUserDisconnected adds nothing once the
  // entry's user can no longer be found.
  if (interfInitialized() && u && u->isDone())
    if (IChatPanel* panel = ChatPanel())
      panel->addUserDisconnected(u, true);
  return TUserRoomCtrl::deinitUserParams(u);
}
