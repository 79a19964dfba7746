// TBoardExItem, the control of one square of a board panel: its caption is the square's
// caption with its position ("E2" on a chess-framed board), prefixed "selected" when the
// board selects and the square is selected; its description is the square's description; it
// shows the square's picture (inverted while selected) and relays clicks, long presses and
// their release to the board's events through the main loop's queue, so that a script runs
// after the click has been handled.
//
// The square and the control know each other through live references: a square freed (the
// board data's Clear) clears its control's square, after which the control paints nothing and
// reads as empty; a control freed clears its square's link.
//
// A control made by a script's "Create()" has no panel and no square and does nothing; it sits
// in a window of its own that no panel owns.
//
// Main thread only.
#pragma once

#include "config/LiveRef.h"
#include "games/CustomExItem.h"
#include "games/boards/BoardLinks.h"

#include <QString>

#include <memory>

class TBoardExDataItem;
class TBoardExPanel;
class TNativeControl;
class TSquare;
struct TClassInfo;

// The board's event a square control relays.
enum class TSquareEvent : quint8 { Click, StartLongClick, StopLongClick };

class TBoardExItem : public TCustomExItem, public ISquareControl {
public:
  // The gender form of the "selected" text before a selected square's caption.
  static constexpr qint8 kSelectedGender = 2;

  // 1-4 of the creation: a control of aSquare in aOwner named aName, focusable, its window
  // keeping its painting buffer, the board's events relayed when the board has them.
  TBoardExItem(TBoardExPanel* aOwner, TSquare* aSquare, const QString& aName);
  // What a script's "Create()" makes: no panel, no square, in a window of its own.
  static std::unique_ptr<TBoardExItem> CreateDetached();
  // The square forgets this control when it is still its control.
  ~TBoardExItem() override;

  static const TClassInfo& ScriptClassInfo();

  TSquare* Square() const;
  TBoardExPanel* BoardPanel() const;
  TBoardExDataItem* Board() const;

  // --- TCustomExItem and ISquareControl ---
  // Caption := itemCaption, description := the square's description; nothing while the board
  // data updates or an update runs.
  void Update() override;
  QString positionText() override;
  QString positionText() const override;
  // With a square: its picture by the board's draw mode, inverted while selected.
  void paintImage(TNativePaintCanvas* aCanvas) override;
  QString itemCaption() override;
  // The square's selection flips; raises "TSquare.selected: Selection mode is disabled" while
  // the board does not select.
  void toggleSelected() override;
  // Names the control with the counter's blanks, its caption and the panel's
  // OnGetItemCaptionAccessibility text, then the base focusing.
  void setFocus() override;
  // The accessible description, without a change notification.
  void SetDescription(const QString& aText) override;
  QString GetDescription() const override { return fDescription; }
  void Repaint() override { TCustomExItem::Repaint(); }
  void SetBackgroundColor(qint32 aValue) override;
  // The square is gone: no square, no picture, an empty caption and description.
  void squareReleased() override;

  // --- Relays (bound at creation from the board's events as they then are) ---
  void squareClicked();
  void squareLongClickStarted();
  void squareLongClickStopped();

private:
  // Makes this control the focused item and, with a square, queues the board's event.
  void relay(TBoardExPanel& aPanel, TSquareEvent aEvent);
  // The detached control's window lives in aHost, which the control keeps.
  explicit TBoardExItem(std::unique_ptr<TNativeControl> aHost);

  TLiveRef<TObject> fSquare;
  QString fDescription;
  // Only a detached control has it: the window its own window sits in.
  std::unique_ptr<TNativeControl> fHost;
};
