// The real collaborators of the XMPP layer's settings and language: the "[service]" section
// of the general settings' file app.ini (written by hand for a test service or development;
// no parameter of the settings, so no script can change where the program connects or whom
// it trusts, and every save keeps it), and the global language object's lookup.
#pragma once

#include "net/NetSettings.h"

#include <QString>

#include "config/IniText.h"

class MainLoop;

class TAppIniSettings : public TNetSettings {
public:
  // Reads app.ini of `folder` (the settings folder) now; a missing or unreadable file gives
  // no value (the failure is logged).
  explicit TAppIniSettings(const QString& folder);
  QString value(const QString& section, const QString& name) const override;

private:
  TIniText fIni;
};

// The translations of the global language object, looked up on the main thread. Any thread.
class TGlobalLanguage : public TNetLanguage {
public:
  explicit TGlobalLanguage(MainLoop& loop) : fLoop(loop) {}
  // The key itself without a language object, or once the main loop has ended.
  QString text(const QString& key) const override;

private:
  MainLoop& fLoop;
};
