// Native controls over Qt Widgets: one widget per control, placed by absolute geometry in its
// native parent. The widget's Qt events become the notifications in the order NativeControl.h
// defines:
// - a key press is key-down (its virtual-key code, QtVirtualKeys.h), then key-press for each
//   character it types, before the widget (an edit) inserts them, even when key-down consumed
//   the key (the widget then gets the characters alone, never the key); a character set to 0
//   is not typed, a changed one is typed instead; a release is key-up, except an
//   auto-repeated release (Windows repeats key-downs only);
// - mouse-down (a double click's second press carries the double flag) and mouse-up;
// - enter and exit when the focus moves to or from the control inside its window. A window
//   losing or regaining activation raises neither: the control it comes back to is still the
//   one entered, as a Windows form keeps its active control. A control given the focus while
//   its window is inactive is entered when the window becomes active.
// Key and mouse events stop at the control that received them; its native parents never see
// them, as native windows never see their children's input.
// A handler may free its control: the rest of the event then reaches neither the control nor
// the handlers; a control freed inside one of its widget's own events hides its widget, takes
// it out of its native parent at once and leaves it to be deleted once the event is over
// (Qt still runs the widget's own code on it).
// The accessibility annotations are reported by the interface of accessible/ and its events
// go through QAccessible::updateAccessibility. A live-region change of a window whose live
// setting is polite or assertive also speaks the window's text through the speech output
// while a screen reader runs (Qt has no announcement event, and screen readers do not speak a
// hidden text's live region). So does a name change of the focused window reported as a list
// item (a card, a die, a board's square renamed to be read again): Orca drops every name
// change of a list item before its scripts see it (see speakRenamedListItem).
// Screen readers keep what they read of a list item that can take the focus (a square, a card,
// a die; accessible/QtAtSpiStateRelay.h): a silent write of its name or description still
// raises the change event, so that their copy follows; Orca speaks none of them (it drops a
// list item's changes by role), and the program speaks only the notified ones. Known limit: Qt
// has no event for a new role, so such a control should keep its role once shown (the program's
// items take it as they are built).
//
// Main thread only (asserted at the public entry points).
#pragma once

#include "platform/NativeControl.h"
#include "platform/SpeechOutput.h"

#include <QEvent>
#include <QFont>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QAccessibleInterface;
class TQtNativeControl;

// What every widget of a native control carries: the way back to its control.
class TQtWidgetLink {
public:
  TQtWidgetLink() = default;
  TQtWidgetLink(const TQtWidgetLink&) = delete;
  TQtWidgetLink& operator=(const TQtWidgetLink&) = delete;
  virtual ~TQtWidgetLink();
  // nullptr once the control is being freed.
  TQtNativeControl* control() const { return fControl; }
  // Whether the widget is inside one of its own events.
  bool dispatching() const { return fDispatchDepth > 0; }

protected:
  friend class TQtNativeControl;
  // One of the widget's own events in progress (nested ones count too).
  class TDispatch {
  public:
    explicit TDispatch(TQtWidgetLink& link) : fLink(link) { ++fLink.fDispatchDepth; }
    ~TDispatch() { --fLink.fDispatchDepth; }
    TDispatch(const TDispatch&) = delete;
    TDispatch& operator=(const TDispatch&) = delete;

  private:
    TQtWidgetLink& fLink;
  };

  // Lists the widget's link under its address until the link goes; true.
  static bool markLink(QObject& widget, TQtWidgetLink& link);
  // The link listed for an object; nullptr for any other object.
  static TQtWidgetLink* linkOf(const QObject* object);

  TQtNativeControl* fControl = nullptr;
  int fDispatchDepth = 0;

private:
  const QObject* fWidget = nullptr;
};

