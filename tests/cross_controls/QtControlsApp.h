// Qt's application with the headless platform (its virtual clock and speech recorder) over
// Qt's native controls, for the suites that play real Qt events on the controls.
#pragma once

#include "platform/headless/HeadlessGuiPlatform.h"
#include "platform/qt/QtNativeControl.h"

#include <QApplication>

class TQtControlsPlatform : public THeadlessGuiPlatform {
public:
  std::unique_ptr<TNativeControl> createNativeControl(TNativeKind kind) override
  {
    return createQtNativeControl(kind, speechOutput());
  }
};

class TQtControlsApp {
protected:
  int fArgc = 1;
  char fProgram[5] = "test";
  char* fArgv[2] = {fProgram, nullptr};
  QApplication fApp{fArgc, fArgv};
  TQtControlsPlatform fPlatform;
};
