// The room kinds of the development loaders: Load with the "inc/" texts and the language file,
// the development menu, ConnectClient per kind, the game's start item, and the kinds' script
// descriptions.
#include "screens/dialogs/RoomDev.h"

#include "appcore/OpenScreens.h"
#include "appcore/TextManager.h"
#include "config/LiveRef.h"
#include "cross_controls/menus/MenuItem.h"
#include "cross_controls/menus/MenuItemList.h"
#include "screens/base/ScreenThread_p.h"
#include "screens/main/MainInterf.h"
#include "screens/main/RoomScreen.h"
#include "scripter/ClassBuilder.h"

using namespace Qt::StringLiterals;

namespace {

// A null room counts as not done, so callers can pass the result of Room() unchecked.
bool roomDone(const IRoomScreen* aRoom)
{
  return aRoom && aRoom->RoomState() == TRoomState::rsDone;
}

} // namespace

// --- TCustomRoomDev ---

void TCustomRoomDev::Load()
{
  // 1.
  TCustomDev::Load();
  // 2, 3.
  const TResourceModeOff resourceOff(Texts());
  // The guard above is a named local, so it covers both loads and ends with this function. Written
  // as an unnamed temporary it would end on its own line, before either load.
  loadLanguage();
  loadFolder(SourcePath() + u'/' + kIncludeFolder, kIncludeFolder + u'/');
}

IRoomScreen* TCustomRoomDev::Room() const
{
  return dynamic_cast<IRoomScreen*>(Interf());
}

TCustomDev& TCustomRoomDev::Managing()
{
  // Looks one step up only: the server's own server is not asked. connectThrough adds clients to
  // the loader returned here.
  return Server() ? *Server() : *this;
}

void TCustomRoomDev::BuildMenu()
{
  TMenuItem* item = Menu()->addItem(kConnectItem.toString(), kConnectShortCut.toString(), false, false);
  item->SetEnabled(roomDone(Room()));
  // The item may outlive the loader in the menu for a moment (the screen frees its loader
  // first): a click that comes then does nothing.
  item->ProgramClick = TConfigNotifyEvent([self = TLiveRef<TCustomRoomDev>(this)](TObject*) {
    if (TCustomRoomDev* dev = self.get())
      dev->ConnectClient();
  });
}

void TCustomRoomDev::ConnectClient()
{
  connectThrough([](TMainInterf& aMain, const QString& aName, quint32 aServerID) {
    return aMain.startCustomRoom(aName, aServerID);
  });
}

// Shared body of the ConnectClient overrides, which differ only in the start they pass. For a
// managing room named "den" the start gets "@den" and that room's id. A missing screen or loader
// ends the call without linking.
void TCustomRoomDev::connectThrough(const TRoomStartFn& aStart)
{
  assertScreenThread();
  // 1.
  TCustomDev& managing = Managing();
  // The room comes from the managing loader and not from this one, so a click in a client's menu
  // opens a sibling under the same server instead of a client of a client.
  auto* room = dynamic_cast<IRoomScreen*>(managing.Interf());
  auto* main = dynamic_cast<TMainInterf*>(findInterface(TCustomInterf::kMainScreenId.toString(), true));
  if (!room || !main)
    return;
  // 2, 3. The new screen makes its own loader of the kind over the same folder.
  TGuiInterf* client = aStart(*main, u'@' + room->RoomName(), room->RoomConfigID());
  // 4.
  TCustomDev* dev = client ? client->DevLoader() : nullptr;
  // Three results are not linked: no loader on the new screen, the managing loader itself (it
  // would become its own client), and a loader that already has a server.
  if (!dev || dev == &managing || dev->Server())
    return;
  managing.addClient(dev);
}

// --- TUserRoomDev, TChatRoomDev ---

void TUserRoomDev::ConnectClient()
{
  connectThrough([](TMainInterf& aMain, const QString& aName, quint32 aServerID) {
    return aMain.startUserRoom(aName, aServerID);
  });
}

