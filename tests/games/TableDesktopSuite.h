// A suite that shows a table screen (TCardTableScreen: a root panel of game panels) in a window
// of the program's whole Qt platform on a desktop of its own read over AT-SPI (the suite starts
// Xvfb, D-Bus and the AT-SPI bus itself), with the steps its tests share: the window made and
// shown active, a marker event that separates what a screen reader heard before from after,
// and a key typed into the focused widget.
#pragma once

#include "platform/qt/QtNativeControl.h"
#include "tests/games/cards/CardTableScreen.h"
#include "tests/platform/AtSpiReader.h"
#include "tests/platform/QtPlatformAtSpiSuite.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <memory>
#include <optional>

class TTableDesktopSuite : public TQtPlatformAtSpiSuite {
protected:
  // From a test's SetUp, after the suite's: the window titled aTitle, aWidth × aHeight, and its
  // table screen.
  void openTable(const QString& aTitle, int aWidth, int aHeight)
  {
    form = gPlatform->createNativeControl(TNativeKind::Form);
    form->setText(aTitle);
    form->setAccName(aTitle, false);
    form->setBounds(QRect(0, 0, aWidth, aHeight));
    root = std::make_unique<TCardTableScreen>(*form, aWidth, aHeight);
  }
  void TearDown() override
  {
    root.reset();
    form.reset();
  }
  // Shows the window, active (Xvfb runs no window manager), with Qt's bridge to AT-SPI running.
  bool showActive()
  {
    QWidget* window = static_cast<TQtNativeControl&>(*form).widget();
    form->setVisible(true);
    window->activateWindow();
    return runUntil([&] { return QApplication::activeWindow() == window; })
           && runUntil([] { return QAccessible::isActive(); });
  }
  // A marker event the reader waits for: what it printed before is what came before it.
  std::optional<QStringList> mark(TReader& reader, const QString& name)
  {
    form->setAccName(name, true);
    return reader.waitFor(QStringLiteral("event name frame '%1'").arg(name));
  }
  static void press(Qt::Key aKey)
  {
    QKeyEvent down(QEvent::KeyPress, aKey, Qt::NoModifier);
    QApplication::sendEvent(QApplication::focusWidget(), &down);
    QKeyEvent up(QEvent::KeyRelease, aKey, Qt::NoModifier);
    QApplication::sendEvent(QApplication::focusWidget(), &up);
  }

  std::unique_ptr<TNativeControl> form;
  std::unique_ptr<TCardTableScreen> root;
};
