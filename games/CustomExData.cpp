// TCustomExData and TExDataUpdateScope: see CustomExData.h.
#include "games/CustomExData.h"

#include "appcore/CoreGlobals.h"
#include "config/ConfigManager.h"
#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "core/Exception.h"
#include "core/VariantConvert.h"
#include "games/CustomExData_p.h"
#include "games/GameRoomLinks.h"
#include "media/AudioManager.h"
#include "rooms/RoomConfig.h"
#include "rooms/RoomInterf.h"

#include <exception>

using namespace Qt::StringLiterals;

namespace {

// Holds the items of one kind of game data and runs them through a game together: parameters are
// registered, items are armed, refreshed and cleared, and the cycle can start again. Arming raises
// the initialised flag, which the update bracket and the items' move checks depend on. A changed
// parameter only sets the changed flag; the next UpdateData passes over the items and lowers it.
// The status parameter reports through its own event. The owner is reached by casts, so the data
// also work with no screen at all.
bool animationProhibited()
{
  // A missing configuration, section or parameter reads as not prohibited.
  const TConfigSection* section = Conf ? Conf->findSection(u"accessibility") : nullptr;
  const TConfigParam* param = section ? section->find(u"prohibit_animation") : nullptr;
  return param && varToBoolean(param->GetValue());
}

} // namespace

TCustomExData::TCustomExData(TCustomInterf* aOwner, const QString& aName)
    : fName(aName.trimmed().toLower()), fOwner(aOwner), fIsServer(true)
{
  // Without a room screen or a room the initial true stays, so such data act as their own server.
  if (TCustomRoomInterf* room = RoomScreen(); room && room->Room())
    fIsServer = room->Room()->isServer();
}

TCustomExData::~TCustomExData()
{
  // Lowered before the items go, so that the bracket calls do nothing for code their destruction
  // may reach.
  fInitialized = false;
  // First to last; each item leaves the list before it goes, so that nothing reaches a freed one.
  for (std::unique_ptr<TCustomExDataItem>& item : fItems)
    std::unique_ptr<TCustomExDataItem>(std::move(item)).reset();
  fItems.clear();
}

TCustomRoomInterf* TCustomExData::RoomScreen() const
{
  return dynamic_cast<TCustomRoomInterf*>(fOwner);
}

IGameDataScreen* TCustomExData::GameScreen() const
{
  return dynamic_cast<IGameDataScreen*>(fOwner);
}

// --- Items ---

TCustomExDataItem* TCustomExData::Add(TConfigParam* aParam, bool aPrivateDataExists)
{
  fItems.push_back(std::make_unique<TCustomExDataItem>(this, aParam, aPrivateDataExists));
  return fItems.back().get();
}

void TCustomExData::Remove(IConfigExDataItem* aItem)
{
  const auto found =
      std::find_if(fItems.begin(), fItems.end(), [aItem](const auto& item) { return item.get() == aItem; });
  if (found == fItems.end())
    return;
  // Taken out first, so that the item is destroyed on return, when the list no longer holds its
  // slot.
  std::unique_ptr<TCustomExDataItem> taken = std::move(*found);
  fItems.erase(found);
}

void TCustomExData::copyEngine(TObject* aValue, TCustomExDataItem* aExc)
{
  for (const std::unique_ptr<TCustomExDataItem>& item : fItems)
    if (item.get() != aExc)
      item->shareEngine(aValue);
}

// Items read this flag when a parameter is bound, so it has to be raised before Add. Returning the
// object lets calls be chained.
TCustomExData* TCustomExData::halfSynch()
{
  fHalfSynch = true;
  return this;
}

TCustomExData* TCustomExData::stepSynch()
{
  fStepSynch = true;
  return this;
}

// --- Life cycle ---

void TCustomExData::registerParams()
{
  // Clear leaves this flag up, so a second game keeps the parameters of the first.
  if (fParamsRegistered)
    return;
  if (fPrepareParams)
    fPrepareParams(*this);
  onPrepareParams(this);
  // Raised last: an exception in the preparation leaves the data unregistered, and UpdateData
  // keeps doing nothing.
  fParamsRegistered = true;
}

void TCustomExData::InitConfig(TConfigParam* aPrivateData, TConfigParam* aStatusData)
{
  // 1.
  fPrivate.reset(aPrivateData);
  // The false keeps the query's availability as it was found.
  if (aPrivateData && exDataInRoomConfig(*aPrivateData))
    exDataSetChangeQuery(*aPrivateData, exDataAllowAll(), false);
  // 2. Only the serving instance's status travels, and it applies even while the room is locked.
  fStatus.reset(aStatusData);
  if (!aStatusData)
    return;
  aStatusData->halfSynch();
  aStatusData->setChangeImmediately(true);
  // The parameter may outlive the data; the live reference then gives null and the event does
  // nothing.
  aStatusData->OnChanged = TConfigNotifyEvent([ref = TLiveRef<TObject>(this)](TObject*) {
    if (auto* data = dynamic_cast<TCustomExData*>(ref.object()))
      data->statusChanged();
  });
  if (exDataInRoomConfig(*aStatusData))
    exDataSetChangeQuery(*aStatusData, exDataAllowAll(), false);
}

