// TCustomExDataItem: see CustomExDataItem.h.
#include "games/CustomExDataItem.h"

#include "config/ConfigError.h"
#include "config/ConfigParam.h"
#include "core/ObjectValue.h"
#include "core/TypeCast.h"
#include "games/CustomExData.h"
#include "games/CustomExDataMover.h"
#include "games/CustomExData_p.h"
#include "games/GameRoomConfig.h"
#include "games/Player.h"
#include "media/BitMapImage.h"
#include "rooms/RoomChanger.h"
#include "rooms/RoomConfig.h"
#include "rooms/RoomInterf.h"
#include "scripter/ScriptErrorReport.h"
#include "scripter/ScriptFunc.h"
#include "scripter/ScriptParser.h"

using namespace Qt::StringLiterals;

namespace {

// The change query of a private parameter: every change passes.
const char kAllowAllKey = 0;
// A sender that is no room changer is passed over without a verdict.
void allowAll(TObject* aSender)
{
  if (auto* changer = dynamic_cast<TCustomRoomChanger*>(aSender))
    changer->SetAllow(true);
}

// The player of the local user in the parameter's game room; nullptr outside one.
TObject* localPlayer(const TConfigParam& aParam)
{
  // A parameter managed by anything but a game room configuration has no local player, so a
  // comparison with its own player fails.
  const auto* config = dynamic_cast<const TGameRoomConfig*>(aParam.manager());
  return config ? static_cast<TObject*>(config->myPlayer()) : nullptr;
}

} // namespace

TBitMapImage* TExDataImageEvent::operator()(TObject* aArgument) const
{
  TScriptFunc* func = runnable();
  if (!func)
    return nullptr;
  TVariant result;
  RunScriptHandler(*func->Owner, [&] { result = func->Owner->RunFunction(func, {VarFromObject(aArgument)}); });
  // The picture comes back as a plain pointer that the caller must not free; updateImage makes its
  // own copy.
  return dynamic_cast<TBitMapImage*>(VarToObject(result));
}

void exDataSetChangeQuery(TConfigParam& aParam, const TConfigNotifyEvent& aHandler, bool aCloseAfter)
{
  // The availability is raised just for the assignment and then put back, or lowered for good when
  // aCloseAfter is set. Open before gives open with false and closed with true; closed before ends
  // closed in both cases.
  const bool open = aParam.availableChangeQueryEvent();
  aParam.setAvailableChangeQueryEvent(true);
  aParam.SetOnChangeQuery(aHandler);
  aParam.setAvailableChangeQueryEvent(open && !aCloseAfter);
}

bool exDataInRoomConfig(const TConfigParam& aParam)
{
  // A parameter without a manager gives false too, since the cast passes null through.
  return dynamic_cast<TCustomRoomConfig*>(aParam.manager()) != nullptr;
}

TConfigNotifyEvent exDataAllowAll()
{
  return TConfigNotifyEvent(&allowAll, &kAllowAllKey);
}

// A request for private data starts as kOwnPrivateData; UpdateData and Arm correct it once the
// private parameter's player is known. That parameter comes later, through Setprivate. The data's
// synchronisation flags are read here once, so raising them afterwards does not change this item's
// public parameter.
TCustomExDataItem::TCustomExDataItem(TCustomExData* aOwner, TConfigParam* aParam, bool aPrivateDataExists)
    : fOwner(aOwner), fParam(aParam), fPrivateDataState(aPrivateDataExists ? kOwnPrivateData : kNoPrivateData)
{
  // 2. Only parameters of a room configuration travel.
  if (aParam && exDataInRoomConfig(*aParam))
    bindParam(*aParam, aOwner && aOwner->HalfSynchd(), aOwner && aOwner->StepSynchd());
}

TCustomExDataItem::~TCustomExDataItem()
{
  fDone = false;
  // The engine goes before the panel is told, so a panel that asks for it in itemReleased gets
  // null.
  dropEngine();
  if (auto* panel = dynamic_cast<IExDataPanel*>(fPanel.object()))
    panel->itemReleased();
  // Only a parameter still bound to this item is detached; another's binding stays.
  if (TConfigParam* param = Param(); param && param->Obj() == this)
    param->eraseObject();
  if (TConfigParam* priv = PrivateParam())
    priv->eraseObject();
}

// The two settings are independent: the direction is half or both ways, and step synchronisation
// is added on top of either.
void TCustomExDataItem::bindParam(TConfigParam& aParam, bool aHalf, bool aStep)
{
  if (aHalf)
    aParam.halfSynch();
  else
    aParam.setParamSynchModes(kBothWays);
  if (aStep)
    aParam.stepSynch();
  aParam.OnChanged = TConfigNotifyEvent([](TObject*) {});
}

// Null when the item was made without data or the data are gone, so callers must test it before
// use.
TCustomExData* TCustomExDataItem::Owner() const
{
  return cachedCast<TCustomExData>(fOwner.object());
}

