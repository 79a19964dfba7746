// TCustomRoomCtrl, the control logic of one room: its members, its request intercepts, the
// notifications it queues for the members when this instance serves the room, and the
// room-state text that carries a served room across a restart of its script
// (RoomNotifications.cpp, RoomStateText.cpp). Chat, user and game room controls derive from
// it and override its virtual operations, which keep their slot order. ORDER MATTERS (slots).
//
// Members are TUser objects under their key (the user id in decimal). The control owns every
// member but the room screen's own user, which the screen owns and only lends to the list.
//
// Main thread only.
#pragma once

#include "config/LiveRef.h"
#include "core/MainLoop.h"
#include "core/Object.h"
#include "core/Variant.h"
#include "net/RequestQueue.h"
#include "net/RequestReply.h"
#include "net/User.h"
#include "rooms/RoomConfig.h"
#include "scripter/EventAdapters.h"
#include "scripter/ScriptEnumerator.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class IRoomHost;
class TCustomRoomCtrl;

// The reply of a room request that is to be disregarded: the serving instance's answer to its
// own user, and the in-process pre-answer of a request the service answers later.
inline constexpr QStringView kIgnoreReply = u"%ignore%";
struct TClassInfo;

// Behaviour kept as it was first written, each with its test by name.
enum class TRoomControlQuirk : quint8 {
  // A second intercept of one request name is listed but never reached: the first one wins.
  SecondInterceptUnreached,
  // serializeData leaves the configuration's apply state at 0, not at the value it found.
  SerializeLeavesApplyStateZero,
  // The base control's Log does nothing: the "u <ID> <term>" and "c <term>" lines of
  // sendRoomConfigNotification reach only a derived control's Log.
  LogLinesGoNowhere,
};

// A script hook on a named room request on the instance that serves the room.
class TRequestIntercept : public TObject {
public:
  explicit TRequestIntercept(TCustomRoomCtrl* aControl) : fControl(aControl) {}
  TRequestIntercept(const TRequestIntercept&) = delete;
  TRequestIntercept& operator=(const TRequestIntercept&) = delete;

  TCustomRoomCtrl* Control() const { return fControl; }
  qint32 countParams() const { return qint32(Params.size()); }
  // The member who sent the intercepted request, while it lives.
  TUser* User() const { return fUser.get(); }
  void SetUser(TUser* aUser) { fUser.reset(aUser); }

  QString Response;
  TVariantDynArray Params;
  TNotifyEvent onRequest;

  static const TClassInfo& ScriptClassInfo();

private:
  TCustomRoomCtrl* fControl;
  TLiveRef<TUser> fUser;
};

// A script's `for ... in` over a control's members.
class TUserEnumerator : public THtScriptEnumerator {
public:
  explicit TUserEnumerator(TCustomRoomCtrl* aControl);
  bool Next() override;
  void GetCurrent(TVariant& Value) override;

private:
  TCustomRoomCtrl& control() const;

  TCustomRoomCtrl* fControl;
  quint64 fSerial;
  qint32 fPosition = -1;
};

class TCustomRoomCtrl : public TObject, public IRoomConfigControl {
public:
  // aRoom: the room's configuration, or nullptr for one the control makes and owns.
  TCustomRoomCtrl(
      IRoomHost* aOwner, TControlRequestMode aCRM, const QString& aName, quint32 aServerID, TCustomRoomConfig* aRoom);
  TCustomRoomCtrl(const TCustomRoomCtrl&) = delete;
  TCustomRoomCtrl& operator=(const TCustomRoomCtrl&) = delete;
  // deinit, then the object goes (a derived control's destructor runs its own deinit first).
  ~TCustomRoomCtrl() override;

