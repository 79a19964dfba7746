// What the main screen's files share: the general settings of section "init" they read, and
// the owner of one web sign-in.
#pragma once

#include "appcore/CoreGlobals.h"
#include "config/ConfigManager.h"
#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "core/VariantConvert.h"
#include "screens/MainInterf.h"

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

// The texts as script values.
inline TVariantDynArray textsOf(const QStringList& aTexts)
{
  TVariantDynArray values;
  values.reserve(aTexts.size());
  for (const QString& text : aTexts)
    values.push_back(TVariant(text));
  return values;
}

} // namespace main_screen

// One web sign-in as it reaches the main screen: its script starts and calls, and its end.
class TMainInterf::TAltAuthOwner : public IAltAuthScreen {
public:
  explicit TAltAuthOwner(TMainInterf& aScreen) : fScreen(aScreen) {}

  void Start(const QString& aName, const QStringList& aParams) override
  {
    fScreen.Start(aName, main_screen::textsOf(aParams));
  }
  void Call(const QString& aMethod, const QStringList& aParams) override
  {
    fScreen.Call(aMethod, main_screen::textsOf(aParams));
  }
  // Frees this owner: nothing of it may be touched afterwards.
  void ClearAltAuth() override { fScreen.ClearAltAuth(this); }

  TAltAuth* Thread = nullptr;
  TScriptFuncSlot OnResult;
  TScriptFuncSlot OnError;

private:
  TMainInterf& fScreen;
};