IConfigExData* TCustomExDataItem::exData() const
{
  return Owner();
}

TConfigParam* TCustomExDataItem::Param() const
{
  return dynamic_cast<TConfigParam*>(fParam.object());
}

TConfigParam* TCustomExDataItem::PrivateParam() const
{
  return dynamic_cast<TConfigParam*>(fPrivate.object());
}

QString TCustomExDataItem::name() const
{
  const TConfigParam* param = Param();
  return param ? param->Name() : QString();
}

void TCustomExDataItem::Setprivate(TConfigParam* aParam)
{
  if (aParam == PrivateParam())
    return;
  fPrivate.reset(aParam);
  // Null only drops the reference; the parameter bound before is not touched.
  if (!aParam)
    return;
  if (aParam->ParamType() != TConfigParamType::cpDynArr)
    throw EConfigError(u"TCustomExDataItem.private: Invalid type param!"_s);
  const TCustomExData* data = Owner();
  // The item's own flags count here beside the data's, because halfSynch and stepSynch can be
  // called on the item after its construction. They must be called before this point to have an
  // effect, and they do not alter the public parameter, which the constructor bound by the data's
  // flags alone.
  bindParam(*aParam, fHalfSynch || (data && data->HalfSynchd()), fStepSynch || (data && data->StepSynchd()));
}

void TCustomExDataItem::Arm()
{
  TCustomExData* data = Owner();
  // 1.
  fDone = true;
  // The change event marks the data changed while both live.
  const TConfigNotifyEvent markChanged([ref = TLiveRef<TObject>(data)](TObject*) {
    if (auto* owner = dynamic_cast<TCustomExData*>(ref.object()))
      owner->SetChanged(true);
  });
  // 2.
  if (TConfigParam* param = Param()) {
    // Values written while the game was being set up must not count as changes, so the mark is
    // cleared before the real handler replaces the empty one.
    param->setChanged(false);
    param->OnChanged = markChanged;
    // The final true leaves the query unavailable once the handler is in place.
    exDataSetChangeQuery(*param,
                         TConfigNotifyEvent([ref = TLiveRef<TObject>(this)](TObject* aSender) {
                           // When the item is gone or the sender is no room changer, the handler
                           // returns without a verdict.
                           auto* item = dynamic_cast<TCustomExDataItem*>(ref.object());
                           auto* changer = dynamic_cast<TCustomRoomChanger*>(aSender);
                           if (item && changer)
                             item->changeQuery(changer);
                         }),
                         true);
  }
  // 3.
  TConfigParam* priv = PrivateParam();
  if (priv) {
    priv->OnChanged = markChanged;
    // Private changes all pass; only the public parameter goes through changeQuery.
    exDataSetChangeQuery(*priv, exDataAllowAll(), true);
  }
  // 4.
  if (fPrivateDataState == kOthersPrivateData && priv && priv->Player() && priv->Player() == localPlayer(*priv))
    fPrivateDataState = kOwnPrivateData;
}

void TCustomExDataItem::UpdateData()
{
  const TCustomExData* data = Owner();
  const TConfigParam* priv = PrivateParam();
  // Own turns into others' on a client once the private parameter belongs to someone else. A hand
  // of player B seen by player A goes from 1 to 2 here, while on the serving instance it stays 1.
  // Arm turns 2 back into 1 when the parameter's player is the local one.
  if (data && data->GetInitialized() && fPrivateDataState == kOwnPrivateData && !data->isServer() && priv
      && priv->Player() && priv->Player() != localPlayer(*priv))
    fPrivateDataState = kOthersPrivateData;
  // The engine runs after the state is settled, so it sees the corrected value.
  if (auto* engine = dynamic_cast<IExDataEngine*>(Engine()))
    engine->Update();
}

void TCustomExDataItem::Clear()
{
  // Does nothing before Arm or on a second call in a row.
  if (!fDone)
    return;
  fDone = false;
  // Dropped before the parameters are reset, so that the engine does not meet default values.
  dropEngine();
  if (TConfigParam* param = Param())
    param->ResetToDefaultValue();
  if (TConfigParam* priv = PrivateParam())
    priv->ResetToDefaultValue();
}

void TCustomExDataItem::Over()
{
  if (auto* engine = dynamic_cast<IExDataEngine*>(Engine()))
    engine->Over();
}

// --- Engine ---

TObject* TCustomExDataItem::Engine() const
{
  // At most one of the two is set, as each setter calls dropEngine first. A shared engine freed by
  // its owner reads as null here, although EngineShared stays true.
  return fOwnEngine ? fOwnEngine.get() : fSharedEngine.object();
}

void TCustomExDataItem::dropEngine()
{
  fOwnEngine.reset();
  fSharedEngine.reset();
  fEngineShared = false;
}

void TCustomExDataItem::SetEngine(std::unique_ptr<TObject> aEngine)
{
  dropEngine();
  fOwnEngine = std::move(aEngine);
}

