// The accessible interface of native controls: see QtAccessibleControl.h.
#include "platform/qt/accessible/QtAccessibleControl.h"

#include "platform/NativeLeafControls.h"
#include "platform/qt/QtNativeControl.h"
#include "platform/qt/accessible/QtAtSpiStateRelay.h"

#include <QCoreApplication>
#include <QLabel>

namespace {

QAccessible::Role kindRole(TNativeKind kind)
{
  switch (kind) {
  case TNativeKind::Form: return QAccessible::Window;
  case TNativeKind::StaticText:
  case TNativeKind::Label: return QAccessible::StaticText;
  case TNativeKind::Button: return QAccessible::PushButton;
  case TNativeKind::CheckBox: return QAccessible::CheckBox;
  case TNativeKind::TrackBar: return QAccessible::Slider;
  case TNativeKind::DateEdit: return QAccessible::SpinBox;
  case TNativeKind::Edit: return QAccessible::EditableText;
  case TNativeKind::ComboBox: return QAccessible::ComboBox;
  case TNativeKind::Image: return QAccessible::Graphic;
  case TNativeKind::StatusBar: return QAccessible::StatusBar;
  case TNativeKind::Panel:
  case TNativeKind::Layout:
  case TNativeKind::ScrollBox:
  case TNativeKind::ListView:
  case TNativeKind::ListBox:
  case TNativeKind::PaintBox: break;
  }
  return QAccessible::Client;
}

// The kinds that hold other controls and show no text of their own.
bool holdsControls(TNativeKind kind)
{
  return kind == TNativeKind::Panel || kind == TNativeKind::Layout || kind == TNativeKind::ScrollBox;
}

// The kinds whose value is their own (a slider's position, a picker's date).
bool showsValue(TNativeKind kind)
{
  return kind == TNativeKind::TrackBar || kind == TNativeKind::DateEdit;
}

// The record's value when the program wrote one, else the value the control shows.
QString valueText(const TQtNativeControl& native)
{
  const QString& value = native.accRecord().Value;
  return value.isEmpty() && showsValue(native.kind()) ? native.text() : value;
}

// The kinds a label hands nothing of its caption (NativeLabel.h): the lists. The others get
// its caption as their name or description, which a fallback here would only repeat.
bool namedByLabel(TNativeKind kind)
{
  return kind == TNativeKind::ListBox || kind == TNativeKind::ListView;
}

// The text of the label whose focus control the widget is (its buddy), empty when none: a
// list without an annotation is named by its label, as a screen reader names a control by the
// text put before it for that purpose.
QString labelText(const QWidget* widget)
{
  const QWidget* parent = widget->parentWidget();
  if (!parent)
    return {};
  for (const QLabel* label : parent->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
    if (label->buddy() == widget)
      return TQtNativeControl::of(label) ? TQtNativeControl::of(label)->shownText() : label->text();
  return {};
}

QAccessibleInterface* createAccessible(const QString&, QObject* object)
{
  TQtNativeControl* control = TQtNativeControl::of(object);
  return control ? control->createAccessible() : nullptr;
}

} // namespace

TQtAccessibleControl::TQtAccessibleControl(QWidget* widget) : QAccessibleWidget(widget) {}

const TQtNativeControl* TQtAccessibleControl::control() const
{
  return TQtNativeControl::of(object());
}

bool TQtAccessibleControl::isValid() const
{
  return control() && QAccessibleWidget::isValid();
}

QString TQtAccessibleControl::text(QAccessible::Text t) const
{
  const TQtNativeControl* native = control();
  if (!native)
    return QAccessibleWidget::text(t);
  switch (t) {
  case QAccessible::Name: {
    // Never written: what the window shows names it, as a window that has no annotation.
    const QString& name = native->accRecord().Name;
    if (!name.isNull() || holdsControls(native->kind()))
      return name;
    const QString shown = native->shownText();
    return shown.isEmpty() && namedByLabel(native->kind()) ? labelText(widget()) : shown;
  }
  case QAccessible::Description: return native->accRecord().Description;
  case QAccessible::Value: return valueText(*native);
  default: return QAccessibleWidget::text(t);
  }
}

QAccessible::Role TQtAccessibleControl::role() const
{
  const TQtNativeControl* native = control();
  if (!native)
    return QAccessibleWidget::role();
  switch (native->accRecord().Role) {
  case kAccRoleGrouping: return QAccessible::Grouping;
  case kAccRoleListItem:
    return answeringState() && native->keptByScreenReaders() ? kindRole(native->kind()) : QAccessible::ListItem;
  default: return kindRole(native->kind());
  }
}

QAccessible::State TQtAccessibleControl::state() const
{
  QAccessible::State state = QAccessibleWidget::state();
  const TQtNativeControl* native = control();
  if (native && native->kind() == TNativeKind::CheckBox) {
    state.checkable = true;
    state.checked = native->text() == u"1";
  }
  // The default button (the one Enter presses) says so, as a screen reader tells it.
  if (const auto* button = dynamic_cast<const INativeButton*>(native); button && button->isDefault())
    state.defaultButton = true;
  return state;
}

void* TQtAccessibleControl::interface_cast(QAccessible::InterfaceType type)
{
  if (type == QAccessible::ValueInterface) {
    const TQtNativeControl* native = control();
    return native && !valueText(*native).isEmpty() ? static_cast<QAccessibleValueInterface*>(this) : nullptr;
  }
  return QAccessibleWidget::interface_cast(type);
}

QVariant TQtAccessibleControl::currentValue() const
{
  const TQtNativeControl* native = control();
  if (!native)
    return {};
  // A slider reports its position as a number in its range.
  if (const INativeTrackBar* bar = trackBarOf(native); bar && native->accRecord().Value.isEmpty())
    return bar->position();
  return valueText(*native);
}

QVariant TQtAccessibleControl::maximumValue() const
{
  const TQtNativeControl* native = control();
  const INativeTrackBar* bar = native ? trackBarOf(native) : nullptr;
  return bar ? QVariant(bar->maximum()) : QVariant();
}

QVariant TQtAccessibleControl::minimumValue() const
{
  const TQtNativeControl* native = control();
  const INativeTrackBar* bar = native ? trackBarOf(native) : nullptr;
  return bar ? QVariant(bar->minimum()) : QVariant();
}

QVariant TQtAccessibleControl::minimumStepSize() const
{
  const TQtNativeControl* native = control();
  return native && native->kind() == TNativeKind::TrackBar ? QVariant(INativeTrackBar::kLineStep) : QVariant();
}

void installQtAccessibleFactory()
{
  installQtAccessibleFactoryOnce("vyndAccessibleFactory", createAccessible);
  installQtAtSpiStateRelay();
}

void installQtAccessibleFactoryOnce(const char* marker, QAccessible::InterfaceFactory factory)
{
  // Qt drops its factories when its application object ends, so each application installs it
  // anew (exactly once: the marker lives and dies with the application).
  QCoreApplication* app = QCoreApplication::instance();
  if (!app || app->property(marker).toBool())
    return;
  QAccessible::removeFactory(factory);
  QAccessible::installFactory(factory);
  app->setProperty(marker, true);
}
