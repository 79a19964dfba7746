// The top-level window of a screen over Qt: see QtForm.h.
#include "platform/qt/QtForm.h"

#include "platform/VirtualKeys.h"
#include "platform/qt/QtNativeMenu.h"
#include "platform/qt/QtStyle.h"
#include "platform/qt/QtVirtualKeys.h"

#include <QAccessible>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenuBar>

using namespace Qt::StringLiterals;

namespace {

TQtForm* formOf(const QObject* widget)
{
  return dynamic_cast<TQtForm*>(TQtNativeControl::of(widget));
}

// The form's widget: the window system's notifications go to the form.
class TFormWidget : public QWidget {
protected:
  void closeEvent(QCloseEvent* event) override
  {
    event->ignore(); // the owner frees the window
    if (TQtForm* form = formOf(this))
      form->close();
  }
  void changeEvent(QEvent* event) override
  {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange)
      if (TQtForm* form = formOf(this))
        form->activationChanged();
  }
  void showEvent(QShowEvent* event) override
  {
    QWidget::showEvent(event);
    // Qt forgets the window's activation when the window hides, but not the window system's
    // focus: shown again while it still has that focus (a screen switch hides its window and
    // shows it again with the next screen), the window would stay inactive for good, with no
    // control able to take the keyboard focus, and the screen reader would hear of nothing.
    if (QGuiApplication::focusWindow() == windowHandle() && !QApplication::activeWindow()) {
      QT_WARNING_PUSH
      QT_WARNING_DISABLE_DEPRECATED
      QApplication::setActiveWindow(this);
      QT_WARNING_POP
    }
    if (!event->spontaneous()) // a restore from minimised is no show
      if (TQtForm* form = formOf(this))
        form->shownByProgram();
  }
  void hideEvent(QHideEvent* event) override
  {
    QWidget::hideEvent(event);
    if (!event->spontaneous()) // a minimised window is not hidden
      if (TQtForm* form = formOf(this))
        form->hiddenByProgram();
  }
  void resizeEvent(QResizeEvent* event) override
  {
    QWidget::resizeEvent(event);
    if (TQtForm* form = formOf(this)) {
      form->placeMenuBar();
      form->resized();
    }
  }
};

// The menu bar's entries come, change and go: the form places it again.
class TMenuBarWatch : public QObject {
public:
  explicit TMenuBarWatch(TQtForm& form, QObject* bar) : QObject(bar), fForm(form) {}

protected:
  bool eventFilter(QObject*, QEvent* event) override
  {
    switch (event->type()) {
    case QEvent::ActionAdded:
    case QEvent::ActionChanged:
    case QEvent::ActionRemoved: fForm.placeMenuBar(); break;
    default: break;
    }
    return false;
  }

private:
  TQtForm& fForm;
};

// Key preview: the key events of the window's controls reach the form first.
class TKeyPreviewFilter : public QObject {
public:
  explicit TKeyPreviewFilter(TQtForm& form) : fForm(form) {}

protected:
  bool eventFilter(QObject* receiver, QEvent* event) override
  {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
      return false;
    return fForm.previewKey(receiver, event);
  }

private:
  TQtForm& fForm;
};

std::unique_ptr<QWidget> createFormWidget()
{
  auto widget = std::make_unique<TQtControlWidget<TFormWidget>>();
  widget->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  widget->setFont(TQtStyle::formFont());
  return widget;
}

std::unique_ptr<TNativeControl> liveRegion(TSpeechOutput& speech, TNativeControl& form, const QString& name, int at)
{
  auto region = createQtNativeControl(TNativeKind::StaticText, speech);
  region->setComponentName(name);
  region->setBounds({at, at, 1, 1});
  region->setVisible(false);
  region->setNativeParent(&form);
  return region;
}

// An accessible object of nothing, registered only to hold an id of Qt's accessibility cache
// (see TQtForm::renewAccessibles). Qt gives a new accessible object the newest id it gave when
// that id is free again, so objects made anew could take the ids of those just dropped.
class TIdHolder : public QAccessibleInterface {
public:
  bool isValid() const override { return false; }
  QObject* object() const override { return nullptr; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* parent() const override { return nullptr; }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QString text(QAccessible::Text) const override { return {}; }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override { return {}; }
  QAccessible::Role role() const override { return QAccessible::NoRole; }
  QAccessible::State state() const override
  {
    QAccessible::State state;
    state.invisible = true;
    return state;
  }
};

// The native control a widget belongs to: its own, or the nearest above it.
TQtNativeControl* controlAbove(QWidget* widget)
{
  for (; widget; widget = widget->parentWidget())
    if (TQtNativeControl* control = TQtNativeControl::of(widget))
      return control;
  return nullptr;
}

} // namespace

TQtForm::TQtForm(TSpeechOutput& speech)
    : TQtNativeControl(TNativeKind::Form, createFormWidget(), speech),
      fPolite(liveRegion(speech, *this, u"accessibilityPolite"_s, 0)),
      fAssertive(liveRegion(speech, *this, u"accessibilityAssertive"_s, 1)),
      fKeyFilter(std::make_unique<TKeyPreviewFilter>(*this))
{
  fReportedSize = clientSize();
  qApp->installEventFilter(fKeyFilter.get());
}