void TCustomExDataItem::shareEngine(TObject* aEngine)
{
  // An item handed its own engine keeps it. Going on would free the object in dropEngine and then
  // store a reference to it.
  if (aEngine == fOwnEngine.get())
    return;
  dropEngine();
  fSharedEngine.reset(aEngine);
  fEngineShared = true;
}

// --- Judging ---

bool TCustomExDataItem::isExternalChange(const TCustomRoomChanger* aChanger) const
{
  const TCustomExData* data = Owner();
  TCustomRoomInterf* room = data ? data->RoomScreen() : nullptr;
  // The local user's own change is never external, so it is judged here.
  if (!room || !aChanger || aChanger->User() == room->User())
    return false;
  const bool developmentServer = room->HasDevelopmentLoader() && !room->DevelopmentLoaderHasServer();
  // Another member's change is judged here only by the instance that serves the room; a client
  // takes it as decided. With a development loader that has no server, it counts as external even
  // on a serving instance.
  return developmentServer || !room->Room() || !room->Room()->isServer();
}

void TCustomExDataItem::changeQuery(TCustomRoomChanger* aChanger)
{
  if (aChanger)
    aChanger->SetAllow(true);
}

void TCustomExDataItem::judgeChange(TCustomRoomChanger& aChanger,
                                    const std::function<TMoverList()>& aMovers,
                                    const QString& aRefusal)
{
  // 1. and 3.
  aChanger.SetAllow(true);
  TCustomExData* data = Owner();
  // The verdict is already allowed, so this return and an empty mover list both let the change
  // pass. aMovers is called only after these tests, so no movers are built for a change that is
  // not judged.
  if (isExternalChange(&aChanger) || !data || !data->GetInitialized() || !data->onMoveQuery.Func())
    return;
  // 2. Every move is asked; the first refusal decides.
  for (const std::unique_ptr<TCustomExDataMover>& mover : aMovers()) {
    data->onMoveQuery(mover.get());
    if (!mover->Allow()) {
      // A blank error counts as none: two spaces give aRefusal, while any other text is passed on
      // untrimmed.
      aChanger.SetError(mover->Error().trimmed().isEmpty() ? aRefusal : mover->Error());
      aChanger.SetAllow(false);
      return;
    }
  }
}

// --- Panel and pictures ---

TObject* TCustomExDataItem::Panel() const
{
  return fPanel.object();
}

void TCustomExDataItem::setExPanel(TObject* aPanel)
{
  fPanel.reset(aPanel);
}

void TCustomExDataItem::SetbackgroundColor(qint32 aValue)
{
  // Stored even without a panel; setExPanel does not pass it on, so a panel attached later has to
  // read it.
  fBackgroundColor = aValue;
  if (auto* panel = dynamic_cast<IExDataPanel*>(fPanel.object()))
    panel->SetBackgroundColor(aValue);
}

void TCustomExDataItem::SetdrawImageMode(qint32 aValue)
{
  // Unlike the background colour, an unchanged value is not sent to the panel again.
  if (aValue == fDrawImageMode)
    return;
  fDrawImageMode = aValue;
  if (auto* panel = dynamic_cast<IExDataPanel*>(fPanel.object()))
    panel->SetDrawImageMode(aValue);
}

// The mode is kept by the panel and not by the item, so a panel must be attached before setting it
// has an effect.
quint8 TCustomExDataItem::focusablemode() const
{
  const auto* panel = dynamic_cast<const IExDataPanel*>(fPanel.object());
  return panel ? panel->FocusableMode() : quint8(TFocusableMode::fmDisableForAll);
}

void TCustomExDataItem::Setfocusablemode(quint8 aValue)
{
  if (auto* panel = dynamic_cast<IExDataPanel*>(fPanel.object()))
    panel->SetFocusableMode(aValue);
}

void TCustomExDataItem::updateImage(TObject* aElement)
{
  auto* element = dynamic_cast<IExDataImageElement*>(aElement);
  if (!element)
    return;
  // A script routine replaces getImage entirely: when it gives no picture, getImage is not tried.
  const TBitMapImage* picture = onGetImage.Func() ? onGetImage(this) : getImage(this);
  // Pictures are compared by address, so one redrawn in place under the same pointer is not copied
  // again.
  if (picture == element->PictureSource() && element->HasPictureCopy())
    return;
  // The element owns its copy, so it does not depend on the source staying alive. No picture
  // clears the copy it held.
  element->SetPictureCopy(picture, picture ? picture->Copy() : nullptr);
  element->Repaint();
}

void TCustomExDataItem::paint(TObject*) {}

TBitMapImage* TCustomExDataItem::getImage(TObject*)
{
  return nullptr;
}

TObject* TCustomExDataItem::Focused()
{
  return nullptr;
}

TObject* TCustomExDataItem::firstSelected()
{
  return nullptr;
}

void TCustomExDataItem::unselectAll() {}
