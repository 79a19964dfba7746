// Native controls over Qt Widgets: see QtNativeControl.h.
#include "platform/qt/QtNativeControl.h"

#include "platform/qt/QtEdits.h"
#include "platform/qt/QtForm.h"
#include "platform/qt/QtHostWindow.h"
#include "platform/qt/QtLabel.h"
#include "platform/qt/QtLeafControls.h"
#include "platform/qt/QtLists.h"
#include "platform/qt/QtPaintBox.h"
#include "platform/qt/QtScrollBox.h"
#include "platform/qt/QtStaticText_p.h"
#include "platform/qt/QtStatusBar.h"
#include "platform/qt/QtStyle.h"
#include "platform/qt/QtVirtualKeys.h"
#include "platform/qt/accessible/QtAccessibleControl.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QThread>

#include <unordered_map>

using namespace Qt::StringLiterals;

namespace {

// Raises the accessibility event `type` of the widget.
void tellScreenReaders(QWidget* widget, QAccessible::Event type)
{
  QAccessibleEvent change(widget, type);
  QAccessible::updateAccessibility(&change);
}

void assertMainThread()
{
  Q_ASSERT_X(QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread(),
             "TQtNativeControl",
             "native controls are used on the main thread only");
}

// Colours cross the seam as 0x00BBGGRR.
QColor qtColor(quint32 native)
{
  return QColor(int(native & 0xFF), int((native >> 8) & 0xFF), int((native >> 16) & 0xFF));
}

quint32 nativeColor(const QColor& color)
{
  return quint32(color.red()) | quint32(color.green()) << 8 | quint32(color.blue()) << 16;
}

void setPaletteColor(QWidget& widget, std::initializer_list<QPalette::ColorRole> roles, quint32 color)
{
  QPalette palette = widget.palette();
  for (const QPalette::ColorRole role : roles)
    palette.setColor(role, qtColor(color));
  widget.setPalette(palette);
}

bool clicksByItself(TNativeKind kind)
{
  return kind == TNativeKind::Button || kind == TNativeKind::CheckBox;
}

bool clicksAtRelease(TNativeKind kind)
{
  return kind == TNativeKind::Label || kind == TNativeKind::Edit || kind == TNativeKind::PaintBox
         || kind == TNativeKind::Image;
}

// A left button released inside the widget.
bool clickedIn(const QWidget& widget, const QMouseEvent& release)
{
  return release.button() == Qt::LeftButton && widget.rect().contains(release.position().toPoint());
}

TQtWidgetLink& linkOf(QWidget& widget)
{
  auto* link = dynamic_cast<TQtWidgetLink*>(&widget);
  Q_ASSERT_X(link, "TQtNativeControl", "the widget of a native control is a TQtControlWidget");
  return *link;
}

} // namespace

TQtNativeControl::TQtNativeControl(TNativeKind kind, std::unique_ptr<QWidget> widget, TSpeechOutput& speech)
    : fKind(kind), fWidget(std::move(widget)), fLink(linkOf(*fWidget)), fSpeech(speech),
      fVisible(kind != TNativeKind::Form), fTabStop(focusableKind())
{
  assertMainThread();
  installQtAccessibleFactory();
  fLink.fControl = this;
  // Nothing shows before a native parent takes it (a form: before it is shown).
  fWidget->hide();
  fWidget->setGeometry(0, 0, 0, 0);
  fWidget->setFocusPolicy(focusableKind() ? Qt::StrongFocus : Qt::NoFocus);
  // The widget may outlive the control (see the destructor): the click finds the control
  // through the widget.
  if (auto* button = qobject_cast<QAbstractButton*>(fWidget.get()))
    QObject::connect(button, &QAbstractButton::clicked, button, [button] {
      if (TQtNativeControl* control = of(button))
        control->notify(control->events().onClick);
    });
}

