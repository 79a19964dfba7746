// The stand-in room screen of a room control that a script makes itself ("Create()"): no
// screen, no user, no loader, no network thread. Such a control keeps members and intercepts
// like any other, never serves a room and sends nothing.
#include "core/ScriptException.h"
#include "rooms/RoomControl.h"
#include "rooms/RoomHost.h"
#include "scripter/ScriptMainLoop.h"

namespace {

// Gives a room control without a screen a host that answers with null objects, empty strings, zero
// or false, and refuses requests without calling back. CreateDetachedWith finds the script main
// loop, makes this host, lets the given maker build the control on it and then hands the host to
// the control, which owns it from there on. CreateDetached does this for a plain TCustomRoomCtrl.
// The loop is the one real object the host supplies; it is held by reference and must outlive the
// host.
class TDetachedRoomHost final : public IRoomHost {
public:
  explicit TDetachedRoomHost(MainLoop& aLoop) : fLoop(aLoop) {}

  // --- IRoomHost ---
  TObject* HostObject() override { return nullptr; }
  MainLoop& Loop() override { return fLoop; }
  bool HasDevelopmentLoader() const override { return false; }
  bool DevelopmentLoaderHasServer() const override { return false; }
  QString LoaderTitle() override { return QString(); }
  QString LoaderDescription() override { return QString(); }
  IRoomHost* DevelopmentServer() override { return nullptr; }
  // Null although a control is built on this host: the host is never told of its control, so code
  // going from host to control must handle null here.
  TCustomRoomCtrl* RoomControl() override { return nullptr; }
  quint32 InterfIDNum() const override { return 0; }
  QString Login() const override { return QString(); }
  std::optional<QString> NetworkLogin() const override { return std::nullopt; }
  // The request is refused at once and the reply callback is dropped uncalled, so a caller learns
  // of it only from the result.
  bool SendRequest(const QString&, const TVariantDynArray&, std::function<void(TRequestReply&)>, bool) override
  {
    return false;
  }
  // As with SendRequest, false is the whole answer: neither event is fired.
  bool QueuePackageRequest(
      const QString&, const TVariantDynArray&, const QString&, TGetInterfaceEvent, TRequestEvent) override
  {
    return false;
  }
  bool CachedProgramLoaded() const override { return false; }
  void Close(bool) override {}
  QString Title() override { return QString(); }
  QString Description() override { return QString(); }
  qint32 ConfigNumber() override { return 0; }
  QString CommonConf() const override { return QString(); }
  QString PrivateConf() const override { return QString(); }
  bool userPrivateExists() const override { return false; }
  TScriptEngine* ScriptEngine() override { return nullptr; }
  void ScriptTimeOut(THtScriptParser*) override {}
  void registerExDataParams() override {}
  void doneExData() override {}
  void exDataClearItems() override {}
  void statusExDataReset() override {}
  void PostPrepare() override {}
  void PostDone() override {}
  void PostChangeManager() override {}
  void changeRoomMode() override {}
  bool SoundsEnabled() const override { return false; }
  bool TextExists(const QString&) const override { return false; }
  void ScriptError(const QString&, const QString&) override {}
  TMainInterf* MainScreen() const override { return nullptr; }

  // --- IUserRoomScreen ---
  bool isUserDone(const TUser&) const override { return false; }

  // --- IRoomScreen ---
  quint32 ServerRoomId() const override { return 0; }
  void prepareParamsExData(ICustomExData&) override {}
  TUser* RoomUser() override { return nullptr; }
  TUser* findUserByID(quint32) override { return nullptr; }
  // Never an open screen: no opening finds it.
  bool AnswersLookupId(const QString&) const override { return false; }
  TRoomState RoomState() const override { return TRoomState::rsNone; }
  bool Restored() const override { return false; }
  // The same mode CreateDetached gives its control.
  TControlRequestMode RequestMode() const override { return TControlRequestMode::crmInternet; }
  bool IsDevelopment() const override { return false; }
  QString RoomName() const override { return QString(); }
  quint32 RoomConfigID() const override { return 0; }
  // No value, rather than false, lets a caller tell an unknown flag from one that is off.
  std::optional<bool> RoomFlag(const QString&) const override { return std::nullopt; }
  TRoomKind RoomKind() const override { return TRoomKind::Custom; }
  void managerChanged(quint32) override {}
  void roomSynchronize(const QString&, const QString&, const QString&, const QString&, const QString&, bool) override {}
  void Downtime(const QString&) override {}
  // The unique_ptr is taken by value, so the passed user is destroyed with the call; a raw pointer
  // the caller kept to it would dangle. Null tells that no member was added.
  TUser* userConnect(const QString&, std::unique_ptr<TUser>, const QString&, const QString&, bool) override
  {
    return nullptr;
  }
  void userDisconnect(const QString&) override {}
  TUser* findUserByName(const QString&) override { return nullptr; }
  bool RunNotificationIntercept(const QString&, const QStringList&) override { return false; }
  // The same mode TCustomRoomConfig::GetMode gives while no mode parameter is registered.
  TRoomMode RoomMode() const override { return TRoomMode::rmNew; }
  bool isManager() const override { return false; }

private:
  MainLoop& fLoop;
};

} // namespace

TCustomRoomCtrl* TCustomRoomCtrl::CreateDetached()
{
  return CreateDetachedWith([](IRoomHost* aHost) {
    return new TCustomRoomCtrl(aHost, TControlRequestMode::crmInternet, QString(), 0, nullptr);
  });
}

TCustomRoomCtrl* TCustomRoomCtrl::CreateDetachedWith(const std::function<TCustomRoomCtrl*(IRoomHost* aHost)>& aMake)
{
  MainLoop* loop = ScriptMainLoop();
  // Tested before anything is made, since the host keeps a reference, which cannot stand for a
  // missing loop.
  if (!loop)
    throw EHtScriptException(QStringLiteral("Asynchronous calls need the main loop"));
  auto host = std::make_unique<TDetachedRoomHost>(*loop);
  // The maker gets a plain pointer while the unique_ptr still owns the host, so a maker that
  // throws leaves no host behind. It must return a control, as the result is used at once.
  auto* control = aMake(host.get());
  // Moving the unique_ptr does not move the host itself, so the pointer given to the control's
  // constructor stays valid.
  control->fOwnedHost = std::move(host);
  return control;
}
