// Qt's application with the headless platform (its virtual clock and speech recorder) over
// Qt's native controls, for the suites that play real Qt events on the controls, and the keys
// they play.
#pragma once

#include "platform/VirtualKeys.h"
#include "platform/headless/HeadlessGuiPlatform.h"
#include "platform/qt/QtNativeControl.h"

#include <QApplication>

#include <gtest/gtest.h>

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

// A key as the keyboard sends it: Qt's key and the X11 keycode.
struct TQtKey {
  int Key;
  quint32 ScanCode;
};

inline TQtKey qtKeyOf(quint16 key)
{
  switch (key) {
  case kVkReturn: return {Qt::Key_Return, 36};
  case kVkSpace: return {Qt::Key_Space, 65};
  case kVkBack: return {Qt::Key_Backspace, 22};
  case kVkDown: return {Qt::Key_Down, 116};
  case kVkA: return {Qt::Key_A, 38};
  case kVkA + ('c' - 'a'): return {Qt::Key_C, 54};
  case kVkA + ('x' - 'a'): return {Qt::Key_X, 53};
  case kVk0 + 1: return {Qt::Key_1, 10};
  }
  ADD_FAILURE() << "no Qt key for " << key;
  return {Qt::Key_unknown, 0};
}
