// TMainInterf: the room operations. The four room starts through one opening routine (find the
// open screen by its lookup identifier, wait, focus or replace it, or make a new window), the
// automatic start from a room text, the game package in the cache, the visible user rooms,
// closing pending and all rooms, the rooms the service lists after a reconnection, and the
// saved offline games. See MainInterf.h.
//
// Deviations:
//  - A room name is checked before it becomes a path (RoomNameAllowed): a refused name opens
//    nothing and is logged, startAutoRoom raises its own text for it, and cacheGameRoomExists
//    answers false.
//  - A replaced screen without a window gets a new one from the factory, as when none is open.
//  - getOfflineGames replaces "|" in a description by a blank, so that the "|"-joined list the
//    scripts get stays readable; a saved game's first line is read from at most
//    kOfflineGameHeadBytes bytes.
//  - The open room of an opening is the room that answers its lookup identifier
//    (IRoomScreen::AnswersLookupId, roomAnswersLookupId), not the screen whose uniqueID equals
//    it: the identifier keeps "^" (and "%") where the room's uniqueID has taken them out, and a
//    running offline game holds a local number where the opening asks for server id 0. An
//    opening without server id takes only a room of its own request mode.
#include "screens/main/MainInterf.h"
#include "screens/main/MainInterf_p.h"

#include "appcore/CoreGlobals.h"
#include "appcore/OpenScreenList.h"
#include "appcore/OpenScreens.h"
#include "appcore/ShellHelpers.h"
#include "config/ConfigManager.h"
#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "core/Exception.h"
#include "core/FileRead.h"
#include "core/Log.h"
#include "core/StrUtils.h"
#include "core/VariantConvert.h"
#include "cross_controls/forms/MirvoForm.h"
#include "net/User.h"
#include "screens/base/ScreenThread_p.h"
#include "screens/main/RoomScreen.h"
#include "scripter/ScriptStrings.h"

#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

namespace {

// A saved offline game's description is its first line; no more than this is read of the file
// to find it (a description is a short text; the rest of the file is the game's state).
constexpr qint64 kOfflineGameHeadBytes = 64 * 1024;

constexpr QStringView kOfflineGamePrefix = u"rgam_";
constexpr QStringView kOfflineGameExt = u".dat";
constexpr QStringView kRoomTextError = u": invalid name and group of room.";

QString kindPrefix(TRoomKind aKind)
{
  return kRoomKindPrefix[std::size_t(aKind)].toString();
}

// The open room an opening finds: the first that answers the lookup identifier aId. An opening
// without server id takes only a room of its own request mode: an online room opened without
// one is a new room, never the running offline game of that name.
std::pair<TGuiInterf*, IRoomScreen*> openRoomOf(const QString& aId, quint32 aServerID, TControlRequestMode aMode)
{
  std::pair<TGuiInterf*, IRoomScreen*> found{nullptr, nullptr};
  main_screen::forEachOpenRoom([&](TGuiInterf& aScreen, IRoomScreen& aRoom) {
    if (!found.first && aRoom.AnswersLookupId(aId) && (aServerID != 0 || aRoom.RequestMode() == aMode))
      found = {&aScreen, &aRoom};
  });
  return found;
}

bool autostartOfflineGames()
{
  if (!Conf || !Conf->sectionExists(u"games"))
    return false;
  TConfigParam* param = Conf->get(u"games")->find(u"autostart_offline_games");
  return param && varToBoolean(param->GetValue());
}

} // namespace

// --- Factories, identifiers, names ---

void TMainInterf::SetRoomFactory(TRoomKind aKind, TRoomFactory aFactory)
{
  assertScreenThread();
  fRoomFactories[std::size_t(aKind)] = std::move(aFactory);
}

QString TMainInterf::RoomLookupId(TRoomKind aKind, const QString& aName, quint32 aServerID)
{
  return kindPrefix(aKind) + u'_' + NormalizedName(aName) + u'_' + QString::number(aServerID);
}

bool TMainInterf::RoomNameAllowed(const QString& aName)
{
  // The room screens take "^" and "%" out of the name themselves.
  QString bare = aName;
  bare.remove(u'^');
  bare.remove(u'%');
  return main_screen::openingNameAllowed(bare);
}

// --- Opening rooms ---

