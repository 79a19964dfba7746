// What the files of TCustomInterf share.
#pragma once

#include "core/MainLoop.h"
#include "screens/base/CustomInterf.h"

// Marks the screen's own code as being on the stack; when the last mark goes, the steps that
// waited meanwhile are posted to run.
class TCustomInterf::TBusy {
public:
  explicit TBusy(TCustomInterf& aScreen) : fScreen(aScreen) { ++fScreen.fBusy; }
  ~TBusy()
  {
    if (--fScreen.fBusy == 0 && !fScreen.fWaiting.empty())
      fScreen.fLoop.post(&fScreen, [screen = &fScreen] { screen->resumeWaiting(); });
  }
  TBusy(const TBusy&) = delete;
  TBusy& operator=(const TBusy&) = delete;

private:
  TCustomInterf& fScreen;
};
