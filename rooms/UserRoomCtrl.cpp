// TUserRoomCtrl: the members' public sections. See UserRoomCtrl.h.
#include "rooms/UserRoomCtrl.h"

#include "config/ConfigSection.h"
#include "net/User.h"
#include "rooms/RoomControl_p.h"
#include "rooms/RoomHost.h"
#include "rooms/UserRoomConfig.h"
#include "rooms/UserRoomInterf.h"

using namespace Qt::StringLiterals;

TUserRoomCtrl::TUserRoomCtrl(
    IRoomHost* aOwner, TControlRequestMode aCRM, const QString& aName, quint32 aServerID, TCustomRoomConfig* aRoom)
    : TCustomRoomCtrl(aOwner, aCRM, aName, aServerID, aRoom, [](TCustomRoomCtrl* aControl, const QString& aRoomName) {
        return std::make_unique<TUserRoomConfig>(aControl, aRoomName);
      })
{}

TUserRoomCtrl::~TUserRoomCtrl() = default;

// Walks from the configuration to its host and on to the screen behind it. A missing configuration
// or host, or a host object that is not a TUserRoomInterf, answers false. The screen's flag is
// written only when the program asks for the unit "user_public", so before that the answer is
// false too.
bool TUserRoomCtrl::membersHavePublic() const
{
  TCustomRoomConfig* room = Room();
  IRoomHost* host = room ? room->Interf() : nullptr;
  const auto* screen = host ? dynamic_cast<const TUserRoomInterf*>(host->HostObject()) : nullptr;
  return screen && screen->UserPublicExists();
}

void TUserRoomCtrl::initUserParams(TUser* u, const QString& aPrivate, const QString& aPublic)
{
  // 1. The member's public section, filled from his public term.
  auto* room = dynamic_cast<TUserRoomConfig*>(Room());
  if (u && room && membersHavePublic()) {
    // Must precede the fill, which needs the section made here. Its handler may free that section,
    // so PublicSection is read again and tested below.
    room->registerUserPublicParams(u);
    // A "*" or empty term leaves the values the handler gave.
    if (room_control::isTerm(aPublic))
      if (TConfigSection* section = u->PublicSection())
        section->UnserializeErlang(aPublic, true);
    if (TMember* member = memberOf(u))
      member->PendingPublic.clear();
  }
  // 2.
  TCustomRoomCtrl::initUserParams(u, aPrivate, aPublic);
}
