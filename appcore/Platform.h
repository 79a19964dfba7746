// TPlatform, the facts of the platform the program runs on, which screen scripts shared with
// other builds ask before they choose a layout, a keyboard or an offer.
#pragma once

#include "core/Object.h"

#include <QString>

struct TClassInfo;
class THtScriptParser;

// Values `market` takes in builds that an application store distributes.
inline constexpr char16_t kMarketGooglePlay[] = u"googleplay";
inline constexpr char16_t kMarketRuStore[] = u"rustore";

// Facts of this build on a Linux desktop: several windows, no store, no payment ban. Scripts
// read them in any letter case; writes to them are accepted and change nothing.
class TPlatform : public TObject {
public:
  // Empty: this build comes from no application store.
  QString market() const { return QString(); }
  bool isMultiWin() const { return true; }
  bool isMobile() const { return false; }
  bool isAndroid() const { return false; }
  bool isIOs() const { return false; }
  bool isDeskTop() const { return true; }
  // The program runs on Linux, so the Windows answer is false; the texts the service needs
  // from a Windows build come from the service constants instead.
  bool isWindows() const { return false; }
  bool isMacOs() const { return false; }
  bool isPaymentsProhibited() const { return false; }

  static const TClassInfo& ScriptClassInfo();
};

// The market constants and the class, on the global script scope.
void RegisterPlatformScripts(THtScriptParser* global);
