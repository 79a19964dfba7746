// The notification-area icon over QSystemTrayIcon: see QtTrayIcon.h.
#include "platform/qt/QtTrayIcon.h"

#include "platform/qt/QtPngIcons.h"

#include <QAction>
#include <QMenu>
#include <QSystemTrayIcon>

namespace {

// Joins a tray icon and its context menu behind one view and passes clicks on either to the
// callbacks it was given. Menu entries are addressed by their position in the menu's action list;
// entries are only appended here, so an index from addMenuItem stays valid.
class TQtTrayIcon : public TTrayIconView {
public:
  explicit TQtTrayIcon(TEvents events) : fEvents(std::move(events))
  {
    fMenu->setObjectName(QStringLiteral("TrayMenu"));
    fIcon->setIcon(programIcon());
    fIcon->setContextMenu(fMenu.get());
    QObject::connect(fIcon.get(), &QSystemTrayIcon::activated, [this](QSystemTrayIcon::ActivationReason reason) {
      // Other reasons, such as a middle click, give an empty callback, which is skipped below. The
      // reference keeps the conditional's temporary alive.
      const auto& event = reason == QSystemTrayIcon::DoubleClick ? fEvents.onDoubleClick
                          : reason == QSystemTrayIcon::Trigger   ? fEvents.onClick
                                                                 : nullptr;
      if (event)
        event();
    });
  }
  ~TQtTrayIcon() override { fIcon->setContextMenu(nullptr); }

  int addMenuItem(const TMenuItem& item, std::function<void()> onClick) override
  {
    QAction* action = fMenu->addAction(item.caption);
    if (!item.shortcut.isEmpty())
      action->setShortcut(QKeySequence(item.shortcut));
    action->setVisible(item.visible);
    QObject::connect(action, &QAction::triggered, [click = std::move(onClick)] {
      if (click)
        click();
    });
    return int(fMenu->actions().size()) - 1;
  }
  // The index is not range-checked; it must come from addMenuItem.
  void setMenuItemCaption(int index, const QString& caption) override { fMenu->actions()[index]->setText(caption); }
  void setMenuItemVisible(int index, bool visible) override { fMenu->actions()[index]->setVisible(visible); }
  // Reads the live actions, so later caption and visibility changes show. Shortcuts come back in
  // Qt's spelling: "ctrl+q" returns as "Ctrl+Q".
  std::vector<TMenuItem> menuItems() const override
  {
    std::vector<TMenuItem> items;
    for (const QAction* action : fMenu->actions())
      items.push_back({action->text(), action->shortcut().toString(), action->isVisible()});
    return items;
  }

  void setToolTip(const QString& text) override { fIcon->setToolTip(text); }
  QString toolTip() const override { return fIcon->toolTip(); }
  void show() override { fIcon->show(); }
  void hide() override { fIcon->hide(); }
  bool isAvailable() const override { return QSystemTrayIcon::isSystemTrayAvailable(); }

private:
  TEvents fEvents;
  // The icon does not own its context menu. Declared first, the menu is destroyed after the icon.
  std::unique_ptr<QMenu> fMenu = std::make_unique<QMenu>();
  std::unique_ptr<QSystemTrayIcon> fIcon = std::make_unique<QSystemTrayIcon>();
};

} // namespace

std::unique_ptr<TTrayIconView> createQtTrayIcon(TTrayIconView::TEvents events)
{
  return std::make_unique<TQtTrayIcon>(std::move(events));
}