TQtNativeControl::~TQtNativeControl()
{
  // 1. Unlinked first: what the widget goes through from here on raises no notification.
  fLink.fControl = nullptr;
  markEntered(false);
  // 2. Native children leave first (Qt would free them with their parent).
  for (QObject* child : QObjectList(fWidget->children()))
    if (TQtNativeControl* control = of(child))
      control->setNativeParent(nullptr);
  // 3. A handler freed the control inside one of its widget's own events, which Qt goes on
  // running on the widget: it leaves its native parent now and is deleted once back in the
  // event loop.
  if (fLink.dispatching()) {
    QWidget* widget = fWidget.release();
    widget->hide();
    widget->setParent(nullptr);
    widget->deleteLater();
    return;
  }
  // 4. Freeing the widget takes it out of its native parent.
  fWidget.reset();
}

void TQtNativeControl::raiseChange(QWidget* widget)
{
  TQtNativeControl* control = of(widget);
  if (!control || !control->events().onChange)
    return;
  const TQtWidgetLink::TDispatch dispatch(control->fLink);
  control->notify(control->events().onChange);
}

bool TQtNativeControl::raise(const std::function<void()>& handler)
{
  const TQtWidgetLink::TDispatch dispatch(fLink);
  return notify(handler);
}

bool TQtNativeControl::raise(const std::function<void(int)>& handler, int row)
{
  const TQtWidgetLink::TDispatch dispatch(fLink);
  return notify(handler, row);
}

bool TQtNativeControl::raise(const std::function<void(int, bool)>& handler, int row, bool on)
{
  const TQtWidgetLink::TDispatch dispatch(fLink);
  return notify(handler, row, on);
}

void TQtNativeControl::dropEarlyAccessible()
{
  if (QAccessibleInterface* early = QAccessible::queryAccessibleInterface(fWidget.get());
      early && !dynamic_cast<TQtAccessibleControl*>(early))
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(early));
}

namespace {

// The widgets of native controls by address, with their links (main thread only).
std::unordered_map<const QObject*, TQtWidgetLink*>& linkedWidgets()
{
  static std::unordered_map<const QObject*, TQtWidgetLink*> widgets;
  return widgets;
}

} // namespace

TQtWidgetLink::~TQtWidgetLink()
{
  if (fWidget)
    linkedWidgets().erase(fWidget);
}

bool TQtWidgetLink::markLink(QObject& widget, TQtWidgetLink& link)
{
  link.fWidget = &widget;
  linkedWidgets()[&widget] = &link;
  return true;
}

TQtWidgetLink* TQtWidgetLink::linkOf(const QObject* object)
{
  const auto found = linkedWidgets().find(object);
  return found == linkedWidgets().end() ? nullptr : found->second;
}

TQtNativeControl* TQtNativeControl::of(const QObject* object)
{
  const TQtWidgetLink* link = TQtWidgetLink::linkOf(object);
  return link ? link->control() : nullptr;
}

QAccessibleInterface* TQtNativeControl::createAccessible()
{
  return new TQtAccessibleControl(fWidget.get());
}

void TQtNativeControl::setEnabled(bool enabled)
{
  assertMainThread();
  fEnabled = enabled;
  fWidget->setEnabled(enabled);
}

bool TQtNativeControl::isVisible() const
{
  return fKind == TNativeKind::Form ? !fWidget->isHidden() : fVisible;
}

void TQtNativeControl::setVisible(bool visible)
{
  assertMainThread();
  fVisible = visible;
  // A control without native parent stays hidden (its widget would be a window of its own).
  fWidget->setVisible(visible && (fKind == TNativeKind::Form || fWidget->parentWidget()));
}

// A form's own controls are placed in its client area, below its menu bar (QtForm.h).
int TQtNativeControl::clientTop() const
{
  QWidget* parent = fWidget->parentWidget();
  if (!parent || parent == fPlainParent)
    return 0;
  const auto* form = dynamic_cast<const TQtForm*>(of(parent));
  if (!form) {
    fPlainParent = parent;
    return 0;
  }
  return form->clientTop();
}

