// TCustomExData, the common base of all game data (cards, boards, dice): a named list of items
// bound to synchronised parameters of the room, a status parameter that carries one-step
// events, the arming of change handling once the data is complete, the update bracket and the
// conditions under which the data may animate.
//
// Life: created by the screen's add functions (owner: the screen) -> parameters registered
// (registerParams; a room screen's preparation calls InitConfig) -> items made as the game
// script adds cpExData parameters (Add) -> initialised (Done) -> updated (UpdateData) -> over
// (Over) -> cleared (Clear) and initialised again, or destroyed with the screen.
//
// Contract for a derived data class (cards, board, dice):
// - override Add to make items of its own item class and append them to the items (the base's
//   Add makes base items);
// - derive its item class from TCustomExDataItem, call the base constructor first, and code the
//   element words of the public and private parameters;
// - override the item's changeQuery (judgeChange gives the steps), with a mover class derived
//   from TCustomExDataMover;
// - override the item's UpdateData to rebuild its elements from the parameters, calling the
//   base (private-data state and engine update);
// - override the item's Clear and the data's Clear to drop elements, calling the base;
// - override paint, getImage, Focused, firstSelected and unselectAll of the item as its panels
//   need them (painting the whole item, its picture, its focused and first selected element,
//   clearing the selection);
// - override animationEnabled and statusChanged when needed, calling the base;
// - change parameters only inside the update bracket while initialised (TExDataUpdateScope),
//   write one-shot events into the status parameter, and respect isAllowAddingCards for
//   elements that may only be added before Done.
//
// Main thread only.
#pragma once

#include "games/CustomExDataItem.h"
#include "media/AnimationGame.h"
#include "screens/base/ExData.h"

#include <memory>
#include <vector>

class TCustomInterf;
class TCustomRoomInterf;
class IGameDataScreen;
struct TClassInfo;

// How game data move their elements; the value names become script constants.
// ORDER MATTERS: scripts hold the numbers.
enum class TAnimationMode : quint8 { amDisable, amShift, amRaise, amAuto };
// Which users may focus an item's elements (kept by the item's panel).
// ORDER MATTERS: scripts hold the numbers.
enum class TFocusableMode : quint8 { fmDisableForAll, fmDisableForPlayer, fmEnableForOwner, fmEnableForAll };

class TCustomExData : public TObject, public IConfigExData, public ICustomExData, public IAnimationGameData {
public:
  // aOwner: the screen that makes the data (nullptr for a script's own object). The name is
  // trimmed and lower-cased; whether this instance serves the room is taken now.
  TCustomExData(TCustomInterf* aOwner, const QString& aName);
  // What a script's "Create()" makes: no screen, no name.
  TCustomExData() : TCustomExData(nullptr, QString()) {}
  // Frees the items, first to last.
  ~TCustomExData() override;
  TCustomExData(const TCustomExData&) = delete;
  TCustomExData& operator=(const TCustomExData&) = delete;

  static const TClassInfo& ScriptClassInfo();

  // --- Virtual operations, in slot order ---
  // Makes a base item for aParam and appends it.
  TCustomExDataItem* Add(TConfigParam* aParam, bool aPrivateDataExists) override;
  void UpdateData() override;
  void Clear() override;
  virtual bool animationEnabled() const;
  virtual void statusChanged();
  virtual bool GetInitialized() const { return fInitialized; }

  // --- Items ---
  void Remove(IConfigExDataItem* aItem) override;
  qint32 GetCount() const override { return 0; }
  const std::vector<std::unique_ptr<TCustomExDataItem>>& Items() const { return fItems; }
  qint32 Count() const { return qint32(fItems.size()); }
  TCustomInterf* OwnerScreen() const { return fOwner; }
  // The owner as a room screen; nullptr when it is none.
  TCustomRoomInterf* RoomScreen() const;
  // The owner as a game room screen; nullptr when it is none.
  IGameDataScreen* GameScreen() const;

  // --- Life cycle ---
  void registerParams() override;
  void InitConfig(TConfigParam* aPrivateData, TConfigParam* aStatusData) override;
  void Done() override;
  void Over() override;
  bool isServer() const noexcept { return fIsServer; }
  bool isAllowAddingCards() const { return !GetInitialized(); }