// The widget of a native control: a Qt widget class whose events go to the control first.
// The widget's link is also listed by the widget's address, which TQtNativeControl::of looks
// up: Qt hands the program objects of libraries built without type information (Qt
// WebEngine's), on which a dynamic_cast would crash.
template <class TBase> class TQtControlWidget : public TBase, public TQtWidgetLink {
public:
  using TBase::TBase;

protected:
  bool event(QEvent* event) override;

private:
  const bool fMarked = markLink(*this, *this);
};

class TQtNativeControl : public TNativeControl {
public:
  // The widget must be a TQtControlWidget; the control owns it.
  TQtNativeControl(TNativeKind kind, std::unique_ptr<QWidget> widget, TSpeechOutput& speech);
  ~TQtNativeControl() override;

  // The control behind a widget; nullptr for any other object.
  static TQtNativeControl* of(const QObject* object);
  QWidget* widget() const { return fWidget.get(); }
  // The widget that holds the control's native children: its own widget, or the content area
  // of a kind that keeps them inside (a scroll box).
  virtual QWidget* childArea() const { return fWidget.get(); }
  // The accessible interface screen readers see for the widget (the accessible factory asks
  // for it); kinds with interfaces of their own override it.
  virtual QAccessibleInterface* createAccessible();

  TNativeKind kind() const override { return fKind; }
  bool isEnabled() const override { return fEnabled; }
  void setEnabled(bool enabled) override;
  // A form is visible while its window is shown (the user may close it); any other control
  // keeps its own flag.
  bool isVisible() const override;
  void setVisible(bool visible) override;
  QRect bounds() const override;
  void setBounds(const QRect& bounds) override;
  TNativeControl* nativeParent() const override;
  void setNativeParent(TNativeControl* parent) override;
  void bringToFront() override;
  bool canFocus() const override;
  void setFocus() override;
  bool hasFocus() const override;
  bool tabStop() const override { return fTabStop; }
  void setTabStop(bool stop) override;
  int fontSize() const override { return fFontSize; }
  void setFontSize(int points) override;
  quint32 fontColor() const override;
  void setFontColor(quint32 color) override;
  quint32 backgroundColor() const override;
  void setBackgroundColor(quint32 color) override;
  QString text() const override;
  void setText(const QString& text) override;
  // What the control shows, which names it for screen readers until a name is written (a
  // check box's caption, not its state).
  virtual QString shownText() const { return text(); }
  QString componentName() const override;
  void setComponentName(const QString& name) override;
  // In the font the widget has in its form, even before it is placed in one.
  QSize textExtent(const QString& text) const override;
  QSize defaultTextExtent(const QString& text) const override;
  QFont measureFont() const;

  // Runs the change notification of the control behind a widget (nothing without one) as one
  // of the widget's own events: a handler that frees the control leaves the widget to be
  // deleted once back in the event loop, since Qt's code that raised the change goes on with it.
  static void raiseChange(QWidget* widget);
  // The widget's event, before its own class handles it (`base`); whether it was handled.
  bool widgetEvent(QEvent* event, const std::function<bool(QEvent*)>& base);
  // Whether screen readers may keep what they read of the control: a list item of a kind that
  // takes the focus (QtAtSpiStateRelay.h).
  bool keptByScreenReaders() const;

protected:
  void raiseAccEvent(TAccEvent event) override;
  void accRecordChanged() override;
  // Run a notification's handler as one of the widget's own events (the item views raise
  // theirs from Qt's signals); whether the control outlived it.
  bool raise(const std::function<void()>& handler);
  bool raise(const std::function<void(int)>& handler, int row);
  bool raise(const std::function<void(int, bool)>& handler, int row, bool on);
  // Some of Qt's widgets ask for their accessible interface while they are built, before the
  // widget knows its control: their kinds call this at the end of their constructor, and an
  // interface of Qt's own made then goes, so that screen readers see the control's.
  void dropEarlyAccessible();

private:
  // Runs a notification's handler, when one is bound, from a copy (a handler that frees the
  // control is not freed while it runs); whether the control outlived it.
  template <class... A, class... B> bool notify(const std::function<void(A...)>& handler, B&&... args);
  void keyEvent(QEvent* event, const std::function<bool(QEvent*)>& base);
  // Whether the control outlived the handler.
  bool mouseEvent(QEvent* event);
  void focusIn();
  void focusOut(Qt::FocusReason reason);
  // The extent of text in font, from the last two measured when they hold it.
  QSize measured(const QFont& font, const QString& text) const;
  // Sets fEntered and keeps the list of entered controls that focusIn looks through.
  void markEntered(bool entered);
  void speakLiveRegion();
  // A name change of the focused list item, which Orca drops unheard (its event manager takes
  // such changes for a web page's noise): the new name through the speech output while a
  // screen reader runs, queued after what the program is saying (a change the game makes, as
  // the deck's count after the bot's draw, must not cut its status line short). Not when the
  // widget took the focus in this same pass of the event loop: the screen reader reads a newly
  // focused object after the pass, so with its new name, and would hear it twice.
  void speakRenamedListItem();
  // fFocusArrived := true until the event loop's next pass.
  void markFocusArrived();
  // How far the form the widget lies in directly places its client area below its top.
  int clientTop() const;
  bool focusableKind() const { return fKind != TNativeKind::StaticText && fKind != TNativeKind::StatusBar; }

