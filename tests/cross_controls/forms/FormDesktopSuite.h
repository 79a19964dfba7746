// A desktop suite whose tests build controls on a form of Qt's native controls: each test
// makes the platform, a titled form and its root panel, and frees them in the reverse order.
#pragma once

#include "cross_controls/forms/Panel.h"
#include "platform/qt/QtNativeControl.h"
#include "tests/cross_controls/base/QtControlsApp.h"
#include "tests/platform/AtSpiReader.h"
#include "tests/platform/AtSpiSuite.h"

#include <QAccessible>
#include <QApplication>

#include <memory>

template <class TPlatformKind = TQtControlsPlatform> class TFormDesktopSuite : public TAtSpiSuite {
protected:
  // From the suite's SetUp: the platform, the form of that title and size, its root panel.
  void makeForm(const QString& title, int width, int height)
  {
    platform = std::make_unique<TPlatformKind>();
    form = platform->createNativeControl(TNativeKind::Form);
    form->setText(title);
    form->setAccName(title, false);
    form->setBounds(QRect(0, 0, width, height));
    root = std::make_unique<TPanel>(*form, QStringLiteral("root"), TPanelPlace{false, true, 0, 0, width, height});
  }
  void TearDown() override
  {
    root.reset();
    form.reset();
    platform.reset();
  }
  // Shows the form, active (Xvfb runs no window manager); with readBridge, also waits until
  // Qt's bridge to AT-SPI runs.
  bool showActive(bool readBridge = true)
  {
    auto* window = static_cast<TQtNativeControl&>(*form).widget();
    form->setVisible(true);
    window->activateWindow();
    return runUntil([&] { return QApplication::activeWindow() == window; })
           && (!readBridge || runUntil([] { return QAccessible::isActive(); }));
  }

  std::unique_ptr<TPlatformKind> platform;
  std::unique_ptr<TNativeControl> form;
  std::unique_ptr<TPanel> root;
};
