// IRoomHost: what a room's configuration (TCustomRoomConfig) and its control (TCustomRoomCtrl)
// ask of their room screen beyond IRoomScreen. The room screen implements it; the room's own
// user, the manager flag and the restoring flag come from IRoomScreen (RoomUser, isManager,
// Restored), the members' done test from IUserRoomScreen (isUserDone).
//
// Main thread only.
#pragma once

#include "core/Variant.h"
#include "net/RequestQueue.h"
#include "net/User.h"
#include "screens/main/RoomScreen.h"

#include <QString>

#include <functional>
#include <optional>

class IRoomProgramTexts;
class MainLoop;
class TCustomRoomCtrl;
class TRequestReply;
class THtScriptParser;
class TMainInterf;
class TObject;
class TScriptEngine;

class IRoomHost : public IRoomScreen, public IUserRoomScreen {
public:
  // --- The screen itself ---
  // The screen as an object: what members bind as their room screen (TUser::SetRoomScreen)
  // and what scripts see as the room screen.
  virtual TObject* HostObject() = 0;
  // The main loop the room's timers and posted work run on.
  virtual MainLoop& Loop() = 0;

  // --- Development loader ---
  // The screen was opened from a development folder and has its loader.
  virtual bool HasDevelopmentLoader() const = 0;
  // That loader is linked to a server loader (another instance manages the room); false
  // without a loader.
  virtual bool DevelopmentLoaderHasServer() const = 0;
  // The development loader's title and description (its GetTitle and GetDescription), which a
  // game room's start reply carries; empty without a loader.
  virtual QString LoaderTitle() = 0;
  virtual QString LoaderDescription() = 0;

  // The room screen of that loader's server loader (the instance that manages the room) while
  // it lives and is not being destroyed; nullptr otherwise (no loader, no link, the link
  // undone because either loader went, or no room screen there).
  virtual IRoomHost* DevelopmentServer() = 0;
  // The screen's room control; nullptr before it has one and while it is being destroyed.
  virtual TCustomRoomCtrl* RoomControl() = 0;

  // --- Requests (TCustomRoomCtrl::sendRequest) ---
  // The screen's creation number, the owner key of its requests.
  virtual quint32 InterfIDNum() const = 0;
  // The network thread's login recorded when the screen was made (empty without one then).
  virtual QString Login() const = 0;
  // The network thread's current login; nullopt when there is no network thread.
  virtual std::optional<QString> NetworkLogin() const = 0;
  // The screen's own request, its server id put first; aHandler (empty: none) receives the
  // reply object on success, and on failure when aReplyOnFail. False when nothing was queued.
  virtual bool SendRequest(const QString& aReq,
                           const TVariantDynArray& aParams,
                           std::function<void(TRequestReply&)> aHandler,
                           bool aReplyOnFail) = 0;
  // The "get" of the screen's package on path through the network thread's queue, owned by
  // InterfIDNum, with the content hash, the reply's getter and the request's event. False when
  // nothing was queued (no network thread, the program works offline).
  virtual bool QueuePackageRequest(const QString& path,
                                   const TVariantDynArray& params,
                                   const QString& hash,
                                   TGetInterfaceEvent onReply,
                                   TRequestEvent onDone) = 0;
  // The room program was started from the package cache, so the room can open without the
  // service's answer.
  virtual bool CachedProgramLoaded() const = 0;
  // Closes the screen; aBeSureToClose: without asking its close query.
  virtual void Close(bool aBeSureToClose) = 0;

  // --- Texts of the screen ---
  // The room's title (the screen's Title).
  virtual QString Title() = 0;
  // The room's description; the script that makes it may raise.
  virtual QString Description() = 0;
  // The room's configuration number (the script function "___get_config" where the room has
  // one and is initialised; 0 otherwise).
  virtual qint32 ConfigNumber() = 0;
  // The start reply's common configuration (its first line) and the local user's private
  // configuration; empty until the start reply came.
  virtual QString CommonConf() const = 0;
  virtual QString PrivateConf() const = 0;
  // The room program defines a part private to each member (its user-private parameters).
  virtual bool userPrivateExists() const = 0;

  // --- Script ---
  // The screen's script engine; nullptr while no script runs.
  virtual TScriptEngine* ScriptEngine() = 0;
  // The screen's script time-out event: the handler the engine's restored timers run with.
  virtual void ScriptTimeOut(THtScriptParser* aSender) = 0;

  // --- Game data (the screen's game-data list) ---
  virtual void registerExDataParams() = 0;
  virtual void doneExData() = 0;
  virtual void exDataClearItems() = 0;
  // The game data's status after a member's synchronisation has been applied.
  virtual void statusExDataReset() = 0;

  // --- Work of the screen ---
  // Queued on the main loop with the screen as owner, so that none runs on a freed screen.
  virtual void PostPrepare() = 0;
  virtual void PostDone() = 0;
  virtual void PostChangeManager() = 0;
  // At once: the screen follows the room's new mode (menus, status).
  virtual void changeRoomMode() = 0;

  // --- Stores ---
  // The screen's sound store is enabled (switched off while stored or restored state is
  // replayed).
  virtual bool SoundsEnabled() const = 0;
  // The screen's text store holds a text of that name.
  virtual bool TextExists(const QString& aName) const = 0;
  // The room package's texts that the room program is assembled from (RoomProgram.h); nullptr
  // for a screen without a package. The control's include list reads them.
  virtual const IRoomProgramTexts* ProgramTexts() const { return nullptr; }

  // --- Reports and the room-control entry ---
  // The screen's script-error report with a class name and a message.
  virtual void ScriptError(const QString& aClass, const QString& aMessage) = 0;
  // The main screen, whose room-control entry (ProcessRoomNotifications) takes the served
  // room's notifications; nullptr when there is none.
  virtual TMainInterf* MainScreen() const = 0;
  // The room-control entry the flush hands the served room's notifications to, and whose
  // presence lets a development room address its members by key: the main screen's by
  // default, nullptr without a main screen.
  virtual IRoomControlEntry* RoomControlEntry() const;
};
