// Stand-ins for the screens' tests: game data objects that record what is asked of them, a
// screen whose script comes from data/sources/<name>.pas and which records its boxes and hooks,
// and a room screen that counts its preparation events.
#pragma once

#include "appcore/OpenScreenList.h"
#include "appcore/TextManager.h"
#include "config/ConfigParam.h"
#include "core/Object.h"
#include "net/User.h"
#include "screens/base/CustomInterf.h"
#include "screens/base/ExData.h"
#include "screens/main/RoomScreen.h"
#include "scripter/ClassBuilder.h"
#include "scripter/ScriptEngine.h"

#include <QFile>
#include <QStringList>

#include <functional>

namespace screen_fakes {

using namespace Qt::StringLiterals;

// What the fakes were asked, in order, shared by every fake of a test.
inline QStringList& trace()
{
  static QStringList lines;
  return lines;
}

// A game data object of one kind ("custom", "cards", "board", "dice").
class TFakeExData : public TObject, public ICustomExData {
public:
  TFakeExData(QString aKind, const QString& aName, const TCardsBits& aBits)
      : Kind(std::move(aKind)), Bits(aBits), fName(aName.toLower().trimmed())
  {
    AutoReset = Kind != u"dice"_s;
  }
  ~TFakeExData() override { trace() << u"free "_s + fName; }

  TObject& Object() override { return *this; }
  QString Name() const override { return fName; }
  bool Changed() const override { return IsChanged; }
  void SetChanged(bool aValue) override { IsChanged = aValue; }
  TConfigParam* StatusParam() const override { return Status; }
  bool StatusAutoReset() const override { return AutoReset; }
  bool PrivateDataExists() const override { return KeepsPrivateData; }
  void InitConfig(TConfigParam* aPrivateData, TConfigParam* aStatusData) override
  {
    Private = aPrivateData;
    Status = aStatusData;
  }
  void SetOnPrepareParams(TPrepareParamsEvent aEvent) override { fOnPrepareParams = std::move(aEvent); }
  void UpdateData() override { trace() << u"update "_s + fName; }
  void Clear() override { trace() << u"clear "_s + fName; }
  void Over() override { trace() << u"over "_s + fName; }
  void Done() override { trace() << u"done "_s + fName; }
  void registerParams() override
  {
    trace() << u"register "_s + fName;
    if (fOnPrepareParams)
      fOnPrepareParams(*this);
  }
  bool HasPrepareEvent() const { return bool(fOnPrepareParams); }

  QString Kind;
  TCardsBits Bits;
  bool IsChanged = false;
  bool AutoReset = true;
  bool KeepsPrivateData = false;
  TConfigParam* Status = nullptr;
  TConfigParam* Private = nullptr;

private:
  QString fName;
  TPrepareParamsEvent fOnPrepareParams;
};

inline TExDataMaker makerOf(const QString& kind)
{
  return [kind](TCustomInterf&, const QString& name, const TCardsBits& bits) {
    return std::make_unique<TFakeExData>(kind, name, bits);
  };
}

// The fakes as the makers of all four kinds, for the scope's lifetime.
struct TFakeExDataKinds {
  TExDataClassScope Custom{QString::fromUtf16(kCustomExDataClass), makerOf(u"custom"_s)};
  TExDataClassScope Cards{QString::fromUtf16(kCardsExDataClass), makerOf(u"cards"_s)};
  TExDataClassScope Board{QString::fromUtf16(kBoardExDataClass), makerOf(u"board"_s)};
  TExDataClassScope Dice{QString::fromUtf16(kDiceExDataClass), makerOf(u"dice"_s)};
};

// The routines a test adds to each engine its screens make (print, setOffline, ...).
using TEngineSetup = std::function<void(TScriptEngine& engine)>;
inline TEngineSetup& engineSetup()
{
  static TEngineSetup setup;
  return setup;
}

// A screen as the derived screens make one: it joins the open screens under its full
// identifier, loads the script data/sources/<name>.pas (nothing when there is none) and
// publishes itself as "self". Its boxes, hooks and OnClose go into the trace.
class TTestScreen : public TCustomInterf {
public:
  TTestScreen(TNativeControl& aHost, const QString& aId) : TCustomInterf(aHost, aId) { addOpenScreen(fullID(), this); }
  ~TTestScreen() override { trace() << u"free screen "_s + fullID(); }

