// The general settings of section "init" the main screen's files read.
#pragma once

#include "appcore/CoreGlobals.h"
#include "config/ConfigManager.h"
#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "core/VariantConvert.h"

namespace main_screen {

// The setting init.<aName>; nullptr without general settings or such a setting.
inline TConfigParam* initSetting(const QString& aName)
{
  if (!Conf)
    return nullptr;
  TConfigSection* section = Conf->get(QStringLiteral("init"));
  return section ? section->find(aName) : nullptr;
}

// The setting as a number; 0 when there is none.
inline qint64 initNumber(const QString& aName)
{
  TConfigParam* p = initSetting(aName);
  return p ? varToInt64(p->GetValue()) : 0;
}

inline bool offlineSetting()
{
  TConfigParam* p = initSetting(QStringLiteral("offline"));
  return p && varToBoolean(p->GetValue());
}

} // namespace main_screen