QRect TQtNativeControl::bounds() const
{
  return fWidget->geometry().translated(0, -clientTop());
}

void TQtNativeControl::setBounds(const QRect& bounds)
{
  assertMainThread();
  fWidget->setGeometry(bounds.translated(0, clientTop()));
}

TNativeControl* TQtNativeControl::nativeParent() const
{
  // The nearest native control above the widget: a scroll box's children sit in its content
  // area, inside Qt's own widgets of the box.
  for (const QWidget* above = fWidget->parentWidget(); above; above = above->parentWidget())
    if (TQtNativeControl* control = of(above))
      return control;
  return nullptr;
}

void TQtNativeControl::setNativeParent(TNativeControl* parent)
{
  assertMainThread();
  QWidget* target = parent ? static_cast<TQtNativeControl*>(parent)->childArea() : nullptr;
  if (fKind == TNativeKind::Form || target == fWidget->parentWidget())
    return;
  const QRect kept = bounds();
  fWidget->setParent(target);
  fWidget->setGeometry(kept.translated(0, clientTop()));
  // setParent hides the widget; a control shows in its new parent when its own flag says so.
  setVisible(fVisible);
}

void TQtNativeControl::bringToFront()
{
  assertMainThread();
  if (fWidget->parentWidget())
    fWidget->raise();
}

bool TQtNativeControl::canFocus() const
{
  return focusableKind() && fWidget->isVisible() && fWidget->isEnabled();
}

void TQtNativeControl::setFocus()
{
  assertMainThread();
  if (canFocus())
    fWidget->setFocus(Qt::OtherFocusReason);
}

bool TQtNativeControl::hasFocus() const
{
  return fWidget->hasFocus();
}

void TQtNativeControl::setTabStop(bool stop)
{
  assertMainThread();
  fTabStop = stop;
  if (focusableKind())
    fWidget->setFocusPolicy(stop ? Qt::StrongFocus : Qt::ClickFocus);
}

void TQtNativeControl::setFontSize(int points)
{
  assertMainThread();
  fFontSize = points;
  QFont font; // the desktop's default
  if (points > 0)
    font.setPointSize(points);
  fWidget->setFont(font);
}

quint32 TQtNativeControl::fontColor() const
{
  return nativeColor(fWidget->palette().color(QPalette::WindowText));
}

void TQtNativeControl::setFontColor(quint32 color)
{
  assertMainThread();
  setPaletteColor(*fWidget, {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}, color);
}

quint32 TQtNativeControl::backgroundColor() const
{
  return nativeColor(fWidget->palette().color(QPalette::Window));
}

void TQtNativeControl::setBackgroundColor(quint32 color)
{
  assertMainThread();
  setPaletteColor(*fWidget, {QPalette::Window, QPalette::Base, QPalette::Button}, color);
  fWidget->setAutoFillBackground(true);
}

QString TQtNativeControl::text() const
{
  switch (fKind) {
  case TNativeKind::Form: return fWidget->windowTitle();
  case TNativeKind::StaticText: return static_cast<const TStaticText*>(fWidget.get())->text();
  case TNativeKind::CheckBox: return static_cast<const QCheckBox*>(fWidget.get())->isChecked() ? u"1"_s : u"0"_s;
  case TNativeKind::Button: return static_cast<const QPushButton*>(fWidget.get())->text();
  case TNativeKind::Label: return static_cast<const QLabel*>(fWidget.get())->text();
  case TNativeKind::Panel:
  case TNativeKind::Layout:
  case TNativeKind::ScrollBox:
  case TNativeKind::TrackBar:
  case TNativeKind::DateEdit:
  case TNativeKind::Edit:
  case TNativeKind::ComboBox:
  case TNativeKind::ListView:
  case TNativeKind::ListBox:
  case TNativeKind::PaintBox:
  case TNativeKind::Image:
  case TNativeKind::StatusBar: break;
  }
  return fText;
}

