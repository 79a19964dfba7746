// The development loaders of rooms opened as "@<name>", one per kind of room: the custom room
// (TCustomRoomDev, folder "rcus"), the user room ("ruse"), the chat room ("rcha") and the game
// room ("rgam"). Beside the texts of "source" they load the room program's "inc/" texts and
// the language file, and their "development" menu connects one more instance of the room as
// a client of the instance that manages it; the game room's menu also starts the game.
//
// Main thread only.
#pragma once

#include "screens/dialogs/CustomDev.h"

#include <functional>

class IRoomScreen;
class TMainInterf;

class TCustomRoomDev : public TCustomDev {
public:
  static constexpr QStringView kKind = u"rcus";
  // The connect item of the development menu.
  static constexpr QStringView kConnectItem = u"developmentconnect_client";
  static constexpr QStringView kConnectShortCut = u"alt+shift+ctrl+c";

  TCustomRoomDev(TGuiInterf* aInterf, const QString& aName) : TCustomRoomDev(aInterf, aName, kKind) {}

  static const TClassInfo& ScriptClassInfo();

  // The base Load; then, with the store's resource mode off, the language file as "lng" and
  // every file directly in source/inc as "inc/<file>".
  void Load() override;
  QString GetKind() const override { return kKind.toString(); }
  // The connect item, enabled only while the room is done.
  void BuildMenu() override;
  // Opens one more instance of the room as a client of the managing loader: the room of the
  // server when this loader is a client, else its own. The main screen opens "@" + the managing
  // room's name with the room's id through the kind's start; the new screen's loader becomes a
  // client of the managing loader. Nothing is linked when the main screen opens nothing (a
  // screen of that identifier still loads, or the room is focused).
  virtual void ConnectClient();

  // The loader whose screen manages the room: the server, or this loader when it is none.
  TCustomDev& Managing();
  // The room screen of this loader's screen; nullptr when it is none.
  IRoomScreen* Room() const;

protected:
  TCustomRoomDev(TGuiInterf* aInterf, const QString& aName, QStringView aKind) : TCustomDev(aInterf, aName, aKind) {}

  // How the kind's room opens through the main screen.
  using TRoomStartFn = std::function<TGuiInterf*(TMainInterf&, const QString& aName, quint32 aServerID)>;
  // ConnectClient with the kind's start.
  void connectThrough(const TRoomStartFn& aStart);
};

class TUserRoomDev : public TCustomRoomDev {
public:
  static constexpr QStringView kKind = u"ruse";

  TUserRoomDev(TGuiInterf* aInterf, const QString& aName) : TUserRoomDev(aInterf, aName, kKind) {}

  static const TClassInfo& ScriptClassInfo();

  QString GetKind() const override { return kKind.toString(); }
  // Through startUserRoom.
  void ConnectClient() override;

protected:
  TUserRoomDev(TGuiInterf* aInterf, const QString& aName, QStringView aKind) : TCustomRoomDev(aInterf, aName, aKind) {}
};

class TChatRoomDev : public TUserRoomDev {
public:
  static constexpr QStringView kKind = u"rcha";

  TChatRoomDev(TGuiInterf* aInterf, const QString& aName) : TChatRoomDev(aInterf, aName, kKind) {}

  static const TClassInfo& ScriptClassInfo();

  QString GetKind() const override { return kKind.toString(); }
  // Through startChatRoom.
  void ConnectClient() override;

protected:
  TChatRoomDev(TGuiInterf* aInterf, const QString& aName, QStringView aKind) : TUserRoomDev(aInterf, aName, aKind) {}
};

class TGameRoomDev : public TChatRoomDev {
public:
  static constexpr QStringView kKind = u"rgam";
  // The start item of the development menu.
  static constexpr QStringView kStartItem = u"start";
  static constexpr QStringView kStartShortCut = u"alt+shift+ctrl+s";
  // The room's flag that its game runs.
  static constexpr QStringView kStartedFlag = u"i__.started";

  TGameRoomDev(TGuiInterf* aInterf, const QString& aName) : TChatRoomDev(aInterf, aName, kKind) {}

  static const TClassInfo& ScriptClassInfo();

  QString GetKind() const override { return kKind.toString(); }
  // The connect item, then the start item, enabled while the room is done and its game does
  // not run.
  void BuildMenu() override;
  // Through startGameRoom.
  void ConnectClient() override;
  // The start item's click (aSender: the item): while the room is not done or its game runs,
  // the item is disabled and nothing else happens; otherwise the game of the managing
  // instance's room starts.
  void StartClick(TObject* aSender);

private:
  // The room of this loader's screen is done and its game does not run.
  bool startAllowed() const;
};
