// TMainInterf as scripts see it: the friend filter flags and the offline room's server id, the
// class with its constructor text, methods, the status bar property, its published properties
// and events, and the member handler (MainInterfHandler.cpp).
#include "appcore/MainThreadCall.h"
#include "core/ScriptException.h"
#include "core/VariantConvert.h"
#include "cross_controls/lists/ListView.h"
#include "cross_controls/menus/MenuItemList.h"
#include "screens/main/MainInterf.h"
#include "scripter/ClassBuilder.h"
#include "scripter/ListError.h"
#include "scripter/ScriptParser.h"

using namespace Qt::StringLiterals;

namespace {

using M = TMainInterf;

M* self(TObject* object)
{
  return static_cast<M*>(object);
}

// The program has one main screen, made at start: a second one would claim the first place of
// the open screens and the core's main screen, so a script cannot make another.
M* makeForScript(TObject*)
{
  throw EHtScriptException(u"TMainInterf: the main screen already exists"_s);
}

// --- The methods ----------------------------------------------------------------------------

void saveAuthKey(M* screen, const QString& aValue)
{
  screen->SaveAuthKey(aValue);
}
bool removeAuthKey(M* screen, const QString& aUserName)
{
  return screen->RemoveAuthKey(aUserName);
}
bool authKeyExists(M* screen, const QString& aUserName)
{
  return screen->authKeyExists(aUserName);
}
// Test and Settings do nothing.
void doNothing(M*) {}
void logout(M* screen)
{
  screen->ScriptLogout();
}
void reconnect(M* screen)
{
  screen->reconnect();
}
void reinitAudio(M* screen)
{
  screen->ReinitAudio();
}
TListView* friendList(M* screen, TListView* aSet)
{
  return screen->friendList(aSet);
}
TListView* dialogList(M* screen, TListView* aSet)
{
  return screen->dialogList(aSet);
}
TListView* notificationList(M* screen, TListView* aSet)
{
  return screen->notificationList(aSet);
}
TListView* gameList(M* screen, TListView* aSet)
{
  return screen->gameList(aSet);
}
// Home hides the main screen.
void home(M* screen)
{
  screen->Hide();
}
void show(M* screen)
{
  screen->Show();
}
// The script's Close asks the close query.
void close(M* screen)
{
  screen->Close(false);
}
TObject* menu(M* screen)
{
  return screen->ScreenMenuItems();
}
qint32 getBias(M*)
{
  return TCustomInterf::getBias();
}

// statusbar[aIndex]: the text of the main window's status panel; outside the panels "List
// index out of bounds (%d)".
qint32 panelOf(M* screen, const TVariant& index)
{
  const qint32 panel = varToInteger(index);
  if (panel < 0 || panel >= screen->MainWindow().StatusPanelCount())
    EListError::IndexError(panel);
  return panel;
}
TVariant statusBarGet(TObject* object, const TVariant& index)
{
  TVariant result;
  callOnMainThread(runningEngine(), [&] {
    M* screen = self(object);
    result = TVariant(screen->StatusBarText(panelOf(screen, index)));
  });
  return result;
}
void statusBarSet(TObject* object, const TVariant& index, const TVariant& value)
{
  callOnMainThread(runningEngine(), [&] {
    M* screen = self(object);
    screen->SetStatusBarText(panelOf(screen, index), varToStr(value));
  });
}

TVariant readBetAllowed(TObject* object)
{
  return TVariant(self(object)->betAllowed());
}
TVariant readGameIsFee(TObject* object)
{
  return TVariant(self(object)->gameIsFee());
}
TVariant readVersion(TObject* object)
{
  return TVariant(self(object)->Version());
}
TVariant readLogged(TObject* object)
{
  return TVariant(self(object)->Logged());
}
TVariant readFriendFilters(TObject* object)
{
  return TVariant(self(object)->friendFilters());
}
void writeFriendFilters(TObject* object, const TVariant& value)
{
  self(object)->SetfriendFilters(varToInt64(value));
}
TVariant readUnreadNotifications(TObject* object)
{
  return TVariant(self(object)->unreadNotifications());
}
void writeUnreadNotifications(TObject* object, const TVariant& value)
{
  self(object)->SetunreadNotifications(quint32(varToInt64(value)));
}

TClassInfo buildClassInfo()
{
  TClassBuilder<M> builder(u"TMainInterf"_s, u"screens"_s, &TGuiInterf::ScriptClassInfo());
  // clang-format off
  builder.Factory<onMainThread<&makeForScript>>(u"Create(aOwner: TObject)"_s)
      .Handler(&M::MainInterfHandler)
      .Method<onMainThread<&saveAuthKey>>(u"SaveAuthKey(aValue: string)"_s)
      .Method<onMainThread<&removeAuthKey>>(u"RemoveAuthKey(aUserName: string): boolean"_s)
      .Method<onMainThread<&authKeyExists>>(u"authKeyExists(aUserName: string): boolean"_s)
      .Method<onMainThread<&doNothing>>(u"Test()"_s)
      .Method<onMainThread<&logout>>(u"Logout()"_s)
      .Method<onMainThread<&reconnect>>(u"reconnect()"_s)
      .Method<onMainThread<&reinitAudio>>(u"ReinitAudio()"_s)
      .Method<onMainThread<&friendList>>(u"friendList(aSet: TListView=nil): TListView"_s)
      .Method<onMainThread<&dialogList>>(u"dialogList(aSet: TListView=nil): TListView"_s)
      .Method<onMainThread<&notificationList>>(u"notificationList(aSet: TListView=nil): TListView"_s)
      .Method<onMainThread<&gameList>>(u"gameList(aSet: TListView=nil): TListView"_s)
      .Method<onMainThread<&home>>(u"Home()"_s)
      .Method<onMainThread<&show>>(u"Show()"_s)
      .Method<onMainThread<&close>>(u"Close()"_s)
      .Method<onMainThread<&doNothing>>(u"Settings()"_s)
      .Method<onMainThread<&menu>>(u"Menu(): TMenuItemList"_s)
      .Method<onMainThread<&getBias>>(u"getBias(): integer"_s)
      .Indexed(u"statusbar"_s, u"string"_s, u"integer"_s, &statusBarGet, &statusBarSet, false)
      .Property(u"betAllowed"_s, u"Boolean"_s, onMainThread<&readBetAllowed>, nullptr)
      .Property(u"gameIsFee"_s, u"Int64"_s, onMainThread<&readGameIsFee>, nullptr)
      .Property(u"Version"_s, u"string"_s, onMainThread<&readVersion>, nullptr)
      .Property(u"appVersionStr"_s, u"string"_s, onMainThread<&readVersion>, nullptr)
      .Property(u"Logged"_s, u"Boolean"_s, onMainThread<&readLogged>, nullptr)
      .Property(u"friendFilters"_s, u"Int64"_s, onMainThread<&readFriendFilters>, onMainThread<&writeFriendFilters>)
      .Property(u"unreadNotifications"_s, u"Cardinal"_s,
                onMainThread<&readUnreadNotifications>, onMainThread<&writeUnreadNotifications>)
      .Event<&M::onNotification>(u"onNotification"_s, u"TNotifyEvent"_s)
      .Event<&M::onGeneralConfigChanged>(u"onGeneralConfigChanged"_s, u"TScriptFunc"_s);
  // clang-format on
  return builder.Build();
}

} // namespace

const TClassInfo& TMainInterf::ScriptClassInfo()
{
  static const TFiledClass filed(buildClassInfo());
  return filed.Info;
}

void TMainInterf::RegisterScripts(THtScriptParser* global)
{
  // The friend filter flags as unsigned bytes; the offline server id as a 32-bit unsigned.
  global->RegisterConst(u"ffOffline"_s, TVariant::byte(1));
  global->RegisterConst(u"ffOnline"_s, TVariant::byte(2));
  global->RegisterConst(u"ffSite"_s, TVariant::byte(4));
  global->RegisterConst(u"ffNoauth"_s, TVariant::byte(8));
  global->RegisterConst(u"ffBlocked"_s, TVariant::byte(16));
  global->RegisterConst(u"ROOM_OFFLINE"_s, TVariant(ROOM_OFFLINE));
  global->RegisterClass(ScriptClassInfo());
}