TGuiInterf* TMainInterf::openRoom(TRoomKind aKind,
                                  TControlRequestMode aMode,
                                  const QString& aName,
                                  quint32 aServerID,
                                  const TVariantDynArray& aParams,
                                  int aCount)
{
  assertScreenThread();
  const QString name = NormalizedName(aName);
  if (!RoomNameAllowed(name)) {
    writeLog(u"A room of the kind "_s + kindPrefix(aKind) + u" was not opened: its name is refused: "_s + name);
    return nullptr;
  }
  const TRoomFactory& factory = fRoomFactories[std::size_t(aKind)];
  if (!factory.CreateWindow || !factory.CreateScreen) {
    writeLog(u"A room of the kind "_s + kindPrefix(aKind) + u" was not opened: the kind has no screens yet: "_s + name);
    return nullptr;
  }
  TRoomStart start;
  start.Mode = aMode;
  start.Name = name;
  start.ServerId = aServerID;
  start.Params = aParams;
  start.Count = aCount;
  // 1, 2. The open room of the identifier waits, is focused or is replaced.
  if (const auto [open, room] = openRoomOf(RoomLookupId(aKind, name, aServerID), aServerID, aMode); open) {
    if (!open->GetinterfInitialized()) {
      PleaseWait();
      return nullptr;
    }
    if (factory.IsKind && factory.IsKind(*open) && room->RoomState() == TRoomState::rsDone) {
      open->setFocus();
      return nullptr;
    }
    open->SetReplaced(true);
    start.Form = open->ScreenForm();
    start.Replaced = open;
  }
  // 3. A new window, also for a replaced screen that has none (a room screen needs a host).
  if (!start.Form)
    start.Form = factory.CreateWindow();
  start.Container = start.Form ? start.Form->Container() : nullptr;
  // 4.
  return factory.CreateScreen(start);
}

TGuiInterf*
TMainInterf::startCustomRoom(const QString& aName, quint32 aServerID, const TVariantDynArray& aParams, int aCount)
{
  return openRoom(TRoomKind::Custom, TControlRequestMode::crmInternet, aName, aServerID, aParams, aCount);
}

TGuiInterf* TMainInterf::startUserRoom(const QString& aName, quint32 aServerID)
{
  return openRoom(TRoomKind::User, TControlRequestMode::crmInternet, aName, aServerID, {}, -1);
}

TGuiInterf* TMainInterf::startChatRoom(const QString& aName, quint32 aServerID)
{
  return openRoom(TRoomKind::Chat, TControlRequestMode::crmInternet, aName, aServerID, {}, -1);
}

TGuiInterf* TMainInterf::startGameRoom(const QString& aName, quint32 aServerID)
{
  if (aServerID == ROOM_OFFLINE)
    return openRoom(TRoomKind::Game, TControlRequestMode::crmOffline, aName, 0, {}, -1);
  return openRoom(TRoomKind::Game, TControlRequestMode::crmInternet, aName, aServerID, {}, -1);
}

TGuiInterf* TMainInterf::startAutoRoom(const QString& aRoom, quint32 aServerID)
{
  assertScreenThread();
  // 1. The kind before the first "_", else before the first "/".
  qsizetype at = aRoom.indexOf(u'_');
  if (at < 0)
    at = aRoom.indexOf(u'/');
  if (at < 1)
    throw Exception(aRoom + kRoomTextError);
  const QStringView kind = QStringView(aRoom).left(at);
  const QString name = aRoom.mid(at + 1);
  // The name is refused here as the room starts would refuse it, but with the room text's error.
  if (!RoomNameAllowed(NormalizedName(name)))
    throw Exception(aRoom + kRoomTextError);
  // 2.
  if (kind == kRoomKindPrefix[std::size_t(TRoomKind::Custom)])
    return startCustomRoom(name, aServerID);
  if (kind == kRoomKindPrefix[std::size_t(TRoomKind::User)])
    return startUserRoom(name, aServerID);
  if (kind == kRoomKindPrefix[std::size_t(TRoomKind::Chat)])
    return startChatRoom(name, aServerID);
  if (kind == kRoomKindPrefix[std::size_t(TRoomKind::Game)])
    return startGameRoom(name, aServerID);
  throw Exception(aRoom + kRoomTextError);
}

bool TMainInterf::cacheGameRoomExists(const QString& aName) const
{
  assertScreenThread();
  if (!RoomNameAllowed(aName))
    return false;
  const QString package = cacheFile(kindPrefix(TRoomKind::Game) + u'_' + aName, u".cin");
  return !package.isEmpty() && QFile::exists(package);
}

bool TMainInterf::anyUserRoomVisible() const
{
  assertScreenThread();
  const TRoomFactory& users = fRoomFactories[std::size_t(TRoomKind::User)];
  if (!users.IsKind)
    return false;
  bool visible = false;
  main_screen::forEachOpenRoom([&](TGuiInterf& aScreen, IRoomScreen& aRoom) {
    if (visible || !users.IsKind(aScreen) || aRoom.IsDevelopment())
      return;
    if (const TUser* own = aRoom.RoomUser(); own && own->Invisible())
      return;
    visible = !aRoom.RoomFlag(u"i__.offline"_s).value_or(false);
  });
  return visible;
}