TQtForm::~TQtForm()
{
  if (fIdHolder != 0)
    QAccessible::deleteAccessibleInterface(fIdHolder);
  qApp->removeEventFilter(fKeyFilter.get());
  formEvents() = {};
  // A menu bar still here goes with the widget, after this: it must no longer call back.
  if (QMenuBar* bar = fMenuBar.data()) {
    delete fMenuBarWatch.data();
    QObject::disconnect(bar, nullptr, widget(), nullptr);
  }
}

QSize TQtForm::clientSize() const
{
  return widget()->size() - QSize(0, fClientTop);
}

void TQtForm::setClientSize(const QSize& size)
{
  // The program alone sizes the window.
  widget()->setFixedSize(size + QSize(0, fClientTop));
  resized();
}

void TQtForm::adoptMenuBar(QMenuBar* bar)
{
  fMenuBar = bar;
  fMenuBarWatch = new TMenuBarWatch(*this, bar);
  bar->installEventFilter(fMenuBarWatch);
  QObject::connect(bar, &QObject::destroyed, widget(), [this] { placeMenuBar(); });
  placeMenuBar();
}

void TQtForm::placeMenuBar()
{
  QMenuBar* bar = fMenuBar.data();
  bool entries = false;
  if (bar)
    for (const QAction* action : bar->actions())
      entries = entries || action->isVisible();
  int top = 0;
  if (bar) {
    bar->setVisible(entries);
    if (entries) {
      top = bar->sizeHint().height();
      bar->setGeometry(0, 0, widget()->width(), top);
      bar->raise();
    }
  }
  const int moved = top - fClientTop;
  if (moved == 0)
    return;
  // As a window's menu bar does on Windows: the window keeps its size, the client area below
  // the bar shrinks or grows, and its widgets keep their places in it.
  fClientTop = top;
  for (QObject* child : widget()->children())
    if (auto* inClient = qobject_cast<QWidget*>(child); inClient && inClient != bar && !inClient->isWindow())
      inClient->move(inClient->x(), inClient->y() + moved);
  resized();
}

bool TQtForm::isActive() const
{
  return widget()->isActiveWindow();
}

bool TQtForm::rightToLeft() const
{
  return widget()->layoutDirection() == Qt::RightToLeft;
}

void TQtForm::setRightToLeft(bool rightToLeft)
{
  widget()->setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
}

TNativeControl* TQtForm::focusedControl() const
{
  QWidget* focused = QApplication::focusWidget();
  if (!focused || focused->window() != widget())
    return nullptr;
  return controlAbove(focused);
}

void TQtForm::claimHeldAlt()
{
  claimHeldAltFromMenuBar(widget());
}

void TQtForm::activationChanged()
{
  const bool active = widget()->isActiveWindow();
  if (active == fActive)
    return;
  fActive = active;
  const auto& handler = active ? formEvents().onActivate : formEvents().onDeactivate;
  if (const auto run = handler)
    run();
}

void TQtForm::hiddenByProgram()
{
  renewAccessibles();
  if (const auto run = formEvents().onHide)
    run();
}

void TQtForm::renewAccessibles()
{
  if (!QAccessible::isActive()) // no screen reader reads the window
    return;
  // 1. The newest id taken, so that the objects made anew get ids never given before.
  if (fIdHolder != 0)
    QAccessible::deleteAccessibleInterface(fIdHolder);
  fIdHolder = QAccessible::registerAccessibleInterface(new TIdHolder);
  // 2. The window's objects go; Qt makes them anew when they are next asked for.
  QList<QWidget*> widgets = widget()->findChildren<QWidget*>();
  widgets.prepend(widget());
  for (QWidget* each : widgets)
    if (QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(each))
      QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(accessible));
}

void TQtForm::resized()
{
  if (clientSize() == fReportedSize)
    return;
  fReportedSize = clientSize();
  if (const auto run = formEvents().onResize)
    run();
}

bool TQtForm::previewKey(QObject* receiver, QEvent* event)
{
  // Only the focused widget's own event: the copies Qt passes on to its parents are not new keys.
  auto* target = qobject_cast<QWidget*>(receiver);
  if (!target || target != QApplication::focusWidget() || target->window() != widget())
    return false;
  TQtNativeControl* active = controlAbove(target);
  if (!active || active == this)
    return false;
  const auto& keyEvent = static_cast<const QKeyEvent&>(*event);
  quint16 key = virtualKeyOf(keyEvent);
  const TShiftState shift = shiftStateOf(keyEvent.modifiers());
  if (key == 0)
    return false;
  if (event->type() == QEvent::KeyPress) {
    if (dialogKey(*active, key, shift))
      return true;
    if (const auto preview = formEvents().onKeyDown)
      preview(key, shift);
    // F10 that nothing took opens the window's menu bar, as on every desktop.
    if (key == kVkF10 && shift == 0 && openMenuBar(widget()))
      return true;
    return key == 0;
  }
  if (keyEvent.isAutoRepeat())
    return false;
  if (const auto preview = formEvents().onKeyUp)
    preview(key, shift);
  return key == 0;
}

std::vector<TNativeControl*> TQtForm::childrenOf(const TNativeControl& control) const
{
  std::vector<TNativeControl*> children;
  const auto& qtControl = static_cast<const TQtNativeControl&>(control);
  for (QObject* child : qtControl.childArea()->children())
    if (TQtNativeControl* native = TQtNativeControl::of(child); native && native->nativeParent() == &control)
      children.push_back(native);
  return children;
}