  // --- Virtual operations, in slot order. ORDER MATTERS ---
  // 1. The script's end of the room: onDone unless after a restart, then the configuration's.
  void Done(bool afterrestart, bool started) override;
  // 2. Binds and fills the member's private section.
  virtual void initUserParams(TUser* u, const QString& aPrivate, const QString& aPublic);
  // 3. The script's veto, then the removal of the member's sections; false: vetoed.
  virtual bool deinitUserParams(TUser* u);
  // 4. A member's room request (RoomRequests.cpp): aUser is the requester's member key. Every
  //    failure is a reply starting with "err:"; nothing raises out of it.
  virtual QString
  requestProcessing(const QString& aLang, const QString& aName, const TVariantDynArray& aParams, const QString& aUser);
  // 5. A member has become done: onUserConnect with the member as Sender.
  virtual void userDone(TUser* u);
  // 6. Raises c__.id, updates lastSynch; the member under aUser or nullptr.
  virtual TUser* UserSynchronized(const QString& aUser, bool aProhibitUpdateLastSynch);
  // 7.
  virtual void doneSynchronized(const TVariant& aParam);
  // 8. The control's log: nothing in the base.
  virtual void Log(const QString& s);
  // 9.
  void updateLastSynch(bool aUpdate, bool aProhibit) override;
  // 10.
  virtual bool checkDowntime();
  // 11. Restores the script's pending timers from the first line of aList and removes it.
  virtual void setTimeOutEvents(QStringList& aList);
  // 12. The script's pending timers as text.
  virtual QString getTimeOutEvents();
  // 13.
  virtual void init(const QString& aName, quint32 aServerID, TCustomRoomConfig* aRoom);
  // 14. Releases what the control owns; safe to run twice.
  virtual void deinit();
  // 15. A member's "synch" request (RoomSynch.cpp): the change applied on the member's behalf,
  //     or the configuration put back as it was and the failure raised with its correction.
  virtual QString synchProcessing(const QString& aUser, const TVariantDynArray& aParams);
  // 16. Extra reply text of an "out" request: empty.
  virtual QString outProcessing(TUser* u, const TVariantDynArray& aParams);
  // 17. The member's player-private text: empty.
  virtual QString privateData(TUser* u, bool aOnlyChanged);
  // 18. The next member who may become manager: none.
  virtual TUser* nextManager();
  // 19.
  virtual void logPrivateData();
  // 20. Finishes a member's synchronisation where the room is served: c__.id raised,
  //     onSynchronized, and the changes sent to every member (RoomSynch.cpp).
  virtual void userSynchDone(const QString& aUser);

  // --- Life ---
  void Prepare();
  void start();
  void Clear();
  void ClearScriptEvents();

  // --- Room values ---
  quint32 ID() const { return fServerID; }
  quint32 serverID() const { return fServerID; }
  const QString& Name() const { return fInterfIDStr; }
  const QString& RoomName() const { return fName; }
  TControlRequestMode CRM() const override { return fCRM; }
  TCustomRoomConfig* Room() const { return fRoom; }
  IRoomHost* Host() const { return fHost; }
  const QString& Lang() const { return fLang; }
  void SetLang(const QString& aValue) { fLang = aValue; }
  // The key of the member whose request is being processed.
  const QString& ActiveUserKey() const { return fUser; }
  void SetActiveUserKey(const QString& aValue) { fUser = aValue; }
  bool interfInitialized() const { return fInterfInitialized; }
  bool CloseWhenAllUsersLeave() const { return fCloseWhenAllUsersLeave; }
  void SetCloseWhenAllUsersLeave(bool aValue) { fCloseWhenAllUsersLeave = aValue; }
  const QDateTime& lastSynch() const { return fLastSynch; }
  void SetlastSynch(const QDateTime& aValue) { fLastSynch = aValue; }
  bool autoUpdateLastSynch() const { return fAutoUpdateLastSynch; }
  void SetautoUpdateLastSynch(bool aValue) override { fAutoUpdateLastSynch = aValue; }
  TObject* Thread() const { return fThread; }
  void setThread(TObject* aThread) { fThread = aThread; }
  const QList<quint32>& relatedRooms() const { return fRelatedRooms; }
  // An array of variants gives its elements as numbers; any other value one element.
  void SetrelatedRooms(const TVariant& Value);
  void setManager(quint32 aValue);
  void setServerID(quint32 aValue);
  // Whether this instance serves the room (the configuration's isServer).
  bool isServer() const;

  // --- Members ---
  qint32 countUsers() const { return qint32(fUsers.size()); }
  qint32 countVisibleUsers() const;
  // Raises "List index out of bounds (%d)" outside 0 .. countUsers - 1.
  TUser* getUser(qint32 aIndex) const;
  TUser* findUserByID(quint32 uid) const;
  // nullptr for "*"; keys compare without regard to case.
  TUser* findUserByName(const QString& aName) const;
  TUser* getActiveUser() const { return findUserByName(fUser); }
  qint32 indexOfUser(const TUser* aUser, bool skipInv) const;
  QString getUserName(const TUser* u) const;
  // Adds u under key n or refreshes the member listed under n from it; the member now in the
  // list. The control takes u, unless u is the room screen's own user or an object already
  // listed (under n or another key, whose member is refreshed); a refreshed member's new
  // object u is freed. A nil u for a new key raises.
  TUser* userConnect(const QString& n, TUser* u, const QString& aPrivate, const QString& aPublic, bool aControl);
  TUser* userConnect(
      const QString& n, std::unique_ptr<TUser> u, const QString& aPrivate, const QString& aPublic, bool aControl);
  void userDisconnect(TUser* u);
  void userDisconnect(const QString& u);
  // deinitUserParams, and when it agrees the member goes (the room screen's own user goes back
  // to the screen, it is not freed). Only for a listed member.
  bool userDestroy(TUser* u);

