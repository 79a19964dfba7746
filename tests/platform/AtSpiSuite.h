// A test suite whose Qt application shows on a desktop of its own read over AT-SPI: the
// desktop and the application are made once for the suite and freed after it, the
// application first. Each test fails at once when the desktop did not start.
#pragma once

#include "tests/platform/AtSpiDesktop.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <memory>

class TAtSpiSuite : public testing::Test {
protected:
  // From the suite's SetUpTestSuite, with the name a reader looks for.
  static void startDesktop(const QString& appName)
  {
    gDesktop = std::make_unique<TAtSpiDesktop>(appName);
    if (gDesktop->started())
      gApp = std::make_unique<QApplication>(gDesktop->argc(), gDesktop->argv());
  }
  static void TearDownTestSuite()
  {
    gApp.reset();
    gDesktop.reset();
  }
  void SetUp() override { ASSERT_TRUE(gApp) << "Xvfb, dbus-daemon or the AT-SPI bus did not start"; }

  static inline std::unique_ptr<TAtSpiDesktop> gDesktop;
  static inline std::unique_ptr<QApplication> gApp;
};
