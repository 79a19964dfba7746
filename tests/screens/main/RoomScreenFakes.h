// Room screens and windows for tests, before the room library has its own: a room window (the
// base window with a panel as its container), a room screen whose state, flags and identity
// the test sets and whose start and calls go to the trace, and the factories that make them,
// one per kind, to hand to TMainInterf::SetRoomFactory.
//
// A fake room's Id is its kind's prefix, "_" and the name as a room keeps it (without its "@",
// roomNameOfKind); its uniqueID adds "_" and the server id (also 0), and it answers the opening
// lookup by the rule every room screen answers it by (roomAnswersLookupId). A room opened as
// "@<name>" is a development room with the loader of its kind over <name>, loaded as it opens.
#pragma once

#include "cross_controls/forms/MirvoForm.h"
#include "platform/GuiPlatform.h"
#include "platform/NativeControl.h"
#include "screens/dialogs/RoomDev.h"
#include "screens/gui/GuiInterf.h"
#include "screens/main/RoomFactories.h"
#include "scripter/ClassBuilder.h"
#include "tests/screens/base/ScreenFakes.h"

#include <QMap>

#include <memory>
#include <optional>

namespace screen_fakes {

// A room window: the base window with one panel, its container.
class TFakeRoomForm : public TMirvoForm {
public:
  TFakeRoomForm() : fContainer(TGuiPlatform::installed()->createNativeControl(TNativeKind::Panel))
  {
    fContainer->setNativeParent(&NativeWindow());
  }
  TNativeControl* Container() const override { return fContainer.get(); }

private:
  std::unique_ptr<TNativeControl> fContainer;
};

inline QString roomKindText(TRoomKind aKind)
{
  return kRoomKindPrefix[std::size_t(aKind)].toString();
}

// The Id of a room of the kind opened with the name.
inline QString fakeRoomId(TRoomKind aKind, const QString& aName)
{
  return roomKindText(aKind) + u'_' + roomNameOfKind(aKind, aName.startsWith(u'@') ? aName.mid(1) : aName);
}

// The development loader of a room of the kind.
inline std::unique_ptr<TCustomRoomDev> roomDevLoader(TRoomKind aKind, TGuiInterf* aScreen, const QString& aName)
{
  switch (aKind) {
  case TRoomKind::Custom: return std::make_unique<TCustomRoomDev>(aScreen, aName);
  case TRoomKind::User: return std::make_unique<TUserRoomDev>(aScreen, aName);
  case TRoomKind::Chat: return std::make_unique<TChatRoomDev>(aScreen, aName);
  case TRoomKind::Game: return std::make_unique<TGameRoomDev>(aScreen, aName);
  }
  return nullptr;
}

// When set, each development room opened takes this id as its server identifier and raises it
// by one, as development instances take their own user's ID (so that two instances of one
// room differ); unset, a development room takes the start's id like any other.
inline std::optional<quint32>& nextDevelopmentUserId()
{
  static std::optional<quint32> id;
  return id;
}

// A room screen of a kind. It is initialised at once (SetReady(false) makes it one still
// loading), in state rsNone, online, not restored, not a development room.
class TFakeRoomScreen : public TGuiInterf, public IRoomScreen {
public:
  TFakeRoomScreen(TRoomKind aKind, const TRoomStart& aStart)
      : TGuiInterf(aStart.Form, *aStart.Container, fakeRoomId(aKind, aStart.Name)), Kind(aKind), Start(aStart),
        Mode(aStart.Mode), ServerId(aStart.ServerId)
  {
    SetInterfInitialized(true);
    if (aStart.Name.startsWith(u'@')) {
      Development = true;
      if (std::optional<quint32>& id = nextDevelopmentUserId())
        ServerId = (*id)++;
    }
    trace() << u"open "_s + GetuniqueID() + (aStart.Replaced ? u" replacing"_s : QString());
    // The earlier screen gives its window up to this one and goes.
    if (aStart.Replaced) {
      aStart.Replaced->ClearScreenForm();
      aStart.Replaced->Close(true);
    }
    if (Development) {
      fDev = roomDevLoader(aKind, this, RoomName());
      fDev->Load();
    }
  }

  static const TClassInfo& ScriptClassInfo()
  {
    static const TFiledClass filed(
        TClassBuilder<TFakeRoomScreen>(u"TFakeRoomScreen"_s, u"tests"_s, &TGuiInterf::ScriptClassInfo()).Build());
    return filed.Info;
  }

  void SetReady(bool aValue) { SetInterfInitialized(aValue); }

  // --- TGuiInterf ---
  QString GetuniqueID() const override { return Id() + u'_' + QString::number(ServerId); }
  void setFocus() override { trace() << u"focus "_s + GetuniqueID(); }
  void ClientDevelopmentStart() override { trace() << u"client start "_s + GetuniqueID(); }