void TQtNativeControl::setText(const QString& text)
{
  assertMainThread();
  switch (fKind) {
  case TNativeKind::Form: {
    // Qt tells screen readers nothing of a new window title, and a reader keeps the name it
    // read (the AT-SPI cache): a window its title names tells the change itself, once.
    const bool renamed = accRecord().Name.isNull() && fWidget->windowTitle() != text;
    fWidget->setWindowTitle(text);
    if (renamed)
      raiseAccEvent(TAccEvent::NameChange);
    return;
  }
  case TNativeKind::StaticText: static_cast<TStaticText*>(fWidget.get())->setText(text); return;
  case TNativeKind::CheckBox: static_cast<QCheckBox*>(fWidget.get())->setChecked(text == u"1"); return;
  case TNativeKind::Button: static_cast<QPushButton*>(fWidget.get())->setText(text); return;
  case TNativeKind::Label: static_cast<QLabel*>(fWidget.get())->setText(text); return;
  case TNativeKind::Panel:
  case TNativeKind::Layout:
  case TNativeKind::ScrollBox:
  case TNativeKind::TrackBar:
  case TNativeKind::DateEdit:
  case TNativeKind::Edit:
  case TNativeKind::ComboBox:
  case TNativeKind::ListView:
  case TNativeKind::ListBox:
  case TNativeKind::PaintBox:
  case TNativeKind::Image:
  case TNativeKind::StatusBar: break;
  }
  fText = text;
}

QString TQtNativeControl::componentName() const
{
  return fWidget->objectName();
}

void TQtNativeControl::setComponentName(const QString& name)
{
  assertMainThread();
  fWidget->setObjectName(name);
}

QFont TQtNativeControl::measureFont() const
{
  const TQtNativeControl* top = of(fWidget->window());
  if (top && top->kind() == TNativeKind::Form)
    return fWidget->font();
  // Not in a form yet: the font it will have there.
  QFont font = TQtStyle::formFont();
  if (fFontSize > 0)
    font.setPointSize(fFontSize);
  return font;
}

QSize TQtNativeControl::measured(const QFont& font, const QString& text) const
{
  const QFontMetrics metrics(font);
  const qreal dpi = metrics.fontDpi();
  for (const TMeasured& kept : fMeasured)
    if (kept.Valid && kept.Dpi == dpi && kept.Text == text && kept.Font == font)
      return kept.Size;
  TMeasured& slot = fMeasured[fMeasuredNext];
  fMeasuredNext = (fMeasuredNext + 1) % kMeasuredKept;
  slot = {true, text, font, dpi, metrics.size(0, text)};
  return slot.Size;
}

QSize TQtNativeControl::textExtent(const QString& text) const
{
  return measured(measureFont(), text);
}

QSize TQtNativeControl::defaultTextExtent(const QString& text) const
{
  return measured(QApplication::font(fWidget.get()), text);
}

