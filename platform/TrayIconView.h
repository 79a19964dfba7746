// The notification-area icon with its popup menu, as the tray window drives it.
#pragma once

#include <QString>

#include <functional>
#include <vector>

class TTrayIconView {
public:
  struct TEvents {
    std::function<void()> onClick;
    std::function<void()> onDoubleClick;
  };
  struct TMenuItem {
    QString caption;
    QString shortcut; // the shortcut text shown beside the caption ("Shift+Alt+E"), or empty
    bool visible;
  };

  virtual ~TTrayIconView();

  // Appends a menu item; gives its index.
  virtual int addMenuItem(const TMenuItem& item, std::function<void()> onClick) = 0;
  virtual void setMenuItemCaption(int index, const QString& caption) = 0;
  virtual void setMenuItemVisible(int index, bool visible) = 0;
  // The menu as it stands, in order.
  virtual std::vector<TMenuItem> menuItems() const = 0;

  virtual void setToolTip(const QString& text) = 0;
  virtual QString toolTip() const = 0;
  virtual void show() = 0;
  virtual void hide() = 0;
  // Whether the desktop has a notification area to show the icon in.
  virtual bool isAvailable() const = 0;
};
