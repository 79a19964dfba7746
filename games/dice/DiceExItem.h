// TDiceExItem, the control of one die in a dice panel: its caption is the die's caption,
// prefixed "selected" when the row selects and the die is selected; its position text is "3 of
// 5"; it shows the die's picture (DicePictures.cpp), inverted while the die is selected, and
// relays clicks, long presses and their release to the row's events through the main loop's
// queue, so that a script runs after the click has been handled.
//
// The die and the control know each other through live references: a die freed leaves the
// control without a die (it paints its background and reads as empty); a control freed clears
// its die's link.
//
// A control made by a script's "Create()" has no panel and no die and does nothing; it sits in a
// window of its own that no panel owns.
//
// Main thread only.
#pragma once

#include "config/LiveRef.h"
#include "games/CustomExItem.h"
#include "games/dice/DiceLinks.h"

#include <QString>

#include <memory>

class TDice;
class TDiceExDataItem;
class TDiceExPanel;
class TNativeControl;
struct TClassInfo;

class TDiceExItem : public TCustomExItem, public IDiceControl {
public:
  // The gender form of the "selected" text before a selected die's caption.
  static constexpr qint8 kSelectedGender = 2;

  // 1-3 of the creation: a control of aDice in aOwner, its spacing cleared, its window keeping
  // its painting buffer, focusable, a square of the data's Size, the row's events relayed when
  // the row has them. The die is not linked here: the panel links it.
  TDiceExItem(TDiceExPanel* aOwner, TDice* aDice);
  // What a script's "Create()" makes: no panel, no die, in a window of its own.
  static std::unique_ptr<TDiceExItem> CreateDetached();
  // The die forgets this control when it is still its control.
  ~TDiceExItem() override;

  static const TClassInfo& ScriptClassInfo();

  TDice* Dice() const;
  TDiceExPanel* DicePanel() const;
  TDiceExDataItem* Row() const;

  // --- TCustomExItem ---
  // Caption := itemCaption; nothing while the dice data updates or an update runs.
  void Update() override;
  // "out_of" with (place + 1, the panel's children).
  QString positionText() override;
  // With a die: its picture by the panel's draw mode, inverted while selected.
  void paintImage(TNativePaintCanvas* aCanvas) override;
  // "selected " (gender 2) for a selected die of a selecting row, then the die's caption.
  QString itemCaption() override;
  // The die's selection flips (TDice::setSelected).
  void toggleSelected() override;
  // The accessible description, without a change notification.
  void SetDescription(const QString& aText) override;
  QString GetDescription() const override { return fDescription; }

  // --- IDiceControl ---
  void setFocus() override { TCustomExItem::setFocus(); }
  bool Focused() const override;
  void Repaint() override { TCustomExItem::Repaint(); }
  void SetBackgroundColor(qint32 aValue) override;

  // --- Relays (bound at creation from the row's events as they then are) ---
  void dieClicked();
  void dieLongClickStarted();
  void dieLongClickStopped();

private:
  // Makes this control the focused item and, with a die, the panel's itemClicked and the row's
  // event queued.
  void relay(TDiceExPanel& aPanel, TNotifyEvent TDiceExDataItem::*aEvent);
  // The detached control's window lives in aHost, which the control keeps.
  explicit TDiceExItem(std::unique_ptr<TNativeControl> aHost);

  TLiveRef<TObject> fDice;
  QString fDescription;
  // Only a detached control has it: the window its own window sits in.
  std::unique_ptr<TNativeControl> fHost;
};
