// TCustomExDataItem, one collection of a game data object (a hand, a pile, a board, a row of
// dice): bound to its public cpExData parameter and to an optional private cpDynArr parameter
// in its player's private section, it holds no elements itself. Its engine, its panel and the
// element controls that show it as a whole are reached through the small interfaces below,
// which the engines and the game panels implement.
//
// Main thread only.
#pragma once

#include "appcore/ParamLinks.h"
#include "config/ConfigLinks.h"
#include "config/LiveRef.h"
#include "core/Object.h"
#include "games/GameRoomLinks.h"
#include "scripter/EventAdapters.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class TBitMapImage;
class TConfigParam;
class TCustomExData;
class TCustomExDataMover;
class TCustomRoomChanger;
class TScriptFunc;
struct TClassInfo;

// A game engine attached to an item (the engines' base implements it).
class IExDataEngine {
public:
  virtual ~IExDataEngine() = default;
  // The item's parameters were updated.
  virtual void Update() = 0;
  // The game is over.
  virtual void Over() = 0;
};

// The panel that shows an item (the game panels implement it).
class IExDataPanel {
public:
  virtual ~IExDataPanel() = default;
  virtual quint8 FocusableMode() const = 0;
  virtual void SetFocusableMode(quint8 aValue) = 0;
  virtual void SetDrawImageMode(qint32 aValue) = 0;
  virtual void SetBackgroundColor(qint32 aValue) = 0;
  // The item goes away: the panel forgets it.
  virtual void itemReleased() = 0;
};

// An element control that shows the item as a whole: the copy of the picture it paints.
class IExDataImageElement {
public:
  virtual ~IExDataImageElement() = default;
  // The picture the held copy was made from (compared by identity), and whether a copy is held.
  virtual const TBitMapImage* PictureSource() const = 0;
  virtual bool HasPictureCopy() const = 0;
  // Frees the old copy and holds aCopy (nullptr: none) made from aSource.
  virtual void SetPictureCopy(const TBitMapImage* aSource, std::unique_ptr<TBitMapImage> aCopy) = 0;
  virtual void Repaint() = 0;
};

// A picture provider of a script: the routine runs with one object and gives a picture.
class TExDataImageEvent : public TScriptEventSlot {
public:
  // The routine's result when it is a picture; nullptr without a routine, on another result or
  // when the routine fails (its error is reported as every script event's).
  TBitMapImage* operator()(TObject* aArgument) const;
};