  // Described as the screen base's child, so that scripts reach the base's members.
  static const TClassInfo& ScriptClassInfo()
  {
    static const TFiledClass filed(
        TClassBuilder<TTestScreen>(u"TTestScreen"_s, u"tests"_s, &TCustomInterf::ScriptClassInfo()).Build());
    return filed.Info;
  }

  // The folder the scripts come from.
  static QString& SourcesDir()
  {
    static QString dir;
    return dir;
  }

  void showMessageErr(const QString& aMsg) override
  {
    trace() << u"box "_s + aMsg;
    TCustomInterf::showMessageErr(aMsg);
  }
  using TCustomInterf::DestroyScript;
  // The error report of the screen.
  void Report(const QString& aOrigin, const QString& aMessage) { fsScriptError(aOrigin, aMessage); }
  using TCustomInterf::SetInterfInitialized;
  // The screen's store of named texts, as the script-built screens keep one.
  TTextManager* TextStore() const override { return &fTexts; }

protected:
  bool LoadSource(const QString& aScriptName, bool aReset) override
  {
    TCustomInterf::LoadSource(aScriptName, aReset);
    trace() << u"load "_s + aScriptName;
    QFile file(SourcesDir() + u'/' + aScriptName + u".pas"_s);
    if (!file.open(QIODevice::ReadOnly)) {
      fSource.clear();
      return false;
    }
    fSource = QString::fromUtf8(file.readAll());
    return true;
  }
  void PrepareParser(TScriptEngine& aParser) override
  {
    TCustomInterf::PrepareParser(aParser);
    aParser.Publish(u"self"_s, this, u"TCustomInterf"_s);
    if (engineSetup())
      engineSetup()(aParser);
  }
  void DoInitialized() override { trace() << u"initialized"_s; }
  void ShowWhenReady() override { trace() << u"show"_s; }
  void FireOnClose() override
  {
    trace() << u"onclose"_s;
    TCustomInterf::FireOnClose();
  }

private:
  mutable TTextManager fTexts;
};

// A room screen: its preparation events are counted.
class TTestRoomScreen : public TTestScreen, public IRoomScreen {
public:
  TTestRoomScreen(TNativeControl& aHost, const QString& aId, quint32 aServerId)
      : TTestScreen(aHost, aId), fServerId(aServerId)
  {}
  static const TClassInfo& ScriptClassInfo()
  {
    static const TFiledClass filed(
        TClassBuilder<TTestRoomScreen>(u"TTestRoomScreen"_s, u"tests"_s, &TTestScreen::ScriptClassInfo()).Build());
    return filed.Info;
  }
  quint32 ServerRoomId() const override { return fServerId; }
  void prepareParamsExData(ICustomExData& aData) override
  {
    trace() << u"prepare "_s + aData.Name() + u" in "_s + Id();
  }
  TUser* RoomUser() override { return Own; }
  TUser* findUserByID(quint32 aId) override
  {
    for (TUser* user : Others)
      if (user->ID() == aId)
        return user;
    return nullptr;
  }

  // Its uniqueID would be its id, "_" and its server id.
  bool AnswersLookupId(const QString& id) const override
  {
    return roomAnswersLookupId(id, RoomKind(), RequestMode(), Id(), Id() + u'_' + QString::number(fServerId));
  }
  TRoomState RoomState() const override { return State; }
  bool Restored() const override { return false; }
  TControlRequestMode RequestMode() const override { return TControlRequestMode::crmInternet; }
  bool IsDevelopment() const override { return false; }
  QString RoomName() const override { return Id(); }
  quint32 RoomConfigID() const override { return fServerId; }
  std::optional<bool> RoomFlag(const QString&) const override { return std::nullopt; }
  TRoomKind RoomKind() const override { return TRoomKind::Custom; }
  void managerChanged(quint32) override {}
  void roomSynchronize(const QString&, const QString&, const QString&, const QString&, const QString&, bool) override {}
  void Downtime(const QString&) override {}
  TUser* userConnect(const QString&, std::unique_ptr<TUser>, const QString&, const QString&, bool) override
  {
    return nullptr;
  }
  void userDisconnect(const QString&) override {}
  TUser* findUserByName(const QString&) override { return nullptr; }
  bool RunNotificationIntercept(const QString&, const QStringList&) override { return false; }
  TRoomMode RoomMode() const override { return TRoomMode::rmWaiting; }
  bool isManager() const override { return false; }

  TRoomState State = TRoomState::rsNone;
  // The room's own user and the users of its control (the test owns them).
  TUser* Own = nullptr;
  QList<TUser*> Others;

private:
  quint32 fServerId;
};

} // namespace screen_fakes
