// What the program's controls tell the desktop's accessibility bridge, mended on the way there:
// one update handler of Qt's accessibility events, installed once, that
// - masks a password: Qt's line edit tells its text changes (inserted, removed, replaced) with
//   the real text, a password's too; those of an edit in password mode reach the desktop with
//   one star a character instead;
// - reads a list at its row: when one of the program's lists takes the focus, Qt tells the
//   focus of the list alone, and a screen reader reads the list's name and its number of rows
//   but not the row the user is on; the event goes on as the focus of the list's current row
//   (the row's own event names its list), as a list on other desktops reports the item the
//   focus lands on. A list without a current row keeps its own event;
// - keeps quiet what is not shown: the text changes, caret moves and selections of a widget
//   that is not visible (a screen building its controls in its hidden window) are dropped, as
//   nothing of them can be perceived yet; passed on, a screen reader presented the text set
//   into an edit as typed once the edit had the focus, then read it again with the edit;
// - reads an edit once as the focus comes and goes: a line edit selects its text when Tab
//   brings the focus to it and drops the selection when the focus leaves; the selection and
//   caret moves it tells then were presented apart from the focus (which reads the text with
//   its selection), so the text was heard twice on the way in and "text unselected" on the way
//   out; they are dropped while the focus moves (TFocusMoving).
//
// Main thread only.
#pragma once

class QObject;

// Installs the handler; runs once, later calls do nothing.
void filterAccessibleEvents();

// While it lives, the focus moves to or from `widget`: its text selection and caret moves are
// not told.
class TFocusMoving {
public:
  explicit TFocusMoving(const QObject* widget);
  ~TFocusMoving();
  TFocusMoving(const TFocusMoving&) = delete;
  TFocusMoving& operator=(const TFocusMoving&) = delete;

private:
  const QObject* fOuter;
};