  // --- Requests ---
  TRequestIntercept* requestIntercept(const QString& aGet);
  // The intercept that a request of that name reaches (the first of its key), or nullptr.
  TRequestIntercept* findIntercept(const QString& aKey) const;
  qint32 countIntercepts() const { return qint32(fRequestList.size()); }
  const QString& interceptKey(qint32 aIndex) const { return fRequestList[size_t(aIndex)].Key; }
  QString roomRequest(const QString& aSid, const QString& aReq, const TVariantDynArray& aParams);
  // Takes a command text of the service's vocabulary (a game start's accounting commands,
  // a script's own) and does nothing further on this client: nothing here consumes them.
  void commandExecute(const QString& aCmd);
  // Test seam: aRecorder receives every text commandExecute takes (empty: none).
  void SetCommandRecorder(std::function<void(const QString&)> aRecorder) { fCommandRecorder = std::move(aRecorder); }
  QString titleByLang(const QString& aID) const;
  QString descriptionByLang(const QString& aID) const;
  bool Testing(const QString& aIndex) const { return aIndex == u"true"; }
  QString userPropertiesChanged(const QString& aUser,
                                const TVariant& aPoints,
                                const TVariant& aRank,
                                const TVariant& aName,
                                const TVariant& aResources);

  // --- Notifications (RoomNotifications.cpp) ---
  void sendNotification(const QString& aUsers, const QString& aNotification);
  void sendNotification(const QString& aUsers, const QString& aNotification, const QString& aRequest);
  // Arms the one-shot flush; aText unchanged (the end of every request's processing).
  QString armNotificationTimer(const QString& aText);
  void clearCommands() { fCommands.clear(); }
  // The flush timer's tick: the queued lines addressed to this room go to the room-control
  // entry of the main screen, in one text.
  void flushNotifications();
  bool notificationTimerArmed() const;
  const QString& PendingNotifications() const { return fNotifications; }
  void ExtractNotifications(const QString& s);
  QString getAllUserNames(const QString& exclude) const;
  QString sendRoomConfigNotification(TUser* aSender, bool aForAll, bool aOnlychanged);

  // --- Request routing (RoomRouting.cpp) ---
  // Sends a request of the room screen by the control's request mode: answered in-process by
  // the control that serves the room, or queued to the service. aProc receives a reply
  // object, aReqProc (taking precedence in-process) the status and text; aGetProc sends a
  // "get" through the queue with the content hash aSha. Whether the request was accepted.
  bool sendRequest(const QString& aRequest,
                   const TVariantDynArray& aParams,
                   TRequestReply::TReplyCallback aProc,
                   bool aReplyOnFail,
                   TRequestEvent aReqProc,
                   TGetInterfaceEvent aGetProc,
                   const QString& aSha);
  // A control made by a script: no room screen, mode crmInternet, a configuration of its own;
  // it never serves a room and sends nothing. The caller owns it.
  static TCustomRoomCtrl* CreateDetached();
  // The same for a derived kind: aMake makes the control over the stand-in screen it is given.
  static TCustomRoomCtrl* CreateDetachedWith(const std::function<TCustomRoomCtrl*(IRoomHost* aHost)>& aMake);

  // --- The room program's includes (RoomControlScripts.cpp) ---
  // The include texts of the room named aName, sorted.
  QStringList getIncludeFiles(const QString& aName) const;
  // aFN with every "_" written as "."; its index in files (exact), or -1.
  static qint32 includeExists(const QString& aFN, const QStringList& files);

  static const TClassInfo& ScriptClassInfo();

  // --- Room state (RoomStateText.cpp) ---
  QString serializeData();
  void unserializeData(const QString& s);

