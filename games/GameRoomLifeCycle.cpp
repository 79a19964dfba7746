// The game room screen's life cycle: start and finish of the room, the parser, restart, the
// events, the connection, the stored configuration, uniqueID, the window, activation,
// invisibility, the turn time-out and syncing. Placeholder bodies until the life cycle lands:
// the chat room's behaviour.
#include "games/GameRoomInterf.h"

void TGameRoomInterf::startRoom(TControlRequestMode aMode,
                                const QString& aKind,
                                const QString& aName,
                                quint32 aServerID,
                                const TVariantDynArray& aParams,
                                int aCntGenParams)
{
  TChatRoomInterf::startRoom(aMode, aKind, aName, aServerID, aParams, aCntGenParams);
}

void TGameRoomInterf::finishRoom()
{
  TChatRoomInterf::finishRoom();
}

void TGameRoomInterf::PrepareParser(TScriptEngine& aParser)
{
  TChatRoomInterf::PrepareParser(aParser);
}

void TGameRoomInterf::RestartScript()
{
  TChatRoomInterf::RestartScript();
}

void TGameRoomInterf::ClearEvents()
{
  TChatRoomInterf::ClearEvents();
}

void TGameRoomInterf::setOnline()
{
  TChatRoomInterf::setOnline();
}

void TGameRoomInterf::setOffline()
{
  TChatRoomInterf::setOffline();
}

TRoomMode TGameRoomInterf::visibleMode()
{
  return TChatRoomInterf::visibleMode();
}

void TGameRoomInterf::applyStoredConfig()
{
  TChatRoomInterf::applyStoredConfig();
}

QString TGameRoomInterf::GetuniqueID() const
{
  return TChatRoomInterf::GetuniqueID();
}

void TGameRoomInterf::PrepareWindowNow()
{
  TChatRoomInterf::PrepareWindowNow();
}

void TGameRoomInterf::Activate()
{
  TChatRoomInterf::Activate();
}

void TGameRoomInterf::invisibleChanged(TObject* Sender)
{
  TChatRoomInterf::invisibleChanged(Sender);
}

qint64 TGameRoomInterf::getTimeout()
{
  return kDefaultTimeout;
}

bool TGameRoomInterf::Syncing()
{
  return TChatRoomInterf::Syncing();
}