void TChatRoomDev::ConnectClient()
{
  // The class derives from the user room's loader, so without this override the inherited one
  // would open the room through startUserRoom.
  connectThrough([](TMainInterf& aMain, const QString& aName, quint32 aServerID) {
    return aMain.startChatRoom(aName, aServerID);
  });
}

// --- TGameRoomDev ---

void TGameRoomDev::ConnectClient()
{
  connectThrough([](TMainInterf& aMain, const QString& aName, quint32 aServerID) {
    return aMain.startGameRoom(aName, aServerID);
  });
}

bool TGameRoomDev::startAllowed() const
{
  const IRoomScreen* room = Room();
  // The done check comes first and also rules out a null room before RoomFlag is called. A flag
  // without a value counts as not started.
  return roomDone(room) && !room->RoomFlag(kStartedFlag.toString()).value_or(false);
}

void TGameRoomDev::BuildMenu()
{
  // The base goes first, which puts the connect item ahead of the start item.
  TCustomRoomDev::BuildMenu();
  TMenuItem* item = Menu()->addItem(kStartItem.toString(), kStartShortCut.toString(), false, false);
  item->SetEnabled(startAllowed());
  item->ProgramClick = TConfigNotifyEvent([self = TLiveRef<TGameRoomDev>(this)](TObject* aSender) {
    if (TGameRoomDev* dev = self.get())
      dev->StartClick(aSender);
  });
}

void TGameRoomDev::StartClick(TObject* aSender)
{
  assertScreenThread();
  // The item got its enabled state when the menu was built, and the room may have changed since,
  // so the condition is worked out again at the click. It looks at this loader's own room, while
  // the start below goes to the managing one.
  if (!startAllowed()) {
    if (auto* item = dynamic_cast<TCustomMenuItem*>(aSender))
      item->SetEnabled(false);
    return;
  }
  if (auto* room = dynamic_cast<IRoomScreen*>(Managing().Interf()))
    room->startGame();
}

// --- Scripts ---

namespace {

template <class D> D* makeForScript(const QString& aName)
{
  // The downcast holds because the lambda creates a D. The lambda keeps aName by reference, so it
  // must run before this function returns.
  return static_cast<D*>(
      makeScriptDev(ClassInfoOfType(typeid(D))->Name, [&](TGuiInterf* screen) { return new D(screen, aName); }));
}

template <class D> TClassInfo describe(const QString& aName, const TClassInfo& aParent)
{
  return TClassBuilder<D>(aName, u"screens"_s, &aParent)
      .template Factory<&makeForScript<D>>(u"Create(aName: string)"_s)
      .Build();
}

} // namespace

const TClassInfo& TCustomRoomDev::ScriptClassInfo()
{
  // Built on the first call and reused afterwards. The parent's description is an argument, so it
  // is complete before this one: asking for the game room's class first builds chat, user and
  // custom room in the order custom, user, chat, game.
  static const TFiledClass filed(describe<TCustomRoomDev>(u"TCustomRoomDev"_s, TCustomDev::ScriptClassInfo()));
  return filed.Info;
}

const TClassInfo& TUserRoomDev::ScriptClassInfo()
{
  static const TFiledClass filed(describe<TUserRoomDev>(u"TUserRoomDev"_s, TCustomRoomDev::ScriptClassInfo()));
  return filed.Info;
}

const TClassInfo& TChatRoomDev::ScriptClassInfo()
{
  static const TFiledClass filed(describe<TChatRoomDev>(u"TChatRoomDev"_s, TUserRoomDev::ScriptClassInfo()));
  return filed.Info;
}

const TClassInfo& TGameRoomDev::ScriptClassInfo()
{
  static const TFiledClass filed(describe<TGameRoomDev>(u"TGameRoomDev"_s, TChatRoomDev::ScriptClassInfo()));
  return filed.Info;
}
