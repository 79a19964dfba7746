// Native menus as the script menus drive them: a form's menu bar or a popup menu, their items
// (caption, shortcut, check mark, visible, enabled, submenus) and the actions of the menu's
// window, whose shortcuts work wherever that window has the focus. platform/headless records
// the tree and offers the user's actions as methods; platform/qt backs them with QMenuBar,
// QMenu and QAction.
//
// Lifetimes: the caller owns what it creates. A menu outlives its items, an item outlives the
// items of its submenu, and an action outlives the items bound to it. A user's choice is
// reported through the handler given, on the main thread; a popup is shown and the call
// returns at once (no nested event loop runs).
//
// Main thread only.
#pragma once

#include <QPoint>
#include <QString>

#include <functional>
#include <memory>

class TNativeControl;

enum class TNativeMenuKind {
  // The menu bar of a form, shown along the top of its window.
  MenuBar,
  // A menu that opens where popup() says.
  Popup,
};

// An action of a window: a caption and a shortcut that works while the window (or any control
// in it) has the focus; menu items bound to it show its caption and shortcut and execute it.
class TNativeAction {
public:
  TNativeAction() = default;
  TNativeAction(const TNativeAction&) = delete;
  TNativeAction& operator=(const TNativeAction&) = delete;
  virtual ~TNativeAction();

  virtual QString caption() const = 0;
  virtual void setCaption(const QString& caption) = 0;
  // The shortcut word of VirtualKeys.h; 0 for none.
  virtual quint16 shortCut() const = 0;
  virtual void setShortCut(quint16 shortCut) = 0;

  // Runs when the user triggers the action (its shortcut, or a click of an item bound to it).
  void setOnExecute(std::function<void()> handler) { fOnExecute = std::move(handler); }
  // What the backends call when the user triggered it.
  void execute() const;

private:
  std::function<void()> fOnExecute;
};

class TNativeMenuItem {
public:
  TNativeMenuItem() = default;
  TNativeMenuItem(const TNativeMenuItem&) = delete;
  TNativeMenuItem& operator=(const TNativeMenuItem&) = delete;
  // The item leaves its menu (its submenu's items are gone already).
  virtual ~TNativeMenuItem();

  // The caption shown; a bound action's caption takes its place while the action is bound.
  virtual void setCaption(const QString& caption) = 0;
  // The shortcut word shown beside the caption (0: none). An item not bound to an action
  // also answers it while its menu's window has the focus.
  virtual void setShortCut(quint16 shortCut) = 0;
  // A check mark, ticked or not; an item that was never given one shows none.
  virtual void setChecked(bool checked) = 0;
  virtual void setVisible(bool visible) = 0;
  virtual void setEnabled(bool enabled) = 0;
  // A new item at the end of this item's submenu; the item opens that submenu from then on.
  virtual std::unique_ptr<TNativeMenuItem> addChild() = 0;
  // The item shows the action's caption and shortcut, and a click executes the action instead
  // of the click handler.
  virtual void bindAction(TNativeAction& action) = 0;

  // Runs when the user chooses an item that is not bound to an action.
  void setOnClick(std::function<void()> handler) { fOnClick = std::move(handler); }
  // What the backends call when the user chose the item.
  void click() const;

private:
  std::function<void()> fOnClick;
};

class TNativeMenu {
public:
  TNativeMenu() = default;
  TNativeMenu(const TNativeMenu&) = delete;
  TNativeMenu& operator=(const TNativeMenu&) = delete;
  virtual ~TNativeMenu();

  virtual TNativeMenuKind kind() const = 0;
  // A new item at the end of the menu, or at `index` (clamped to the items there are).
  virtual std::unique_ptr<TNativeMenuItem> addItem() = 0;
  virtual std::unique_ptr<TNativeMenuItem> insertItem(int index) = 0;
  // The items the menu holds now (each submenu counts as one).
  virtual int itemCount() const = 0;
  // A new action of the menu's window (the form of a menu bar, the window given to a popup).
  virtual std::unique_ptr<TNativeAction> createAction() = 0;
  // A popup menu opens with its top-left corner at `point`, given in the client coordinates of
  // `relativeTo` (the screen's when nullptr), and returns at once. A menu bar ignores it.
  virtual void popup(const TNativeControl* relativeTo, const QPoint& point) = 0;
};
