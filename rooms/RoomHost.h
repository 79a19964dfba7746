// IRoomHost: what a room's configuration (TCustomRoomConfig) and its control (TCustomRoomCtrl)
// ask of their room screen beyond IRoomScreen. The room screen implements it; the room's own
// user, the manager flag and the restoring flag come from IRoomScreen (RoomUser, isManager,
// Restored), the members' done test from IUserRoomScreen (isUserDone).
//
// Main thread only.
#pragma once

#include "net/User.h"
#include "screens/main/RoomScreen.h"

#include <QString>

class MainLoop;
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

  // --- Reports and the room-control entry ---
  // The screen's script-error report with a class name and a message.
  virtual void ScriptError(const QString& aClass, const QString& aMessage) = 0;
  // The main screen, whose room-control entry (ProcessRoomNotifications) takes the served
  // room's notifications; nullptr when there is none.
  virtual TMainInterf* MainScreen() const = 0;
};