// --- Closing rooms ---

void TMainInterf::CloseOtherPendingRooms(TGuiInterf* aRoom)
{
  assertScreenThread();
  if (fFreshStart || !InterfaceList)
    return;
  // From the last screen to the second (the first is the main screen); a closed screen leaves
  // the list at once, which the downward walk allows.
  for (qint32 i = InterfaceList->Count() - 1; i >= 1; --i) {
    auto* screen = dynamic_cast<TCustomInterf*>(InterfaceList->GetObject(i));
    const auto* room = dynamic_cast<const IRoomScreen*>(screen);
    if (!room || screen == aRoom || screen->Destroyed())
      continue;
    if (!room->Restored() && room->ServerRoomId() != 0 && room->RoomState() != TRoomState::rsDone)
      screen->Close(true);
  }
}

void TMainInterf::CloseAllRooms()
{
  assertScreenThread();
  if (!InterfaceList)
    return;
  for (qint32 i = InterfaceList->Count() - 1; i >= 1; --i) {
    auto* screen = dynamic_cast<TCustomInterf*>(InterfaceList->GetObject(i));
    if (screen && !screen->Destroyed() && dynamic_cast<IRoomScreen*>(screen))
      screen->Close(true);
  }
}

// --- Rooms after a reconnection ---

bool TMainInterf::RestoreRooms()
{
  assertScreenThread();
  // 1.
  if (MainScreenValues.pendingRooms.isEmpty() || isTester())
    return false;
  // 2.
  const QStringList items = MainScreenValues.pendingRooms.split(u'|');
  MainScreenValues.pendingRooms.clear();
  // 3.
  bool restored = false;
  for (const QString& item : items) {
    const qsizetype hash = item.indexOf(u'#');
    if (hash < 1)
      continue;
    const QString room = item.left(hash).trimmed();
    if (room.isEmpty())
      continue;
    const auto serverId = quint32(strToIntDefault(item.mid(hash + 1), 0));
    if (serverId == 0 || findRoomInterface(serverId))
      continue;
    try {
      startAutoRoom(room, serverId);
      restored = true;
    } catch (const std::exception& e) {
      writeLog(u"The room "_s + room + u" was not reopened: "_s + QString::fromUtf8(e.what()));
    }
  }
  return restored;
}

// --- Offline games ---

QList<std::pair<QString, QString>> TMainInterf::offlineGameFiles()
{
  QList<std::pair<QString, QString>> games;
  const QDir folder(getOfflineDir());
  for (const QFileInfo& file : folder.entryInfoList(QDir::Files, QDir::Name)) {
    const QString name = file.fileName();
    if (name.size() > kOfflineGamePrefix.size() + kOfflineGameExt.size() && name.startsWith(kOfflineGamePrefix)
        && name.endsWith(kOfflineGameExt))
      games.append(
          {name.mid(kOfflineGamePrefix.size(), name.size() - kOfflineGamePrefix.size() - kOfflineGameExt.size()),
           file.filePath()});
  }
  return games;
}

QStringList TMainInterf::getOfflineGames() const
{
  assertScreenThread();
  QStringList result;
  for (const auto& [game, path] : offlineGameFiles()) {
    if (findInterface(kOfflineGamePrefix.toString() + game, true))
      continue;
    QByteArray head;
    try {
      head = readCappedFileHead(path, kOfflineGameHeadBytes);
    } catch (const EFileReadError& e) {
      writeLog(u"The offline game "_s + game + u" is not listed: "_s + e.message());
      continue;
    }
    // The description: the text before the first CR, when it stands after one character.
    const qsizetype cr = head.indexOf('\r');
    if (cr < 1)
      continue;
    result << game + u'|' + QString::fromUtf8(head.left(cr)).replace(u'|', u' ');
  }
  return result;
}

void TMainInterf::StartOfflineGames()
{
  assertScreenThread();
  // 1.
  if (!autostartOfflineGames())
    return;
  // 2. Offline, only a game whose package is cached can start.
  const bool online = fNetwork.Exists() && fNetwork.ReadyState() == TXMPPReadyState::rsOnline;
  for (const auto& [game, path] : offlineGameFiles()) {
    if (!online && !cacheGameRoomExists(game))
      continue;
    fFreshStart = false;
    startGameRoom(game, ROOM_OFFLINE);
  }
}
