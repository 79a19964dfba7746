// Native menus over Qt Widgets: see QtNativeMenu.h.
#include "platform/qt/QtNativeMenu.h"

#include "platform/ShortCutText.h"
#include "platform/qt/QtForm.h"
#include "platform/qt/QtNativeControl.h"
#include "platform/qt/QtVirtualKeys.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProxyStyle>
#include <QWindow>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Makes the first shown, enabled entry of an open menu current, unless one already is.
void selectFirstEntry(QMenu& menu)
{
  if (!menu.isVisible() || menu.activeAction())
    return;
  const QList<QAction*> entries = menu.actions();
  const auto first = std::find_if(entries.begin(), entries.end(), [](const QAction* entry) {
    return entry->isVisible() && entry->isEnabled() && !entry->isSeparator();
  });
  if (first != entries.end())
    menu.setActiveAction(*first);
}

// Makes the first entry of a popup current once the popup's window has taken the keyboard
// focus, then goes (as well when the popup closes first). As the focus moves to the popup, Qt
// reports the window it leaves to screen readers as activated (it reads the active state at
// that moment, which a popup does not change), and to a screen reader a popup is a window of
// its own: with an entry already current, Orca took that report for a return to the window
// left and read the window's title again at the next key.
class TFirstEntryOnFocus : public QObject {
public:
  explicit TFirstEntryOnFocus(QMenu* menu) : QObject(menu), fMenu(menu)
  {
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &TFirstEntryOnFocus::focusMoved);
    connect(menu, &QMenu::aboutToHide, this, &TFirstEntryOnFocus::leave);
  }

private:
  void focusMoved(QWindow* focused)
  {
    if (focused == nullptr || focused != fMenu->windowHandle())
      return;
    selectFirstEntry(*fMenu);
    leave();
  }
  void leave()
  {
    disconnect(qApp, nullptr, this, nullptr);
    disconnect(fMenu, nullptr, this, nullptr);
    deleteLater();
  }
  QMenu* fMenu;
};

QWidget* widgetOf(const TNativeControl& control)
{
  return static_cast<const TQtNativeControl&>(control).widget();
}

QKeySequence keySequenceOf(quint16 shortCut)
{
  const QKeyCombination key = qtKeyCombinationOf(shortCut);
  return key.key() == Qt::Key(0) ? QKeySequence() : QKeySequence(key);
}

class TQtNativeAction : public TNativeAction {
public:
  explicit TQtNativeAction(QWidget* window) : fAction(std::make_unique<QAction>())
  {
    fAction->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(fAction.get(), &QAction::triggered, fAction.get(), [this] { execute(); });
    if (window)
      window->addAction(fAction.get());
  }

  QString caption() const override { return fAction->text(); }
  void setCaption(const QString& caption) override { fAction->setText(caption); }
  quint16 shortCut() const override { return fShortCut; }
  void setShortCut(quint16 shortCut) override
  {
    fShortCut = shortCut;
    fAction->setShortcut(keySequenceOf(shortCut));
  }
  QAction* action() const { return fAction.get(); }

private:
  // Freeing it takes it out of the window's actions.
  std::unique_ptr<QAction> fAction;
  quint16 fShortCut = 0;
};

class TQtNativeMenuItem : public TNativeMenuItem {
public:
  // A new entry in `container` (a QMenu or a QMenuBar) before `before` (nullptr: at the end).
  // The entry of a popup made for a control (`control`) also answers its key on that control
  // while it or one of its children has the focus: a popup menu has no window of its own until
  // it is open, so its keys would otherwise never run. Hidden and disabled entries stay inert,
  // as Qt takes their shortcuts away.
  TQtNativeMenuItem(QWidget* container, QAction* before, QWidget* control)
      : fEntry(std::make_unique<QAction>()), fControl(control)
  {
    fEntry->setShortcutContext(control ? Qt::WidgetWithChildrenShortcut : Qt::WindowShortcut);
    QObject::connect(fEntry.get(), &QAction::triggered, fEntry.get(), [this] { chosen(); });
    container->insertAction(before, fEntry.get());
    if (control)
      control->addAction(fEntry.get());
  }
  ~TQtNativeMenuItem() override
  {
    if (fSubmenu)
      fEntry->setMenu(static_cast<QMenu*>(nullptr));
    fSubmenu.reset();
    // Freeing the entry takes it out of its menu.
    fEntry.reset();
  }

