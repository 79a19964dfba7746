// A test suite whose tests run the program's whole Qt platform (controls, pictures, speech) on a
// desktop of its own read over AT-SPI: the desktop and the platform, with its Qt application,
// are made once for the suite and freed after it, the platform first. Each test fails at once
// when the desktop did not start.
#pragma once

#include "platform/qt/QtGuiPlatform.h"
#include "tests/platform/AtSpiDesktop.h"

#include <gtest/gtest.h>

#include <memory>

class TQtPlatformAtSpiSuite : public testing::Test {
protected:
  // From the suite's SetUpTestSuite, with the name a reader looks for.
  static void startDesktop(const QString& appName)
  {
    gDesktop = std::make_unique<TAtSpiDesktop>(appName);
    if (gDesktop->started())
      gPlatform = createQtGuiPlatform(gDesktop->argc(), gDesktop->argv());
  }
  static void TearDownTestSuite()
  {
    gPlatform.reset();
    gDesktop.reset();
  }
  void SetUp() override { ASSERT_TRUE(gPlatform) << "Xvfb, dbus-daemon or the AT-SPI bus did not start"; }

  static inline std::unique_ptr<TAtSpiDesktop> gDesktop;
  static inline std::unique_ptr<TGuiPlatform> gPlatform;
};