  // --- Synchronisation of items bound from now on ---
  TCustomExData* halfSynch();
  TCustomExData* stepSynch();
  bool HalfSynchd() const noexcept { return fHalfSynch; }
  bool StepSynchd() const noexcept { return fStepSynch; }
  // Every item but aExc shares aValue.
  void copyEngine(TObject* aValue, TCustomExDataItem* aExc);

  // --- Update bracket and data preparation ---
  // Both do nothing before Done; a second beginUpdate raises
  // "TCustomExData.beginUpdate: Order of is broken.", an endUpdate without one
  // "TCustomExData.endUpdate: Order of is broken.". endUpdate refreshes the owner room
  // screen's game data panels when any data changed.
  void beginUpdate();
  void endUpdate();
  bool Updating() const noexcept { return fUpdating; }
  void beginDataPrepare() { fDataPrepare = true; }
  void endDataPrepare() { fDataPrepare = false; }

  // --- Status ---
  // The status parameter's value; exdata_status_none without one.
  quint64 Status() const;
  bool StatusChanged() const noexcept { return fStatusChanged; }
  TConfigParam* PrivateParam() const;

  // --- ICustomExData ---
  TObject& Object() override { return *this; }
  QString Name() const override { return fName; }
  bool Changed() const override { return fChanged; }
  void SetChanged(bool aValue) override { fChanged = aValue; }
  TConfigParam* StatusParam() const override;
  bool PrivateDataExists() const override { return privateDataExists; }
  bool StatusAutoReset() const override { return fStatusAutoReset; }
  void SetStatusAutoReset(bool aValue) { fStatusAutoReset = aValue; }
  void SetOnPrepareParams(TPrepareParamsEvent aEvent) override { fPrepareParams = std::move(aEvent); }

  // --- Animation ---
  TAnimationMode animationMode() const noexcept { return fAnimationMode; }
  // amDisable stops the owner screen's running animation at once.
  void SetanimationMode(TAnimationMode aValue);
  // --- IAnimationGameData ---
  int animationDuration() const override { return AnimationDuration; }
  int animationFreq() const override { return int(AnimationFreq); }
  int GetStatus() const override { return int(Status()); }

  // --- Published values and events ---
  bool soundEffects = true;
  bool privateDataExists = false;
  qint32 AnimationDuration = kDefaultDuration;
  quint32 AnimationFreq = kDefaultFrequency;
  TExDataImageEvent onGetImage;
  TNotifyEvent onPrepareParams;
  TNotifyEvent onMoveQuery;
  TNotifyEvent onStatus;

protected:
  std::vector<std::unique_ptr<TCustomExDataItem>> fItems;

private:
  QString fName;
  TPrepareParamsEvent fPrepareParams;
  TCustomInterf* fOwner;
  bool fParamsRegistered = false;
  bool fChanged = false;
  bool fDataPrepare = false;
  bool fIsServer;
  bool fHalfSynch = false;
  bool fStepSynch = false;
  TLiveRef<TObject> fPrivate;
  TLiveRef<TObject> fStatus;
  bool fStatusChanged = false;
  bool fStatusAutoReset = true;
  bool fInitialized = false;
  bool fUpdating = false;
  TAnimationMode fAnimationMode = TAnimationMode::amAuto;
};

// The update bracket of a native compound change (a deal, a shuffle): opened on entry, closed
// on every way out, so that an error inside never leaves the bracket open. Without a bracket
// of its own (the data not initialised) it does nothing.
class TExDataUpdateScope {
public:
  explicit TExDataUpdateScope(TCustomExData& aData);
  // Closes the bracket; a refresh that raises while an exception is on its way is dropped.
  ~TExDataUpdateScope() noexcept(false);
  TExDataUpdateScope(const TExDataUpdateScope&) = delete;
  TExDataUpdateScope& operator=(const TExDataUpdateScope&) = delete;

private:
  TCustomExData& fData;
  bool fOpened;
  int fUncaught;
};

// Registers the game data classes, enumerations and constant for scripts on aGlobal (part of
// the game library's groups, GameScripts.h).
class THtScriptParser;
void RegisterExDataScripts(THtScriptParser* aGlobal);
// At start-up, on the main thread: the maker of TCustomExData under kCustomExDataClass, so that
// a screen's addCustomExData makes it.
void RegisterExDataMakers();
