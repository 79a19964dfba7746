// A recording room host for the room framework's tests: every call of the configuration or
// the control into its room screen is written to Trace (one line each), the answers are
// fields the test sets, and the script engine is a real one over Script.
#pragma once

#include "core/MainLoop.h"
#include "core/Object.h"
#include "net/RequestReply.h"
#include "net/User.h"
#include "platform/GuiPlatform.h"
#include "rooms/RoomHost.h"
#include "scripter/ScriptEngine.h"

#include <QMap>
#include <QSet>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace room_fakes {

using namespace Qt::StringLiterals;

class TFakeRoomHost : public TObject, public IRoomHost {
public:
  // The loop of the installed platform (the headless one in tests); aScript: the program the
  // engine runs (none: no engine).
  explicit TFakeRoomHost(const QString& aScript = QString())
      : Me(std::make_unique<TUser>(true)), fLoop(TGuiPlatform::installed()->mainLoop())
  {
    if (!aScript.isNull())
      setScript(aScript);
  }
  ~TFakeRoomHost() override
  {
    // The development links go from both ends, as the loaders' do.
    unlinkDevelopment();
    fLoop.removePosted(this);
    if (fEngine)
      fEngine->Close();
  }

  // A new engine over the program text, compiled and run.
  void setScript(const QString& aScript)
  {
    if (fEngine)
      fEngine->Close();
    fEngine = std::make_unique<TScriptEngine>(aScript);
    fEngine->SetErrorReport([this](const QString& message) { Trace << u"script error "_s + message; });
    fEngine->Run();
  }
  TScriptEngine* Engine() const { return fEngine.get(); }

  // --- Answers the test sets ---
  std::unique_ptr<TUser> Me;      // the room's own user (RoomUser)
  bool Manager = false;           // isManager
  bool IsRestored = false;        // Restored
  bool DevLoader = false;         // HasDevelopmentLoader
  bool DevLoaderServer = false;   // DevelopmentLoaderHasServer
  QString TitleText = u"Title"_s; // Title
  QString LoaderTitleText = u"Loader title"_s, LoaderDescriptionText = u"Loader description"_s;
  std::function<QString()> DescriptionText = [] { return u"Description"_s; };
  qint32 Config = 0;           // ConfigNumber
  QString Common, Private;     // CommonConf, PrivateConf
  bool UserPrivate = true;     // userPrivateExists
  bool Sounds = true;          // SoundsEnabled
  QSet<QString> Texts;         // the text store's names
  QSet<quint32> NotDone;       // the ids of members that are not done
  TMainInterf* Main = nullptr; // MainScreen
  quint32 ServerId = 0;        // ServerRoomId
  TControlRequestMode Mode = TControlRequestMode::crmOffline;
  TRoomMode RoomMode_ = TRoomMode::rmNew;
  // RoomControlEntry in place of the main screen's (none: the main screen's).
  IRoomControlEntry* Entry = nullptr;
  // The room's package texts (ProgramTexts).
  const IRoomProgramTexts* Program = nullptr;
  // Every call the host received, in order.
  QStringList Trace;

  // --- Requests ---
  TCustomRoomCtrl* Control = nullptr;  // RoomControl
  quint32 IdNum = 41;                  // InterfIDNum
  QString LoginAtCreation = u"me@x"_s; // Login
  std::optional<QString> NetLogin;     // NetworkLogin: nullopt, no network thread
  bool QueueAccepts = true;            // what QueuePackageRequest answers
  bool SendAccepts = true;             // what SendRequest answers
  bool CachedProgram = false;          // CachedProgramLoaded
  // One request that reached the fake queue or the screen's SendRequest.
  struct TQueued {
    QString Path; // the package path, or the request name for SendRequest
    quint32 OwnerKey = 0;
    QString Hash;
    TVariantDynArray Params;
    TGetInterfaceEvent OnReply;
    TRequestEvent OnDone;
    std::function<void(TRequestReply&)> Handler;
  };
  std::vector<TQueued> Queued;
  // The service answers the n-th queued request: the getter reads the text, the event hears it.
  void answerQueued(size_t aIndex, QString aReply)
  {
    TQueued& queued = Queued.at(aIndex);
    if (queued.OnReply)
      queued.OnReply(aReply);
    if (queued.OnDone)
      queued.OnDone(TRequestStatus::rsSuccess, u"get"_s, aReply);
  }

  // --- Development links, as the loaders make them ---
  TFakeRoomHost* Server = nullptr;
  std::vector<TFakeRoomHost*> Clients;
  bool Destroying = false;
  void addClient(TFakeRoomHost& aClient)
  {
    Clients.push_back(&aClient);
    aClient.Server = this;
    aClient.DevLoader = true;
    aClient.DevLoaderServer = true;
  }
  void unlinkDevelopment()
  {
    if (Server)
      std::erase(Server->Clients, this);
    Server = nullptr;
    DevLoaderServer = false;
    for (TFakeRoomHost* client : Clients) {
      client->Server = nullptr;
      client->DevLoaderServer = false;
    }
    Clients.clear();
  }

