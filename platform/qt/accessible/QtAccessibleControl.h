// The accessible interface of a native control's widget: it reports exactly the control's
// annotation record (name, description, value, role) and otherwise what Qt reports of the
// widget (states, geometry, children). Installed for every native control through an
// accessible factory, so that screen readers see the record, not the widget's own texts.
// A name never written (a null text) leaves the window's own name, as a window without an
// annotation has: a form's title, a static text's text (the kinds that hold controls have
// none); a name written, even empty, is the name. A list with no written name is named by
// the text of the label whose focus control it is.
//
// Roles: the record's 20 is a grouping and 34 a list item; any other number leaves the kind's
// own role (a form is a window, a panel, host window or scroll box a client area, a static
// text a static text, a status bar a status bar named by its first panel's text). While a
// state question of the accessibility bus is answered (TStateQuestion), a list item that takes
// the focus gives the role of its kind instead: Qt's bridge marks the state set of every list
// item transient, which keeps screen readers from keeping anything about it
// (QtAtSpiStateRelay.h).
// A check box is checkable and reports whether it is checked, which the state-change event
// Qt's check box raises at each change then carries to screen readers. A slider and a date
// picker report what they show as their value (a slider its position in its range) unless the
// program wrote one.
// The value is offered through Qt's value interface while the record has one, so that value
// changes reach AT-SPI (Qt sends them only for objects with a value interface); AT-SPI reads
// it as a number.
// A widget that outlives its control (freed inside one of the widget's own events, the widget
// waits for Qt to finish that event) is no longer valid: a screen reader still holding an
// event of it, such as the focus the control had, meets a gone object instead of a live one
// that has lost its name.
//
// Main thread only.
#pragma once

#include "platform/qt/accessible/QtAtSpiStateRelay.h"

#include <QAccessibleWidget>

class TQtNativeControl;

class TQtAccessibleControl : public QAccessibleWidget, public QAccessibleValueInterface, public TQtAtSpiStateAnswer {
public:
  explicit TQtAccessibleControl(QWidget* widget);

  bool isValid() const override;
  QString text(QAccessible::Text t) const override;
  QAccessible::Role role() const override;
  QAccessible::State state() const override;
  void* interface_cast(QAccessible::InterfaceType type) override;

  QVariant currentValue() const override;
  void setCurrentValue(const QVariant&) override {}
  // A slider's range and line step; nothing for the other kinds.
  QVariant maximumValue() const override;
  QVariant minimumValue() const override;
  QVariant minimumStepSize() const override;

protected:
  // nullptr while the control is being freed.
  const TQtNativeControl* control() const;
};

// Installs the accessible factory of native controls, and the relay of state questions
// (QtAtSpiStateRelay.h), once per application object.
void installQtAccessibleFactory();
// Installs an accessible factory once per application object; `marker` names it among the
// application's properties.
void installQtAccessibleFactoryOnce(const char* marker, QAccessible::InterfaceFactory factory);