  TNativeKind fKind;
  std::unique_ptr<QWidget> fWidget;
  TQtWidgetLink& fLink; // the widget's
  TSpeechOutput& fSpeech;
  QString fText; // a panel's text, which nothing shows
  int fFontSize = 0;
  bool fEnabled = true;
  bool fVisible; // not for a form
  bool fTabStop;
  // The parent widget last found not to be a form's: the layout pass asks clientTop on every
  // placement, and a widget never becomes a form's later (a form makes its own widget).
  mutable QPointer<QWidget> fPlainParent;
  // Entered (onEnter raised, onExit not yet); changed through markEntered only.
  bool fEntered = false;
  // The widget took the focus in the event loop's current pass (markFocusArrived).
  bool fFocusArrived = false;
  // The name and description the last change events told, which screen readers keep of a
  // list item (accRecordChanged).
  QString fToldName;
  QString fToldDescription;
  // The last two texts measured, with all their extent depends on: the font and the
  // resolution it is measured at. A control measures at every size update, each time its
  // width's and its height's text (two for a check box or a combo box), and each caption of
  // the main screen was shaped six times as it first showed.
  // The fonts installed are taken as fixed while the program runs: it adds and substitutes
  // none, and a font installed meanwhile shows in a text's measure once its text or font
  // changes.
  struct TMeasured {
    bool Valid = false;
    QString Text;
    QFont Font;
    qreal Dpi = 0;
    QSize Size;
  };
  static constexpr int kMeasuredKept = 2; // a width's text and a height's text
  mutable TMeasured fMeasured[kMeasuredKept];
  mutable int fMeasuredNext = 0; // the slot the next new measure takes
};

template <class... A, class... B>
inline bool TQtNativeControl::notify(const std::function<void(A...)>& handler, B&&... args)
{
  if (!handler)
    return true;
  const TQtWidgetLink& link = fLink;
  const std::function<void(A...)> run = handler;
  run(std::forward<B>(args)...);
  return link.control() != nullptr;
}

template <class TBase> bool TQtControlWidget<TBase>::event(QEvent* event)
{
  if (!fControl)
    return TBase::event(event);
  const TDispatch dispatch(*this);
  // A move or a resize goes straight to the widget class, as widgetEvent would pass it: the
  // layout pass causes two of them for every control it places.
  if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
    return TBase::event(event);
  return fControl->widgetEvent(event, [this](QEvent* e) { return TBase::event(e); });
}

// A native control of one of the kinds NativeControl.h lists, with the speech output a live
// region speaks through.
std::unique_ptr<TNativeControl> createQtNativeControl(TNativeKind kind, TSpeechOutput& speech);
