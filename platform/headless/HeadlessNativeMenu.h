// Native menus for tests: the menu tree lives in memory and prints as text, popups and the
// windows' actions are recorded, and the user's choices (an item, a shortcut, an action) are
// methods that raise the handlers as the desktop would.
#pragma once

#include "platform/NativeMenu.h"

#include <QStringList>

#include <memory>
#include <vector>

class THeadlessGuiPlatform;
class THeadlessNativeMenuItem;

// What holds items: a menu or an item's submenu.
class THeadlessMenuNode {
public:
  // The items, in menu order.
  const std::vector<THeadlessNativeMenuItem*>& items() const { return fItems; }

protected:
  friend class THeadlessNativeMenuItem;
  std::unique_ptr<TNativeMenuItem> newItem(int index);
  std::vector<THeadlessNativeMenuItem*> fItems;
};

class THeadlessNativeAction : public TNativeAction {
public:
  THeadlessNativeAction(THeadlessGuiPlatform& platform, const TNativeControl& window);
  ~THeadlessNativeAction() override;

  QString caption() const override { return fCaption; }
  void setCaption(const QString& caption) override { fCaption = caption; }
  quint16 shortCut() const override { return fShortCut; }
  void setShortCut(quint16 shortCut) override { fShortCut = shortCut; }

  const TNativeControl& window() const { return fWindow; }
  // The user triggers the action (through a toolbar, say): it executes.
  void triggerByUser() const { execute(); }

private:
  THeadlessGuiPlatform& fPlatform;
  const TNativeControl& fWindow;
  QString fCaption;
  quint16 fShortCut = 0;
};

class THeadlessNativeMenuItem : public TNativeMenuItem, public THeadlessMenuNode {
public:
  enum class TCheckMark { None, Unchecked, Checked };

  explicit THeadlessNativeMenuItem(THeadlessMenuNode& container);
  ~THeadlessNativeMenuItem() override;

  void setCaption(const QString& caption) override { fCaption = caption; }
  void setShortCut(quint16 shortCut) override { fShortCut = shortCut; }
  void setChecked(bool checked) override { fCheck = checked ? TCheckMark::Checked : TCheckMark::Unchecked; }
  void setVisible(bool visible) override { fVisible = visible; }
  void setEnabled(bool enabled) override { fEnabled = enabled; }
  std::unique_ptr<TNativeMenuItem> addChild() override { return newItem(int(fItems.size())); }
  void bindAction(TNativeAction& action) override { fAction = &action; }

  // What the item shows: the bound action's caption, else its own.
  QString caption() const;
  quint16 shortCut() const { return fShortCut; }
  TCheckMark checkMark() const { return fCheck; }
  bool isVisible() const { return fVisible; }
  bool isEnabled() const { return fEnabled; }
  const TNativeAction* action() const { return fAction; }

  // The user chooses the item: a shown and enabled item executes its action, or else raises
  // its click. False, doing nothing, for a hidden or disabled item or one that opens a submenu.
  bool clickByUser() const;
  // False once the item is gone: tells a rebuilt item from the one before it, which an address
  // cannot (the new item may take the freed one's memory).
  std::shared_ptr<const bool> alive() const { return fAlive; }

private:
  THeadlessMenuNode& fContainer;
  QString fCaption;
  quint16 fShortCut = 0;
  TCheckMark fCheck = TCheckMark::None;
  bool fVisible = true;
  bool fEnabled = true;
  TNativeAction* fAction = nullptr;
  std::shared_ptr<bool> fAlive = std::make_shared<bool>(true);
};

class THeadlessNativeMenu : public TNativeMenu, public THeadlessMenuNode {
public:
  THeadlessNativeMenu(THeadlessGuiPlatform& platform, TNativeMenuKind kind, const TNativeControl& window);
  ~THeadlessNativeMenu() override;

  TNativeMenuKind kind() const override { return fKind; }
  std::unique_ptr<TNativeMenuItem> addItem() override { return newItem(int(fItems.size())); }
  std::unique_ptr<TNativeMenuItem> insertItem(int index) override { return newItem(index); }
  int itemCount() const override { return int(fItems.size()); }
  std::unique_ptr<TNativeAction> createAction() override;
  void popup(const TNativeControl* relativeTo, const QPoint& point) override;

  const TNativeControl& window() const { return fWindow; }
  // The tree, one line per item, indented by two blanks per submenu level: the caption (a tab
  // as "\t"), then " [shortcut]", " [x]" or " [ ]" for a check mark, " hidden", " disabled"
  // and " action" as they apply.
  QStringList dump() const;
  // The item at that path of indexes (each into the items shown at its level); nullptr when
  // there is none.
  THeadlessNativeMenuItem* itemAt(std::initializer_list<int> path) const;

  struct TPopup {
    const TNativeControl* RelativeTo;
    QPoint Point;
  };
  const std::vector<TPopup>& popups() const { return fPopups; }

private:
  THeadlessGuiPlatform& fPlatform;
  TNativeMenuKind fKind;
  const TNativeControl& fWindow;
  std::vector<TPopup> fPopups;
};