  // --- IRoomScreen ---
  quint32 ServerRoomId() const override { return ServerId; }
  void prepareParamsExData(ICustomExData&) override {}
  TUser* RoomUser() override { return Own; }
  TUser* findUserByID(quint32 aId) override
  {
    for (TUser* user : std::as_const(Members))
      if (user->ID() == aId)
        return user;
    return nullptr;
  }
  bool AnswersLookupId(const QString& aId) const override
  {
    return roomAnswersLookupId(aId, Kind, Mode, Id(), GetuniqueID());
  }
  TRoomState RoomState() const override { return State; }
  bool Restored() const override { return IsRestored; }
  TControlRequestMode RequestMode() const override { return Mode; }
  bool IsDevelopment() const override { return Development; }
  QString RoomName() const override { return Start.Name.startsWith(u'@') ? Start.Name.mid(1) : Start.Name; }
  quint32 RoomConfigID() const override { return ConfigId; }
  std::optional<bool> RoomFlag(const QString& aName) const override
  {
    const auto it = Flags.constFind(aName);
    return it == Flags.cend() ? std::nullopt : std::optional<bool>(*it);
  }
  void startGame() override { trace() << u"start game "_s + GetuniqueID(); }
  TRoomKind RoomKind() const override { return Kind; }
  void managerChanged(quint32 aID) override
  {
    trace() << u"manager "_s + QString::number(aID) + u" in "_s + GetuniqueID();
  }
  void roomSynchronize(const QString& aID,
                       const QString& aSender,
                       const QString& aConf,
                       const QString& aUserPrivate,
                       const QString& aPlayerPrivate,
                       bool aInternal) override
  {
    trace() << u"synch "_s
                   + QStringList{aID, aSender, aConf, nullable(aUserPrivate), nullable(aPlayerPrivate)}.join(u'|')
                   + (aInternal ? u" internal"_s : QString()) + u" in "_s + GetuniqueID();
  }
  void Downtime(const QString& aParam) override { trace() << u"downtime "_s + aParam + u" in "_s + GetuniqueID(); }
  void gameStarted(const QString& aConfig, const QString& aPrivate) override
  {
    trace() << u"game started "_s + aConfig + u'|' + nullable(aPrivate) + u" in "_s + GetuniqueID();
  }
  TUser* userConnect(const QString& aKey,
                     std::unique_ptr<TUser> aUser,
                     const QString& aPrivate,
                     const QString& aPublic,
                     bool aControl) override
  {
    trace() << u"connect "_s + aKey + u'|' + nullable(aPrivate) + u'|' + nullable(aPublic)
                   + (aControl ? u" control"_s : QString()) + u" in "_s + GetuniqueID();
    TUser* user = aUser.get();
    Members.insert(aKey.toLower(), user);
    fOwnedMembers.push_back(std::move(aUser));
    return user;
  }
  void userDisconnect(const QString& aKey) override
  {
    trace() << u"disconnect "_s + aKey + u" in "_s + GetuniqueID();
    Members.remove(aKey.toLower());
  }
  TUser* findUserByName(const QString& aKey) override { return aKey == u"*" ? nullptr : Members.value(aKey.toLower()); }
  bool HasChatPanel() const override { return ChatPanel; }
  void addTextMessage(TUser* aSender, TUser* aAddressee, const QString& aText, bool aNotify) override
  {
    trace() << u"text "_s + userId(aSender) + u' ' + userId(aAddressee) + u' ' + aText
                   + (aNotify ? u" notify"_s : QString()) + u" in "_s + GetuniqueID();
  }
  void
  addVoiceMessage(TUser* aSender, TUser* aAddressee, const QString& aData, bool aNew, bool aLast, bool aNotify) override
  {
    trace() << u"voice "_s + userId(aSender) + u' ' + userId(aAddressee) + u' ' + aData + (aNew ? u" new"_s : QString())
                   + (aLast ? u" last"_s : QString()) + (aNotify ? u" notify"_s : QString()) + u" in "_s
                   + GetuniqueID();
  }
  bool RunNotificationIntercept(const QString& aName, const QStringList& aParams) override
  {
    if (!Intercepts.contains(aName.toLower()))
      return false;
    trace() << u"intercept "_s + aName + u'(' + aParams.join(u',') + u") in "_s + GetuniqueID();
    return true;
  }
  TRoomMode RoomMode() const override { return Mode_; }
  bool isManager() const override { return Manager; }
  bool HasMyPlayer() const override { return Plays; }
  bool MyPlayerIsLoser() const override { return Lost; }

  // A null text shows as "nil" in the trace.
  static QString nullable(const QString& aText) { return aText.isNull() ? u"nil"_s : aText; }
  // A user shows as its ID in the trace, none as "nil".
  static QString userId(const TUser* aUser) { return aUser ? QString::number(aUser->ID()) : u"nil"_s; }

  const TRoomKind Kind;
  // What the opening gave the constructor.
  const TRoomStart Start;
  TControlRequestMode Mode;
  quint32 ServerId;
  TRoomState State = TRoomState::rsNone;
  bool IsRestored = false;
  bool Development = false;
  quint32 ConfigId = 0;
  // The room's Boolean configuration values by full name ("i__.done", ...).
  QMap<QString, bool> Flags;
  // The room's own user (the test owns it); nullptr: none.
  TUser* Own = nullptr;
  // The members by key in lower case (findUserByName); the ones userConnect gave are owned by
  // the screen, others by the test.
  QMap<QString, TUser*> Members;
  bool ChatPanel = false;
  // The names of the room's notification intercepts, in lower case.
  QStringList Intercepts;
  TRoomMode Mode_ = TRoomMode::rmWaiting;
  bool Manager = false;
  bool Plays = false;
  bool Lost = false;

private:
  std::vector<std::unique_ptr<TUser>> fOwnedMembers;
};

// The factory of a kind: a TFakeRoomForm and a TFakeRoomScreen. A screen is of the kind's class
// when its kind is that kind or one made from it (custom, user, chat, game: each the class of
// the one before it, as the room classes derive).
inline TRoomFactory fakeRoomFactory(TRoomKind aKind)
{
  TRoomFactory factory;
  factory.CreateWindow = [] { return new TFakeRoomForm(); };
  factory.CreateScreen = [aKind](const TRoomStart& aStart) -> TGuiInterf* {
    return new TFakeRoomScreen(aKind, aStart);
  };
  factory.IsKind = [aKind](const TGuiInterf& aScreen) {
    const auto* room = dynamic_cast<const TFakeRoomScreen*>(&aScreen);
    return room && isRoomOfKind(room->Kind, aKind);
  };
  return factory;
}

} // namespace screen_fakes
