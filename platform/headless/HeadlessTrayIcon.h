// The notification-area icon for tests: a recorded menu and tool tip; the test clicks.
#pragma once

#include "platform/TrayIconView.h"

// Keeps the menu, tool tip and shown state in memory and lets a test play the user by running the
// stored callbacks. Items and their click handlers sit in two parallel lists that are filled
// together, so one index serves both.
class THeadlessTrayIcon : public TTrayIconView {
public:
  THeadlessTrayIcon(TEvents events, bool available) : fEvents(std::move(events)), fAvailable(available) {}

  int addMenuItem(const TMenuItem& item, std::function<void()> onClick) override
  {
    fItems.push_back(item);
    fClicks.push_back(std::move(onClick));
    // The index of the item just added: 0 for the first, 1 for the second. Items are never
    // removed, so an index stays good for the icon's lifetime.
    return int(fItems.size()) - 1;
  }
  void setMenuItemCaption(int index, const QString& caption) override { fItems[size_t(index)].caption = caption; }
  void setMenuItemVisible(int index, bool visible) override { fItems[size_t(index)].visible = visible; }
  std::vector<TMenuItem> menuItems() const override { return fItems; }

  void setToolTip(const QString& text) override { fToolTip = text; }
  QString toolTip() const override { return fToolTip; }
  void show() override { fShown = true; }
  void hide() override { fShown = false; }
  bool isAvailable() const override { return fAvailable; }

  // What the user does; a hidden item cannot be chosen.
  void chooseMenuItem(int index) const
  {
    // An empty handler is skipped, because calling an empty std::function throws.
    if (fItems[size_t(index)].visible && fClicks[size_t(index)])
      fClicks[size_t(index)]();
  }
  void click() const
  {
    if (fEvents.onClick)
      fEvents.onClick();
  }
  void doubleClick() const
  {
    if (fEvents.onDoubleClick)
      fEvents.onDoubleClick();
  }
  bool shown() const { return fShown; }

private:
  TEvents fEvents;
  bool fAvailable;
  std::vector<TMenuItem> fItems;
  std::vector<std::function<void()>> fClicks;
  QString fToolTip;
  bool fShown = false;
};