  // --- IRoomHost ---
  TObject* HostObject() override { return this; }
  MainLoop& Loop() override { return fLoop; }
  bool HasDevelopmentLoader() const override { return DevLoader; }
  bool DevelopmentLoaderHasServer() const override { return DevLoaderServer; }
  IRoomHost* DevelopmentServer() override { return Server && !Server->Destroying ? Server : nullptr; }
  TCustomRoomCtrl* RoomControl() override { return Control; }
  quint32 InterfIDNum() const override { return IdNum; }
  QString Login() const override { return LoginAtCreation; }
  std::optional<QString> NetworkLogin() const override { return NetLogin; }
  bool SendRequest(const QString& aReq,
                   const TVariantDynArray& aParams,
                   std::function<void(TRequestReply&)> aHandler,
                   bool) override
  {
    Trace << u"SendRequest "_s + aReq;
    if (!SendAccepts)
      return false;
    Queued.push_back({aReq, IdNum, QString(), aParams, nullptr, nullptr, std::move(aHandler)});
    return true;
  }
  bool QueuePackageRequest(const QString& path,
                           const TVariantDynArray& params,
                           const QString& hash,
                           TGetInterfaceEvent onReply,
                           TRequestEvent onDone) override
  {
    Trace << u"QueuePackageRequest "_s + path + u' ' + QString::number(IdNum);
    if (!QueueAccepts)
      return false;
    Queued.push_back({path, IdNum, hash, params, std::move(onReply), std::move(onDone), nullptr});
    return true;
  }
  bool CachedProgramLoaded() const override { return CachedProgram; }
  void Close(bool aBeSureToClose) override { Trace << (aBeSureToClose ? u"Close forced"_s : u"Close"_s); }
  QString LoaderTitle() override { return DevLoader ? LoaderTitleText : QString(); }
  QString LoaderDescription() override { return DevLoader ? LoaderDescriptionText : QString(); }
  QString Title() override { return TitleText; }
  QString Description() override { return DescriptionText(); }
  qint32 ConfigNumber() override { return Config; }
  QString CommonConf() const override { return Common; }
  QString PrivateConf() const override { return Private; }
  bool userPrivateExists() const override { return UserPrivate; }
  TScriptEngine* ScriptEngine() override { return fEngine.get(); }
  void ScriptTimeOut(THtScriptParser*) override { Trace << u"time-out"_s; }
  void registerExDataParams() override { Trace << u"registerExDataParams"_s; }
  void doneExData() override { Trace << u"doneExData"_s; }
  void exDataClearItems() override { Trace << u"exDataClearItems"_s; }
  void statusExDataReset() override { Trace << u"statusExDataReset"_s; }
  void PostPrepare() override
  {
    fLoop.post(this, [this] { Trace << u"Prepare"_s; });
  }
  void PostDone() override
  {
    fLoop.post(this, [this] { Trace << u"Done"_s; });
  }
  void PostChangeManager() override
  {
    fLoop.post(this, [this] { Trace << u"changeManager"_s; });
  }
  void changeRoomMode() override { Trace << u"changeRoomMode"_s; }
  bool SoundsEnabled() const override { return Sounds; }
  bool TextExists(const QString& aName) const override { return Texts.contains(aName); }
  const IRoomProgramTexts* ProgramTexts() const override { return Program; }
  void ScriptError(const QString& aClass, const QString& aMessage) override
  {
    Trace << u"error "_s + aClass + u": "_s + aMessage;
  }
  TMainInterf* MainScreen() const override { return Main; }
  IRoomControlEntry* RoomControlEntry() const override { return Entry ? Entry : IRoomHost::RoomControlEntry(); }

  // --- IUserRoomScreen ---
  bool isUserDone(const TUser& aUser) const override { return !NotDone.contains(aUser.ID()); }

  // --- IRoomScreen (what the framework does not ask records or answers plainly) ---
  quint32 ServerRoomId() const override { return ServerId; }
  void prepareParamsExData(ICustomExData&) override { Trace << u"prepareParamsExData"_s; }
  TUser* RoomUser() override { return Me.get(); }
  TUser* findUserByID(quint32) override { return nullptr; }
  // Not in the list of open screens: no opening finds it.
  bool AnswersLookupId(const QString&) const override { return false; }
  TRoomState RoomState() const override { return TRoomState::rsNone; }
  bool Restored() const override { return IsRestored; }
  TControlRequestMode RequestMode() const override { return Mode; }
  bool IsDevelopment() const override { return DevLoader; }
  QString RoomName() const override { return u"room"_s; }
  quint32 RoomConfigID() const override { return 0; }
  std::optional<bool> RoomFlag(const QString&) const override { return std::nullopt; }
  TRoomKind RoomKind() const override { return TRoomKind::Custom; }
  void managerChanged(quint32 aID) override { Trace << u"managerChanged "_s + QString::number(aID); }
  void roomSynchronize(const QString& aID,
                       const QString& aSender,
                       const QString& aConf,
                       const QString& aUserPrivate,
                       const QString& aPlayerPrivate,
                       bool aInternal) override
  {
    Trace << u"roomSynchronize "_s + QStringList{aID, aSender, aConf, aUserPrivate, aPlayerPrivate}.join(u'|')
                 + (aInternal ? u" internal"_s : QString());
  }
  void Downtime(const QString& aParam) override { Trace << u"Downtime "_s + aParam; }
  TUser* userConnect(const QString& aKey, std::unique_ptr<TUser>, const QString&, const QString&, bool) override
  {
    Trace << u"userConnect "_s + aKey;
    return nullptr;
  }
  void userDisconnect(const QString& aKey) override { Trace << u"userDisconnect "_s + aKey; }
  TUser* findUserByName(const QString&) override { return nullptr; }
  bool RunNotificationIntercept(const QString&, const QStringList&) override { return false; }
  TRoomMode RoomMode() const override { return RoomMode_; }
  bool isManager() const override { return Manager; }

private:
  MainLoop& fLoop;
  std::unique_ptr<TScriptEngine> fEngine;
};

} // namespace room_fakes
