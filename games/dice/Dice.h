// TDice, one die of a dice data: its place (data, row, global index), its face, selection and
// data number read from and written into its die word (DiceWord.h) wherever the word lives, and
// the local presentation state that is never synchronised: number of faces, variety,
// background colour and the control that shows it.
//
// Where a die's word is read: the data-wide private array (the serving instance's, by global
// index) when the data has one; else the row's private array when the row holds it; else the
// row's public array. Writes go to each of these that exists, the row's arrays advancing their
// step counters.
//
// Dice are made by their row's add and owned by the data. A die a script makes with "Create()"
// has no data and no row: its members answer nil, false, 0 or the empty text and change
// nothing (reading its value raises the "indefinitely" text of face 0).
//
// Main thread only.
#pragma once

#include "appcore/ParamLinks.h"
#include "config/LiveRef.h"
#include "core/Object.h"

#include <QString>

#include <memory>

class TBitMapImage;
class TControlTimer;
class TDiceExData;
class TDiceExDataItem;
class IDiceControl;
struct TClassInfo;

// What the faces of a die show (named by the dice captions and pictures).
// ORDER MATTERS: scripts hold the numbers.
enum class TDiceVariety : quint8 { dvPoints, dvArabic, dvArithmetic, dvProperties, dvCardSuits, dvCustom };

class TDice : public TObject, public IParamGameObject {
public:
  // The number of faces of a die added without one.
  static constexpr quint8 kDefaultFaces = 6;
  // The background colour that means the owner's colour.
  static constexpr qint32 kOwnerColor = 144;

  TDice(TDiceExData* aOwner, TDiceExDataItem* aItem, qint32 aGlobalIndex);
  // What a script's "Create()" makes: no data, no row.
  TDice() : TDice(nullptr, nullptr, -1) {}
  // Stops a running roll animation.
  ~TDice() override;
  TDice(const TDice&) = delete;
  TDice& operator=(const TDice&) = delete;

  static const TClassInfo& ScriptClassInfo();

  // --- Place ---
  // The data and the row while they live; nullptr otherwise.
  TDiceExData* Owner() const;
  TDiceExDataItem* Item() const;
  qint32 globalIndex() const override { return fGlobalIndex; }
  // The position in the row (globalIndex - the row's first index); 0 without a row.
  qint32 Index() const;
  quint8 numFaces() const noexcept { return fNumFaces; }
  TDiceVariety variety() const noexcept { return fVariety; }
  void Setup(TDiceVariety aVariety, quint8 aNumFaces);

  // --- The word ---
  // The word as this side reads it; 0 without a row.
  qint64 word() const;
  // Writes the word wherever it lives (see the top of this file); nothing without a row.
  void writeWord(qint64 aWord);

  // --- Face ---
  quint8 face() const;
  // The face 1-6; raises "TDice: Value indefinitely (<face>)" for 0 or 7.
  quint8 value() const;
  // Raises "TDice: Value out of bounds (<value>)" above 7; else writes the face (DiceWord.h).
  void setFace(qint32 aValue);
  bool rolled() const;

  // --- Selection ---
  bool selected() const;
  // Sets or clears the selection inside a self-synchronised change of the row (closed with
  // synchDone(false)); afterwards, when the die's control is its panel's focused item, that
  // panel announces its changes again.
  void setSelected(bool aValue);

  // --- The game script's number ---
  quint64 data() const;
  // Writes the low 58 bits (no synchronisation of its own).
  void setData(quint64 aValue);

  // --- Caption ---
  // The data's OnGetDiceCaption (run with the die and aGender) when set; else, with a control,
  // the text of the face's key (DiceFaces.h) on the control's screen; else empty.
  QString caption(qint32 aGender = 0) const;

  // --- Control and colour ---
  // The control while it lives; nullptr when none.
  TObject* item() const;
  void setItem(TObject* aItem);
  void setFocus();
  // The control has the focus (false without a control).
  bool focused() const;
  // refreshImage without force, then the control's Update when there is one.
  void update();
  qint32 backgroundColor() const noexcept { return fBackgroundColor; }
  // A different colour is stored and given to the control.
  void SetbackgroundColor(qint32 aValue);

  // --- Picture (DicePictures.cpp) ---
  // The picture sheet of the built-in faces, in the image store of the control's screen.
  static constexpr char16_t kSheetName[] = u"dice/white.png";
  // The side of one sheet cell in pixels.
  static constexpr qint32 kSheetCell = 112;
  // With a control, or when aForce: the picture of the data's onGetImage when it is set (the
  // routine's picture, or none); then, with a control, drawImage with that picture.
  void refreshImage(bool aForce = false);
  // The control drops its copy, so that the next drawImage draws anew.
  void clearImage();
  // dvCustom or a given picture: a copy of aPicture unless the control shows a copy of it
  // already. Otherwise the sheet's cell of the face, the selection or the rolling frame, made
  // once per change of cell; face 0 shows no picture.
  void drawImage(const TBitMapImage* aPicture);
  // How many picture copies were made for the die's controls.
  qint32 pictureCopies() const noexcept { return fPictureCopies; }

  // --- Roll animation (DiceAnimation.cpp) ---
  // The rolling frames' interval, and the milliseconds one remaining tick stands for.
  static constexpr qint64 kAnimationIntervalMs = 100;
  static constexpr qint32 kMsPerTick = 150;
  // Starts the roll animation for aDuration ms (0 or less: without end) and true; when one
  // runs already, a duration above 0 sets its remaining ticks anew and the result is false.
  // False without a main loop (no platform installed).
  bool startAnimation(qint32 aDuration);
  void stopAnimation();
  bool animating() const;
  // The ticks left before the face shows again.
  qint32 remainingTicks() const noexcept { return fRemainingTicks; }
  // The rolling frame (0-5) the picture shows while the animation runs.
  qint32 animationFrame() const;

private:
  IDiceControl* control() const;
  // One frame of the animation: the ticks count down, the last one stops it; the control
  // repaints.
  void animationTick();

  TLiveRef<TObject> fOwner;
  TLiveRef<TObject> fItem;
  qint32 fGlobalIndex;
  quint8 fNumFaces = kDefaultFaces;
  TDiceVariety fVariety = TDiceVariety::dvPoints;
  TLiveRef<TObject> fControl;
  qint32 fBackgroundColor = kOwnerColor;
  std::unique_ptr<TControlTimer> fAnimation;
  qint32 fRemainingTicks = 0;
  // The sheet cell (row * 6 + column) the control's copy shows; kNoCell for none or a given
  // picture.
  static constexpr qint32 kNoCell = -1;
  qint32 fDrawnCell = kNoCell;
  qint32 fPictureCopies = 0;
};