  void setCaption(const QString& caption) override
  {
    fCaption = caption;
    showText();
  }
  void setShortCut(quint16 shortCut) override
  {
    fShortCut = shortCut;
    showText();
  }
  void setChecked(bool checked) override
  {
    fEntry->setCheckable(true);
    fEntry->setChecked(checked);
  }
  void setVisible(bool visible) override { fEntry->setVisible(visible); }
  void setEnabled(bool enabled) override { fEntry->setEnabled(enabled); }
  std::unique_ptr<TNativeMenuItem> addChild() override
  {
    if (!fSubmenu) {
      fSubmenu = std::make_unique<QMenu>();
      fEntry->setMenu(fSubmenu.get());
    }
    return std::make_unique<TQtNativeMenuItem>(fSubmenu.get(), nullptr, fControl.data());
  }
  void bindAction(TNativeAction& action) override
  {
    if (fBound)
      QObject::disconnect(fBound, nullptr, fEntry.get(), nullptr);
    fBound = static_cast<TQtNativeAction&>(action).action();
    QObject::connect(fBound, &QAction::changed, fEntry.get(), [this] { showText(); });
    showText();
  }

private:
  // The caption and shortcut shown, and the key the entry itself answers.
  void showText()
  {
    if (!fBound) {
      fEntry->setText(fCaption);
      fEntry->setShortcut(keySequenceOf(fShortCut));
      return;
    }
    // A menu shows what follows a tab as the shortcut column.
    QString text = fBound->text();
    if (fShortCut != 0 && !text.contains(u'\t'))
      text += u'\t' + shortCutToText(fShortCut);
    fEntry->setText(text);
    fEntry->setShortcut(QKeySequence());
  }
  void chosen()
  {
    if (fEntry->isCheckable())
      fEntry->setChecked(!fEntry->isChecked());
    if (fBound)
      fBound->trigger();
    else
      click();
  }

  std::unique_ptr<QAction> fEntry;
  std::unique_ptr<QMenu> fSubmenu;
  QPointer<QWidget> fControl;
  QPointer<QAction> fBound;
  QString fCaption;
  quint16 fShortCut = 0;
};

// Whether the bar has an item the user can choose.
bool hasChoosableItem(const QMenuBar& bar)
{
  const QList<QAction*> entries = bar.actions();
  return std::any_of(
      entries.begin(), entries.end(), [](const QAction* entry) { return entry->isVisible() && entry->isEnabled(); });
}

// Qt enters a menu bar by Alt alone only where its style says so (its Windows style does, the
// others do not); this says so for a bar that has an item to choose.
class TMenuBarKeysStyle : public QProxyStyle {
public:
  using QProxyStyle::QProxyStyle;
  int styleHint(StyleHint hint,
                const QStyleOption* option = nullptr,
                const QWidget* widget = nullptr,
                QStyleHintReturn* returned = nullptr) const override
  {
    if (hint == SH_MenuBar_AltKeyNavigation)
      if (const auto* bar = qobject_cast<const QMenuBar*>(widget))
        return hasChoosableItem(*bar) ? 1 : 0;
    return QProxyStyle::styleHint(hint, option, widget, returned);
  }
};

bool isAltKey(int key)
{
  // Qt's menu bar takes Meta for Alt as well.
  return key == Qt::Key_Alt || key == Qt::Key_Meta;
}

// Keeps a menu bar's Alt navigation to the keys in the order the user pressed them. Qt's menu
// bar arms on an Alt press (through its shortcut override) and enters on the Alt release that
// follows, unless another key came between. With a screen reader running, Qt's accessibility
// bridge holds each key the window system delivers until the screen reader has seen it, then
// hands it back to the window, at times after the keys that followed it were handled: the Alt
// press of Alt+F2, handed back after F2 had run the shortcut and disarmed the bar, armed it
// again, and the Alt release then opened the menus; the press and release of Alt alone, handed
// back after the release had opened the menus, closed them again. The bar saw the press when
// it happened, so a press handed back never arms it: such a press is sent to the window itself
// and is not spontaneous (the program's own presses, as F10's, go to a widget), and its
// shortcut override is taken here. The press itself still reaches the focused control and the
// form's key preview.
//
// An Alt held as part of a gesture of the program (a combination held to talk, claim()) is no
// Alt pressed alone: the claim disarms the bar as a shortcut does (the bar, armed, also
// disarms at another key, a mouse button or a focus change). A bar that is not armed
// stays as it is. Nothing arms it again before the release: the presses the key repeats while
// held, and a second Alt, come with Alt among the modifiers already held, which the bar never
// takes for Alt pressed alone.
class TAltReplayGuard : public QObject {
public:
  using QObject::QObject;

  void claim()
  {
    // The bar, armed, watches every event of the application and disarms at a shortcut.
    QShortcutEvent ran(QKeySequence(Qt::Key_Alt), 0);
    QCoreApplication::sendEvent(this, &ran);
  }

protected:
  bool eventFilter(QObject* receiver, QEvent* event) override
  {
    switch (event->type()) {
    case QEvent::KeyPress:
      // Set while the window passes the handed-back press to its focused widget, which sends
      // the override first; any other key press ends it.
      fHandedBack =
          !event->spontaneous() && receiver->isWindowType() && isAltKey(static_cast<const QKeyEvent*>(event)->key());
      return false;
    case QEvent::KeyRelease: fHandedBack = false; return false;
    case QEvent::ShortcutOverride:
      if (!fHandedBack || !isAltKey(static_cast<const QKeyEvent*>(event)->key()))
        return false;
      // Taken: it neither climbs to the window, where the bar watches for it, nor runs a
      // shortcut (none is Alt alone).
      event->accept();
      return true;
    default: return false;
    }
  }

private:
  bool fHandedBack = false;
};

