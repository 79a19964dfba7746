// The general settings for speech tests: a set "app" with the real schema, published as the
// program's Conf while it lives, with the speech mode and blind mode a test chooses.
#pragma once

#include "appcore/CoreGlobals.h"
#include "config/ConfigManager.h"
#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "config/GeneralSettings.h"
#include "core/Variant.h"

class TSpeechSettings {
public:
  // speechMode as stored: 0 live_regions, 1 libTolk, 2 oldapi.
  TSpeechSettings(qint32 speechMode, bool blindMode) : fSet(QStringLiteral("app"))
  {
    registerGeneralSettings({}, fSet, {{QStringLiteral("en=English")}, QStringLiteral("en")}, nullptr);
    setSpeechMode(speechMode);
    setBlindMode(blindMode);
    Conf = &fSet;
  }
  ~TSpeechSettings() { Conf = nullptr; }
  TSpeechSettings(const TSpeechSettings&) = delete;
  TSpeechSettings& operator=(const TSpeechSettings&) = delete;

  void setSpeechMode(qint32 mode) { param(u"speech_mode").SetValue(TVariant(mode)); }
  void setBlindMode(bool on) { param(u"blind_mode").SetValue(TVariant(on)); }

private:
  TConfigParam& param(QStringView name) { return *fSet.findSection(u"accessibility")->find(name); }

  TConfigManager fSet;
};
