// The live-region texts of a screen window for speech tests: two headless static texts named
// "polite" and "assertive", given their live settings and made the program's current live
// regions while they live.
#pragma once

#include "appcore/CoreGlobals.h"
#include "media/SpeechBridge.h"
#include "platform/GuiPlatform.h"

#include <memory>

class TLiveRegions {
public:
  explicit TLiveRegions(TGuiPlatform& platform)
      : fPolite(platform.createNativeControl(TNativeKind::StaticText)),
        fAssertive(platform.createNativeControl(TNativeKind::StaticText))
  {
    fPolite->setComponentName(QStringLiteral("polite"));
    fAssertive->setComponentName(QStringLiteral("assertive"));
    InitLiveRegions(fPolite.get(), fAssertive.get());
    gPoliteRegion = fPolite.get();
    gAssertiveRegion = fAssertive.get();
  }
  ~TLiveRegions() { gPoliteRegion = gAssertiveRegion = nullptr; }
  TLiveRegions(const TLiveRegions&) = delete;
  TLiveRegions& operator=(const TLiveRegions&) = delete;

private:
  std::unique_ptr<TNativeControl> fPolite, fAssertive;
};