// Keeps the menu bar of a window that is no form (a form places its own) along the window's
// top, as wide as the window.
class TMenuBarPlacer : public QObject {
public:
  explicit TMenuBarPlacer(QMenuBar* bar) : QObject(bar), fBar(bar) { place(); }

protected:
  bool eventFilter(QObject*, QEvent* event) override
  {
    if (event->type() == QEvent::Resize)
      place();
    return false;
  }

private:
  void place()
  {
    if (QWidget* form = fBar->parentWidget())
      fBar->setGeometry(0, 0, form->width(), fBar->sizeHint().height());
    fBar->raise();
  }
  QMenuBar* fBar;
};

class TQtNativeMenu : public TNativeMenu {
public:
  TQtNativeMenu(TNativeMenuKind kind, TNativeControl& window) : fKind(kind), fWindow(widgetOf(window))
  {
    if (kind == TNativeMenuKind::MenuBar) {
      auto* bar = new QMenuBar(fWindow);
      auto* keys = new TMenuBarKeysStyle(QApplication::style()->name());
      keys->setParent(bar);
      bar->setStyle(keys);
      // Before the bar's own watch on the window, as an application filter is.
      qApp->installEventFilter(new TAltReplayGuard(bar));
      // A form places its menu bar above its client area (QtForm.h).
      if (auto* form = dynamic_cast<TQtForm*>(&window))
        form->adoptMenuBar(bar);
      else {
        fWindow->installEventFilter(new TMenuBarPlacer(bar));
        bar->show();
      }
      fContainer = bar;
    } else {
      fContainer = new QMenu();
    }
  }
  ~TQtNativeMenu() override
  {
    // A menu bar goes with its form when the form went first.
    delete fContainer.data();
  }

  TNativeMenuKind kind() const override { return fKind; }
  std::unique_ptr<TNativeMenuItem> addItem() override
  {
    return std::make_unique<TQtNativeMenuItem>(fContainer.data(), nullptr, keyTarget());
  }
  std::unique_ptr<TNativeMenuItem> insertItem(int index) override
  {
    const QList<QAction*> entries = fContainer->actions();
    return std::make_unique<TQtNativeMenuItem>(
        fContainer.data(), index >= 0 ? entries.value(index) : entries.value(0), keyTarget());
  }
  int itemCount() const override { return fContainer ? int(fContainer->actions().size()) : 0; }
  std::unique_ptr<TNativeAction> createAction() override { return std::make_unique<TQtNativeAction>(fWindow.data()); }
  void popup(const TNativeControl* relativeTo, const QPoint& point) override
  {
    auto* menu = qobject_cast<QMenu*>(fContainer.data());
    if (!menu)
      return;
    menu->popup(relativeTo ? widgetOf(*relativeTo)->mapToGlobal(point) : point);
    // A menu opened from the keyboard (the Menu key, Shift+F10, a script) starts on its first
    // entry, as a menu bar's menu does: on no entry a screen reader has nothing to read and the
    // user hears silence. The entry is made current once the menu's window has the keyboard
    // focus (TFirstEntryOnFocus says why). A menu opened by a mouse button starts on no entry,
    // under the pointer's control.
    if (QGuiApplication::mouseButtons() != Qt::NoButton)
      return;
    if (menu->windowHandle() && QGuiApplication::focusWindow() == menu->windowHandle())
      selectFirstEntry(*menu);
    else
      new TFirstEntryOnFocus(menu);
  }

private:
  // The control whose focus makes a popup's keys run (a menu bar's answer in its window).
  QWidget* keyTarget() const { return fKind == TNativeMenuKind::Popup ? fWindow.data() : nullptr; }

  TNativeMenuKind fKind;
  QPointer<QWidget> fWindow;
  QPointer<QWidget> fContainer;
};

} // namespace

std::unique_ptr<TNativeMenu> createQtNativeMenu(TNativeMenuKind kind, TNativeControl& window)
{
  return std::make_unique<TQtNativeMenu>(kind, window);
}

bool openMenuBar(QWidget* window)
{
  auto* bar = window ? window->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
  if (!bar || !bar->isVisible() || !hasChoosableItem(*bar) || bar->hasFocus())
    return false;
  // Qt has no public call for it: the bar enters on Alt pressed and released alone, which it
  // watches for on its window (a key press the program sends goes through the shortcuts'
  // override first, as a typed one does).
  QWidget* focused = QApplication::focusWidget();
  QWidget* target = focused && focused->window() == window ? focused : window;
  QKeyEvent altDown(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
  QCoreApplication::sendEvent(target, &altDown);
  QKeyEvent altUp(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &altUp);
  return bar->hasFocus();
}

void claimHeldAltFromMenuBar(QWidget* window)
{
  auto* bar = window ? window->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
  if (!bar)
    return;
  for (QObject* child : bar->children())
    if (auto* guard = dynamic_cast<TAltReplayGuard*>(child))
      guard->claim();
}