void TCustomExData::Done()
{
  if (fInitialized)
    return;
  fInitialized = true;
  // Makes the first UpdateData run through the items even when no parameter has changed since.
  fChanged = true;
  for (const std::unique_ptr<TCustomExDataItem>& item : fItems)
    item->Arm();
}

void TCustomExData::Clear()
{
  if (!fInitialized)
    return;
  // Lowered before the resets, so that judgeChange, if a reset reaches it, allows the change
  // without asking onMoveQuery.
  fInitialized = false;
  // A bracket left open by an error closes here, so that the next game's changes can open one.
  fUpdating = false;
  if (TConfigParam* priv = PrivateParam())
    priv->ResetToDefaultValue();
  for (const std::unique_ptr<TCustomExDataItem>& item : fItems)
    item->Clear();
}

void TCustomExData::UpdateData()
{
  if (!fParamsRegistered || !fChanged)
    return;
  for (const std::unique_ptr<TCustomExDataItem>& item : fItems)
    item->UpdateData();
  // Lowered after the pass, so that an exception in an item leaves the data marked for the next
  // call.
  fChanged = false;
  fStatusChanged = false;
}

void TCustomExData::Over()
{
  for (const std::unique_ptr<TCustomExDataItem>& item : fItems)
    item->Over();
}

// --- Update bracket ---

void TCustomExData::beginUpdate()
{
  if (!GetInitialized())
    return;
  // Brackets do not nest: there is one flag and no counter.
  if (fUpdating)
    throw Exception(u"TCustomExData.beginUpdate: Order of is broken."_s);
  fUpdating = true;
}

void TCustomExData::endUpdate()
{
  if (!GetInitialized())
    return;
  if (!fUpdating)
    throw Exception(u"TCustomExData.endUpdate: Order of is broken."_s);
  // Lowered before the refresh, so that a refresh that raises still leaves the bracket closed.
  fUpdating = false;
  if (TCustomRoomInterf* room = RoomScreen(); room && room->updateExData(false))
    room->UpdateExPanels();
}

TExDataUpdateScope::TExDataUpdateScope(TCustomExData& aData)
    : fData(aData), fOpened(aData.GetInitialized()), fUncaught(std::uncaught_exceptions())
{
  // If this raises because a bracket is open, the scope's destructor does not run and the outer
  // bracket stays open.
  fData.beginUpdate();
}

TExDataUpdateScope::~TExDataUpdateScope() noexcept(false)
{
  // Clear or a direct endUpdate may have closed the bracket already; closing it again would raise.
  if (!fOpened || !fData.Updating())
    return;
  // Counts are compared because a scope can itself start during unwinding: 1 at entry and 1 now is
  // a normal exit, 1 and then 2 an error inside.
  if (std::uncaught_exceptions() == fUncaught) {
    fData.endUpdate();
    return;
  }
  try {
    fData.endUpdate();
  } catch (...) {
    // The exception already on its way is the one to report.
  }
}

// --- Status ---

TConfigParam* TCustomExData::StatusParam() const
{
  return dynamic_cast<TConfigParam*>(fStatus.object());
}

TConfigParam* TCustomExData::PrivateParam() const
{
  return dynamic_cast<TConfigParam*>(fPrivate.object());
}

quint64 TCustomExData::Status() const
{
  const TConfigParam* status = StatusParam();
  return status ? varToUInt64(status->GetValue()) : kExDataStatusNone;
}

void TCustomExData::statusChanged()
{
  // Set even when the event below is held back because the game has not started.
  fStatusChanged = true;
  const IGameDataScreen* game = GameScreen();
  if (onStatus.Func() && (!game || game->isGameStarted()))
    onStatus(this);
}

// --- Animation ---

bool TCustomExData::animationEnabled() const
{
  // 1.
  if (fDataPrepare)
    return false;
  // 2.
  if (const TCustomRoomInterf* room = RoomScreen(); room && room->Room() && !room->Room()->NotResetting())
    return false;
  // 3.
  if (const IGameDataScreen* game = GameScreen(); game && !game->isGameViewActive())
    return false;
  // 4. A screen without a sound store (none at all: a script's own object) never animates.
  const auto* gui = dynamic_cast<const TGuiInterf*>(fOwner);
  if (!gui || !gui->Audio().Enabled())
    return false;
  // 5. and 6.
  return fAnimationMode != TAnimationMode::amDisable && !animationProhibited();
}

void TCustomExData::SetanimationMode(TAnimationMode aValue)
{
  // Stored first, so that animationEnabled already answers false while the screen stops its
  // animation.
  fAnimationMode = aValue;
  if (aValue == TAnimationMode::amDisable && fOwner)
    fOwner->StopAnimation();
}