// After each handler the steps go on only while the control lives (see notify): the control's
// members and the base handling are not reached once a handler freed it.
bool TQtNativeControl::widgetEvent(QEvent* event, const std::function<bool(QEvent*)>& base)
{
  const TQtWidgetLink& link = fLink;
  switch (event->type()) {
  case QEvent::KeyPress:
  case QEvent::KeyRelease: keyEvent(event, base); return true;
  case QEvent::MouseButtonRelease:
    if (clicksByItself(fKind)) {
      // The native click (emitted by the release) comes before mouse-up, as NativeControl.h
      // defines.
      base(event);
      if (link.control())
        mouseEvent(event);
      event->accept();
      return true;
    }
    // A list view's native click comes at the release of a left click inside it, after the
    // view's own handling (which toggles a check box clicked on) and before mouse-up.
    if (fKind == TNativeKind::ListView) {
      base(event);
      if (link.control() && clickedIn(*fWidget, *static_cast<QMouseEvent*>(event)) && !notify(events().onClick))
        return true;
      if (link.control())
        mouseEvent(event);
      event->accept();
      return true;
    }
    // A label's, an edit's, a paint box's and an image's native click comes at the release of
    // a left click inside it, before mouse-up.
    if (clicksAtRelease(fKind) && clickedIn(*fWidget, *static_cast<QMouseEvent*>(event)) && !notify(events().onClick))
      return true;
    [[fallthrough]];
  case QEvent::MouseButtonPress:
  case QEvent::MouseButtonDblClick:
    if (mouseEvent(event))
      base(event);
    event->accept(); // the native parent never sees it
    return true;
  // The context-menu request, from the keyboard or the mouse, goes to the control instead of
  // the widget's own menu.
  case QEvent::ContextMenu:
    if (!events().onContextMenu)
      return base(event);
    event->accept();
    notify(events().onContextMenu);
    return true;
  case QEvent::FocusIn: {
    const bool handled = base(event);
    if (link.control()) {
      fWidget->update(); // its focus frame
      markFocusArrived();
      focusIn();
    }
    return handled;
  }
  case QEvent::FocusOut: {
    const bool handled = base(event);
    if (link.control()) {
      fWidget->update();
      focusOut(static_cast<QFocusEvent*>(event)->reason());
    }
    return handled;
  }
  // The focus frame over what the widget painted (QtStyle.h).
  case QEvent::Paint: {
    const bool handled = base(event);
    if (link.control() && focusableKind())
      paintFocusFrame(*fWidget);
    return handled;
  }
  default: return base(event);
  }
}

void TQtNativeControl::keyEvent(QEvent* event, const std::function<bool(QEvent*)>& base)
{
  auto* key = static_cast<QKeyEvent*>(event);
  const TShiftState shift = shiftStateOf(key->modifiers());
  quint16 code = virtualKeyOf(*key);
  event->accept(); // the native parent never sees it
  if (event->type() == QEvent::KeyRelease) {
    // Up, unless the handler consumed it or freed the control.
    if (!key->isAutoRepeat() && code != 0 && (!notify(events().onKeyUp, code, shift) || code == 0))
      return;
    base(event);
    event->accept();
    return;
  }
  // 1. Key-down, which may consume the key (its characters come all the same).
  const bool hasCode = code != 0;
  if (hasCode && !notify(events().onKeyDown, code, shift))
    return;
  const bool consumed = hasCode && code == 0;
  // Shift+F10 asks for the context menu as the Menu key does (the window system turns the
  // Menu key into a context-menu request by itself).
  if (!consumed && key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier && events().onContextMenu) {
    QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(0, 0), fWidget->mapToGlobal(QPoint(0, 0)));
    QCoreApplication::sendEvent(fWidget.get(), &request);
    return;
  }
  // A push button clicks at each Enter that reaches it, auto-repeated ones too.
  if (!consumed && fKind == TNativeKind::Button && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
    static_cast<QPushButton*>(fWidget.get())->click();
    return;
  }
  // 2. Each character, which may be dropped or replaced before the widget types it.
  const QString typed = key->text();
  QString kept;
  for (QChar ch : typed) {
    if (!notify(events().onKeyPress, ch))
      return;
    if (!ch.isNull())
      kept += ch;
  }
  // 3. The widget's own handling, with what is left of the characters; of a consumed key the
  //    characters alone, as an event of no key, which the widget can only type.
  if (kept == typed && !consumed) {
    base(event);
  } else if (!kept.isEmpty()) {
    QKeyEvent replaced(key->type(),
                       consumed ? int(Qt::Key_unknown) : key->key(),
                       key->modifiers(),
                       consumed ? 0 : key->nativeScanCode(),
                       consumed ? 0 : key->nativeVirtualKey(),
                       key->nativeModifiers(),
                       kept,
                       key->isAutoRepeat(),
                       key->count());
    base(&replaced);
  }
  event->accept();
}