  // --- Script events ---
  TNotifyEvent onInitialized;
  TNotifyEvent onSynchronized;
  TNotifyEvent onDone;
  TNotifyEvent onUserConnect;
  TCloseQueryEvent onUserDisconnect;

protected:
  // --- Kinds derived from the custom room ---
  // Makes the configuration of a control created without one (the control owns it).
  using TRoomConfigMaker =
      std::function<std::unique_ptr<TCustomRoomConfig>(TCustomRoomCtrl* aControl, const QString& aName)>;
  // As the public constructor, the configuration of a control without one made by aMakeRoom.
  TCustomRoomCtrl(IRoomHost* aOwner,
                  TControlRequestMode aCRM,
                  const QString& aName,
                  quint32 aServerID,
                  TCustomRoomConfig* aRoom,
                  const TRoomConfigMaker& aMakeRoom);

  struct TMember {
    QString Key;
    TUser* User = nullptr;
    std::unique_ptr<TUser> Owned; // empty for the room screen's own user
    // The terms given before the room started, handed to initUserParams at the start.
    QString PendingPrivate;
    QString PendingPublic;
  };
  TMember* memberOf(const TUser* u);
  TMember* memberByKey(const QString& aKey);
  // The member's pending texts, when it is listed.
  void clearPending(const TUser* u);

  // --- Request intercepts for derived controls' own requests (RoomRequests.cpp) ---
  // The intercept a request of that name reaches (names in any case; the first listed wins).
  TRequestIntercept* interceptOfRequest(const QString& aName) const;
  // Runs the intercept's onRequest for the member under aUser when aReply is no failure and
  // the intercept has one; a non-blank response joins the reply after a CR, all trimmed.
  // Raises what the script raised.
  QString runRequestIntercept(TRequestIntercept* aIntercept,
                              const TVariantDynArray& aParams,
                              const QString& aUser,
                              const QString& aReply);
  // Whether a line of the queue is addressed to this room (its server id or a member key).
  bool ownsAddress(QStringView aLine) const;

  QString fNotifications;
  QString fCommands;

private:
  struct TIntercept {
    QString Key;
    std::unique_ptr<TRequestIntercept> Intercept;
  };
  // A room not yet started keeps a joining member's terms (unless "" or "*") for its start.
  static void keepPending(TMember& aMember, const QString& aPrivate, const QString& aPublic);
  void connectNew(TMember& aMember, const QString& aPrivate, const QString& aPublic, bool aControl);
  void refreshMember(TMember& aMember, TUser* u, const QString& aPrivate, const QString& aPublic, bool aControl);
  void removeMember(qsizetype aIndex);
  // Runs aTarget's requestProcessing for this screen's own user and hands the reply on.
  void answerInProcess(TCustomRoomCtrl& aTarget,
                       const QString& aRequest,
                       const TVariantDynArray& aParams,
                       const TRequestReply::TReplyCallback& aProc,
                       bool aReplyOnFail,
                       const TRequestEvent& aReqProc);
  bool queueGet(const QString& aRequest,
                const TVariantDynArray& aParams,
                const TRequestReply::TReplyCallback& aProc,
                bool aReplyOnFail,
                const TRequestEvent& aReqProc,
                const TGetInterfaceEvent& aGetProc,
                const QString& aSha);
  void freeIntercepts();
  void stopFlushTimer();
  // The private and public term of one member line (RoomStateText.cpp).
  void applyMemberLine(const QString& aKey, const QStringList& aParts);

  IRoomHost* fHost;
  MainLoop& fLoop;
  QString fName;
  TControlRequestMode fCRM;
  std::vector<TMember> fUsers;
  TCustomRoomConfig* fRoom = nullptr;
  std::vector<TIntercept> fRequestList;
  bool fRoomCrt = false;
  std::unique_ptr<TCustomRoomConfig> fOwnedRoom;
  bool fCloseWhenAllUsersLeave = true;
  quint32 fServerID = 0;
  QList<quint32> fRelatedRooms;
  QString fLang;
  QString fUser;
  TObject* fThread = nullptr;
  QDateTime fLastSynch;
  bool fAutoUpdateLastSynch = true;
  MainLoop::TimerId fSendNotsTimer = 0;
  bool fInterfInitialized = false;
  QString fInterfIDStr;
  bool fDeinitDone = false;
  // The stand-in screen of a control made by a script (CreateDetached); it outlives deinit.
  std::unique_ptr<IRoomHost> fOwnedHost;
  std::function<void(const QString&)> fCommandRecorder;
};
