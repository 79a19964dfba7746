// The XMPP layer's settings and language: see NetServiceSettings.h.
#include "net/NetServiceSettings.h"

#include "appcore/SharedObjects.h"
#include "config/SettingsFile.h"
#include "core/FileRead.h"
#include "core/Log.h"
#include "core/MainLoop.h"
#include "lang/CustomLang.h"

#include <QFileInfo>

// Reads the settings file once, at construction, and answers later lookups from memory.
// Translations instead go through a blocking call to the main loop each time.
TAppIniSettings::TAppIniSettings(const QString& folder)
{
  const std::optional<QString> path = TSettingsFile::filePath(folder, QStringLiteral("app"));
  if (!path || !QFileInfo::exists(*path))
    return;
  try {
    fIni = TIniText(readCappedFile(*path, TSettingsFile::kMaxFileSize));
  } catch (const Exception& e) {
    writeLog(QStringLiteral("Cannot read the service settings: ") + e.message());
  }
}

QString TAppIniSettings::value(const QString& section, const QString& name) const
{
  return fIni.value(section, name);
}

QString TGlobalLanguage::text(const QString& key) const
{
  QString result = key;
  try {
    // The call blocks until the lookup has run, so capturing result and key by reference holds. A
    // closed loop leaves result as the key.
    fLoop.callSync([&] {
      if (GlobalLang)
        result = GlobalLang->get(key, 0, false);
    });
  } catch (const EMainLoopClosed&) {
  }
  return result;
}