bool TQtNativeControl::mouseEvent(QEvent* event)
{
  const auto* mouse = static_cast<QMouseEvent*>(event);
  TNativeMouseButton button;
  switch (mouse->button()) {
  case Qt::LeftButton: button = TNativeMouseButton::Left; break;
  case Qt::RightButton: button = TNativeMouseButton::Right; break;
  case Qt::MiddleButton: button = TNativeMouseButton::Middle; break;
  default: return true;
  }
  const QPoint at = mouse->position().toPoint();
  TShiftState shift = shiftStateOf(mouse->modifiers(), mouse->buttons());
  if (event->type() == QEvent::MouseButtonRelease)
    return notify(events().onMouseUp, button, shift, at.x(), at.y());
  if (event->type() == QEvent::MouseButtonDblClick)
    shift |= kShiftDouble;
  return notify(events().onMouseDown, button, shift, at.x(), at.y());
}

void TQtNativeControl::raiseAccEvent(TAccEvent event)
{
  assertMainThread();
  QWidget* widget = fWidget.get();
  const auto update = [widget](QAccessible::Event type) { tellScreenReaders(widget, type); };
  switch (event) {
  case TAccEvent::NameChange:
    fToldName = accRecord().Name;
    update(QAccessible::NameChanged);
    speakRenamedListItem();
    return;
  case TAccEvent::DescriptionChange:
    fToldDescription = accRecord().Description;
    update(QAccessible::DescriptionChanged);
    return;
  case TAccEvent::ValueChange: {
    QAccessibleValueChangeEvent change(widget, accRecord().Value);
    QAccessible::updateAccessibility(&change);
    return;
  }
  case TAccEvent::Focus: update(QAccessible::Focus); return;
  case TAccEvent::LiveRegionChange:
    fToldName = accRecord().Name;
    update(QAccessible::NameChanged);
    speakLiveRegion();
    return;
  }
}

void TQtNativeControl::accRecordChanged()
{
  assertMainThread();
  const TAccRecord& record = accRecord();
  if (!keptByScreenReaders())
    return;
  // A screen reader's copy follows a silent write too; only the event, never the program's
  // speech of a renamed list item.
  if (record.Name != fToldName) {
    fToldName = record.Name;
    tellScreenReaders(fWidget.get(), QAccessible::NameChanged);
  }
  if (record.Description != fToldDescription) {
    fToldDescription = record.Description;
    tellScreenReaders(fWidget.get(), QAccessible::DescriptionChanged);
  }
}

bool TQtNativeControl::keptByScreenReaders() const
{
  return accRecord().Role == kAccRoleListItem && focusableKind();
}

void TQtNativeControl::speakRenamedListItem()
{
  if (accRecord().Role != kAccRoleListItem || fFocusArrived || !fWidget->hasFocus() || !fSpeech.screenReaderRunning())
    return;
  // The leading blanks that make a repeated name differ are not for the ear.
  const QString said = accRecord().Name.trimmed();
  if (!said.isEmpty())
    fSpeech.speak(said, false);
}

void TQtNativeControl::markFocusArrived()
{
  fFocusArrived = true;
  // Posted to the widget, so that it never runs after the widget is gone; the control may be
  // gone before the widget (a freed control's widget is deleted once its event is over).
  const TQtWidgetLink* link = &fLink;
  QMetaObject::invokeMethod(
      fWidget.get(),
      [link] {
        if (TQtNativeControl* control = link->control())
          control->fFocusArrived = false;
      },
      Qt::QueuedConnection);
}

void TQtNativeControl::speakLiveRegion()
{
  const TLiveSetting live = accRecord().LiveSetting;
  if (live == TLiveSetting::Off || !fSpeech.screenReaderRunning())
    return;
  const bool assertive = live == TLiveSetting::Assertive;
  const QString said = text();
  // An emptied region says nothing; an emptied assertive one silences what was said.
  if (said.trimmed().isEmpty()) {
    if (assertive)
      fSpeech.cancel();
    return;
  }
  fSpeech.speak(said, assertive);
}