// An item in a player's public section that asks for private data gets its private twin from
// the game room configuration (IGamePrivateDataItem).
class TCustomExDataItem : public TObject,
                          public IConfigExDataItem,
                          public IParamGameDataItem,
                          public IGamePrivateDataItem {
public:
  // The private-data state.
  static constexpr quint8 kNoPrivateData = 0;
  static constexpr quint8 kOwnPrivateData = 1;
  static constexpr quint8 kOthersPrivateData = 2;
  // The background colour that means the owner's colour.
  static constexpr qint32 kOwnerColor = 144;

  // Binds the item to aParam (none for a script's own item). Derived items call it first.
  TCustomExDataItem(TCustomExData* aOwner, TConfigParam* aParam, bool aPrivateDataExists);
  // What a script's "Create()" makes: no data, no parameter.
  TCustomExDataItem() : TCustomExDataItem(nullptr, nullptr, false) {}
  // Frees an owned engine, lets the panel and both parameters go.
  ~TCustomExDataItem() override;
  TCustomExDataItem(const TCustomExDataItem&) = delete;
  TCustomExDataItem& operator=(const TCustomExDataItem&) = delete;

  static const TClassInfo& ScriptClassInfo();

  // --- Virtual operations, in slot order ---
  // The private-data state of another player's item, then the engine's update.
  virtual void UpdateData();
  // Once done: the engine dropped (freed when owned), both parameters back to their defaults.
  virtual void Clear();
  virtual void setExPanel(TObject* aPanel);
  virtual void SetbackgroundColor(qint32 aValue);
  // The base paints nothing, has no picture, no focused or selected element.
  virtual void paint(TObject* aPainter);
  virtual TBitMapImage* getImage(TObject* aOwner);
  virtual TObject* Focused();
  virtual TObject* firstSelected();
  virtual void unselectAll();
  // The base allows every change; derived items judge moves (judgeChange).
  virtual void changeQuery(TCustomRoomChanger* aChanger);

  // --- Binding ---
  TCustomExData* Owner() const;
  TConfigParam* Param() const;
  TConfigParam* PrivateParam() const override;
  // Nothing when aParam is bound already; a parameter of another kind than cpDynArr raises
  // "TCustomExDataItem.private: Invalid type param!".
  void Setprivate(TConfigParam* aParam) override;
  // The item was made asking for private data (its private-data state is not 0).
  bool PrivateDataExists() const override { return fPrivateDataState != kNoPrivateData; }
  bool HalfSynchd() const noexcept { return fHalfSynch; }
  bool StepSynchd() const noexcept { return fStepSynch; }
  quint8 PrivateDataState() const noexcept { return fPrivateDataState; }
  bool isDone() const noexcept { return fDone; }
  // The public parameter's name; empty without one.
  QString name() const;

  // --- Life cycle (run by the data) ---
  // Sets the done flag and attaches the change handling (the data's Done).
  void Arm();
  // The engine's Over.
  void Over();

  // --- Engine ---
  // The engine (owned or shared) while it lives; nullptr when none.
  TObject* Engine() const;
  bool EngineShared() const noexcept { return fEngineShared; }
  // Takes aEngine over (freeing an owned one it had).
  void SetEngine(std::unique_ptr<TObject> aEngine);
  // Uses aEngine, owned elsewhere (copyEngine).
  void shareEngine(TObject* aEngine);

  // --- Judging ---
  // Whether the change comes from another member and was judged where it was made already.
  bool isExternalChange(const TCustomRoomChanger* aChanger) const;

  // --- Panel and pictures ---
  TObject* Panel() const;
  quint8 focusablemode() const;
  void Setfocusablemode(quint8 aValue);
  qint32 drawImageMode() const noexcept { return fDrawImageMode; }
  void SetdrawImageMode(qint32 aValue);
  qint32 backgroundColor() const noexcept { return fBackgroundColor; }
  // The item's picture (onGetImage, else getImage) copied into aElement unless it shows it.
  void updateImage(TObject* aElement);

  // --- IConfigExDataItem ---
  IConfigExData* exData() const override;
  TConfigParam* ownParam() const override { return Param(); }
  void halfSynch() override { fHalfSynch = true; }
  void stepSynch() override { fStepSynch = true; }
  // --- IParamGameDataItem: the base holds no elements ---
  TKind itemKind() const override { return TKind::Other; }
  TObject* itemAt(qint32) const override { return nullptr; }
  TObject* squareAt(qint32, qint32) const override { return nullptr; }
  qint32 cardCount() const override { return 0; }

  // --- Published values and events ---
  bool soundEffects = false;
  bool selectMode = false;
  bool SelectByClick = true;
  TExDataImageEvent onGetImage;
  TScriptEventSlot onChangeBounds;
  TNotifyEvent onClick;
  TNotifyEvent onStartLongClick;
  TNotifyEvent onStopLongClick;
  TNotifyEvent onPopup;
  TNotifyEvent onFocusChanged;

protected:
  // The contract of a derived changeQuery: an external change is allowed at once; else, while
  // the data is initialised and has onMoveQuery, each mover that aMovers makes (owner: this
  // item, changer: aChanger) goes through onMoveQuery, and the first whose Allow is false
  // refuses the whole change with its Error, or aRefusal when it has none; else allowed.
  using TMoverList = std::vector<std::unique_ptr<TCustomExDataMover>>;
  void judgeChange(TCustomRoomChanger& aChanger, const std::function<TMoverList()>& aMovers, const QString& aRefusal);

private:
  // The do-nothing change event of a bound parameter before the data is armed.
  void bindParam(TConfigParam& aParam, bool aHalf, bool aStep);
  void dropEngine();

  TLiveRef<TObject> fOwner;
  TLiveRef<TObject> fParam;
  TLiveRef<TObject> fPrivate;
  std::unique_ptr<TObject> fOwnEngine;
  TLiveRef<TObject> fSharedEngine;
  bool fEngineShared = false;
  bool fHalfSynch = false;
  bool fStepSynch = false;
  quint8 fPrivateDataState;
  qint32 fBackgroundColor = kOwnerColor;
  qint32 fDrawImageMode = 0;
  TLiveRef<TObject> fPanel;
  bool fDone = false;
};
