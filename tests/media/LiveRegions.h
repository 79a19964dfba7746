// The live-region texts of a screen window for speech tests: two static texts named "polite"
// and "assertive", given their live settings and made the program's current live regions
// while they live. Given a form, they are placed in it as a screen window places its own:
// hidden, 1 x 1, at (0, 0) and (1, 1).
#pragma once

#include "appcore/CoreGlobals.h"
#include "media/SpeechBridge.h"
#include "platform/GuiPlatform.h"

#include <QRect>

#include <memory>

class TLiveRegions {
public:
  explicit TLiveRegions(TGuiPlatform& platform, TNativeControl* form = nullptr)
      : fPolite(platform.createNativeControl(TNativeKind::StaticText)),
        fAssertive(platform.createNativeControl(TNativeKind::StaticText))
  {
    fPolite->setComponentName(QStringLiteral("polite"));
    fAssertive->setComponentName(QStringLiteral("assertive"));
    if (form) {
      place(*fPolite, *form, QRect(0, 0, 1, 1));
      place(*fAssertive, *form, QRect(1, 1, 1, 1));
    }
    InitLiveRegions(fPolite.get(), fAssertive.get());
    gPoliteRegion = fPolite.get();
    gAssertiveRegion = fAssertive.get();
  }
  ~TLiveRegions() { gPoliteRegion = gAssertiveRegion = nullptr; }
  TLiveRegions(const TLiveRegions&) = delete;
  TLiveRegions& operator=(const TLiveRegions&) = delete;

private:
  static void place(TNativeControl& text, TNativeControl& form, const QRect& bounds)
  {
    text.setVisible(false);
    text.setNativeParent(&form);
    text.setBounds(bounds);
  }

  std::unique_ptr<TNativeControl> fPolite, fAssertive;
};
