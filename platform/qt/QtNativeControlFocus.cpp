// The entered-control bookkeeping of native controls over Qt Widgets: which control of a window
// has had onEnter without onExit, so that a control gaining the focus first leaves the ones its
// window entered while inactive. See QtNativeControl.h.
#include "platform/qt/QtNativeControl.h"

#include <QPointer>

#include <algorithm>
#include <vector>

namespace {

// The controls entered (onEnter raised, onExit not yet), in the order they were entered (main
// thread only). Each window has one entered control at most, besides re-entrant handlers.
std::vector<TQtNativeControl*>& enteredControls()
{
  static std::vector<TQtNativeControl*> controls;
  return controls;
}

// Whether an object is the window or lies in its object tree.
bool liesIn(const QObject* object, const QObject* window)
{
  for (; object; object = object->parent())
    if (object == window)
      return true;
  return false;
}

// The objects from the top of an object's tree down to the object.
QList<const QObject*> pathFromTop(const QObject* object)
{
  QList<const QObject*> path;
  for (; object; object = object->parent())
    path.prepend(object);
  return path;
}

// Whether a comes before b in a depth-first walk of their tree, parents before their children
// and children in their order: the order QObject::findChildren lists them in.
bool walksBefore(const QObject* a, const QObject* b)
{
  const QList<const QObject*> pathA = pathFromTop(a);
  const QList<const QObject*> pathB = pathFromTop(b);
  qsizetype depth = 0;
  while (depth < pathA.size() && depth < pathB.size() && pathA[depth] == pathB[depth])
    ++depth;
  if (depth == pathA.size())
    return depth < pathB.size(); // a is b's ancestor
  if (depth == pathB.size() || depth == 0)
    return false; // b is a's ancestor, or they share no tree
  const QObjectList& siblings = pathA[depth - 1]->children();
  return siblings.indexOf(const_cast<QObject*>(pathA[depth])) < siblings.indexOf(const_cast<QObject*>(pathB[depth]));
}

} // namespace

void TQtNativeControl::focusIn()
{
  if (fEntered)
    return; // its window came back: the control was never left
  // 1. The controls of the window's widget tree (windows nested in it included) entered while
  //    the window was inactive and left without a focus-out event. Only the entered controls
  //    are looked at (about one a window), not every widget of the window; they are taken in
  //    the window's tree order, as a walk of its widgets would meet them.
  QWidget* window = fWidget->window();
  QList<QPointer<QWidget>> others;
  for (const TQtNativeControl* control : enteredControls())
    if (control != this && liesIn(control->fWidget.get(), window))
      others.append(control->fWidget.get());
  if (others.size() > 1)
    std::sort(others.begin(), others.end(), [](const QPointer<QWidget>& a, const QPointer<QWidget>& b) {
      return walksBefore(a.get(), b.get());
    });
  // 2. Each is left; their handlers may free any of them.
  for (const QPointer<QWidget>& other : others)
    if (TQtNativeControl* control = of(other); control && control != this && control->fEntered) {
      const TQtWidgetLink& link = fLink;
      control->markEntered(false);
      control->notify(control->events().onExit);
      if (!link.control())
        return;
    }
  markEntered(true);
  notify(events().onEnter);
}

void TQtNativeControl::markEntered(bool entered)
{
  if (fEntered == entered)
    return;
  fEntered = entered;
  std::vector<TQtNativeControl*>& list = enteredControls();
  if (entered)
    list.push_back(this);
  else
    list.erase(std::find(list.begin(), list.end(), this));
}

void TQtNativeControl::focusOut(Qt::FocusReason reason)
{
  // Another window or a popup menu took the focus: the control stays the one entered.
  if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason || !fEntered)
    return;
  markEntered(false);
  notify(events().onExit);
}
