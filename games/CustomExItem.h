// TCustomExItem, one accessible element of a game panel (a card, a square, a die): it shows a
// caption that the screen reader speaks as its window's accessible name, optionally a picture
// placed by its panel's draw mode, and hands every key but Enter to its panel, which owns the
// navigation between items. Card, dice and board items derive from it.
//
// The item owns its picture: a copy of what the picture store or a script gave it, never the
// store's picture itself (the store frees idle pictures while they may still be shown).
//
// Main thread only: the public entry points assert it.
#pragma once

#include "cross_controls/base/GameControl.h"
#include "cross_controls/forms/Panel.h"
#include "games/CustomExDataItem.h"
#include "media/AnimationGame.h"

#include <QString>

#include <memory>

class TBitMapImage;
class TCustomExPanel;
class TNativeCanvas;
class TNativePaintCanvas;
struct TClassInfo;

// The caption routine of a script: runs with one object and gives the caption. Unlike the
// notification events, an error of the routine passes to the caller (the item's Update).
class TExItemCaptionEvent : public TScriptEventSlot {
public:
  // The routine's result as text; false without a routine.
  bool Run(TObject* aArgument, QString& aCaption) const;
};

class TCustomExItem : public TPanel, public IGameItem, public IAnimationItem, public IExDataImageElement {
public:
  // A place coordinate that was never computed.
  static constexpr qint32 kNotPlaced = 2147483647;
  // The font size of text pictures (parameter items).
  static constexpr int kTextPictureFontSize = 10;

  // 1-6 of the creation: a list item in aOwner, no name, no position or size, unbuffered, the
  // panel's background colour, keys to the panel, focus entry to itemEntered, paint to
  // paintImage.
  explicit TCustomExItem(TCustomExPanel* aOwner);
  // Clears the panel's focused item when it is this one (no focus event) and frees the picture.
  ~TCustomExItem() override;

  static const TClassInfo& ScriptClassInfo();

  // --- Virtual operations the item adds, in slot order ---
  // The caption again: onGetCaption (with the bound parameter or the item) or itemCaption.
  // Nothing while the data is updating or an update runs; a script error passes out after the
  // guard is cleared.
  void Update() override;
  // What follows the caption when the item is announced again; "" here.
  virtual QString positionText();
  // Draws the item (here: its picture, not inverted).
  virtual void paintImage(TNativePaintCanvas* aCanvas);
  // The accessible name of the item's window; aNotify raises the name-change event.
  virtual void setAccessibleName(const QString& aText, bool aNotify);
  // The caption without onGetCaption: the language text "hidden_card".
  virtual QString itemCaption();
  // Flips the selection of the element shown; nothing here.
  virtual void toggleSelected();
  // Whether the navigation skips the item (IAnimationItem): the picture is carried.
  bool isHidden() const override { return fHidden; }

  // --- Toolkit operations it overrides ---
  // The panel's long click when the panel has a popup menu, else the toolkit's.
  void StartLongClick() override;
  // The base focusing (BaseSetFocus).
  void setFocus() override;
  void ClearFocus() override;
  // Enter to the toolkit's press handling, every other key to the panel.
  void KeyDown(quint16& Key, TShiftState Shift) override;
  void KeyUp(quint16& Key, TShiftState Shift) override;
  void SetonClick(TScriptFunc* aHandler) override;
  void SetonStartLongClick(TScriptFunc* aHandler) override;
  // Stores the caption (a text picture for parameter items) and publishes it as the window's
  // accessible name, with a name-change event when it changed and the panel announces changes.
  void SetCaption(const QString& aValue) override;

  // --- Fixed routines (the script members "update()" and "setFocus()" run these) ---
  void BaseUpdate();
  // The panel's focused item := this item; the panel's focusChanged; the window takes the focus.
  void BaseSetFocus();

  // --- Picture ---
  // Places aPicture by the panel's draw mode (stored when KeepPlace) and draws it on aCanvas
  // (nullptr: placement only), inverted when aInvert.
  void drawPicture(const TBitMapImage* aPicture, TNativePaintCanvas* aCanvas, bool aInvert);
  // Draws the caption into the text picture.
  void paintCaptionPicture();
  // Takes the picture over (nullptr: none), with the image it was made from.
  void SetPicture(std::unique_ptr<TBitMapImage> aPicture, const TBitMapImage* aSource = nullptr);
  bool KeepPlace() const { return fKeepPlace; }
  void SetKeepPlace(bool aValue) { fKeepPlace = aValue; }
  bool TextPicture() const { return fTextPicture; }
  void SetTextPicture(bool aValue) { fTextPicture = aValue; }
  QRect Place() const { return {fPlaceLeft, fPlaceTop, fPlaceWidth, fPlaceHeight}; }

  // --- Links ---
  // The owner panel (nullptr when the owner is not a game panel, or gone).
  TCustomExPanel* OwnerPanel() const;
  // The owner panel's data item, when there is one.
  TCustomExDataItem* DataItem() const;
  const QString& Caption() const { return fCaption; }
  const QString& LastAccName() const { return fLastAccName; }
  // The focus entered the item's window.
  void itemEntered();
  // Binds or unbinds the window's mouse presses to the toolkit's press handlers.
  void bindMousePresses();

  // --- IAnimationItem ---
  IAnimationGameData* GameData() const override;
  TBitMapImage* Picture() const override { return fPicture.get(); }
  std::unique_ptr<TBitMapImage> TakePicture() override;
  // The picture's place; an item that never placed a picture (an empty board square before a
  // move lands on it) answers its own corner and size, never the unplaced marker.
  QPoint PictureOffset() const override;
  QSize PictureSize() const override;
  void placeImage(const TBitMapImage& aImage) override;
  void setHidden(bool aValue) override;
  TContainer* CardPanel() const override { return nullptr; }
  // IGameItem and IAnimationItem: not a card item here.
  bool IsCardItem() const override { return false; }

  // --- IExDataImageElement ---
  const TBitMapImage* PictureSource() const override { return fPictureSource; }
  bool HasPictureCopy() const override { return fPicture != nullptr; }
  void SetPictureCopy(const TBitMapImage* aSource, std::unique_ptr<TBitMapImage> aCopy) override;
  void Repaint() override;

  // Published: computes the caption when set.
  TExItemCaptionEvent onGetCaption;

protected:
  // An item with no panel, in a native window that no control owns (what a script's empty
  // constructor of a derived item makes); the same steps as above without the panel's colour.
  explicit TCustomExItem(TNativeControl& aNativeOwner);

  // The window's paint hook: paintImage into an item-sized buffer shown on the window.
  void paintWindow(TNativeCanvas& aCanvas, const QRect& aClientRect);
  void fillBackground(TNativePaintCanvas& aCanvas, const QSize& aSize) const;

  QString fLastAccName;
  QString fCaption;
  bool fUpdating = false;
  bool fTextPicture = false;
  bool fHidden = false;
  std::unique_ptr<TBitMapImage> fPicture;
  // Compared by identity only; never dereferenced.
  const TBitMapImage* fPictureSource = nullptr;
  qint32 fPlaceLeft = kNotPlaced;
  qint32 fPlaceTop = kNotPlaced;
  qint32 fPlaceWidth = kNotPlaced;
  qint32 fPlaceHeight = kNotPlaced;
  bool fKeepPlace = true;

private:
  // Steps 2 to 6 of the creation.
  void build(const TCustomExPanel* aOwner);
  // Step 3 of SetCaption for text pictures.
  void setTextPictureCaption(QString aValue, bool aChanged);
};
