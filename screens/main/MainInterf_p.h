// What the main screen's files share: the general settings of section "init" they read, and
// the owner of one web sign-in.
#pragma once

#include "appcore/CoreGlobals.h"
#include "appcore/OpenScreenList.h"
#include "config/ConfigManager.h"
#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "core/VariantConvert.h"
#include "screens/gui/ScreenFileNames.h"
#include "screens/main/MainInterf.h"
#include "screens/main/RoomScreen.h"
#include "scripter/ScriptStrings.h"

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

// Whether a dialog's or room's name may become a path: the name without its leading "@" is
// a name screenFileName takes.
inline bool openingNameAllowed(const QString& aName)
{
  return !screenFileName(aName.startsWith(u'@') ? aName.mid(1) : aName).isEmpty();
}

// Runs aDo(screen, room) for every open screen that is a room and not destroyed, in list order.
template <typename F> void forEachOpenRoom(F aDo)
{
  if (!InterfaceList)
    return;
  for (qint32 i = 0; i < InterfaceList->Count(); ++i) {
    auto* screen = dynamic_cast<TGuiInterf*>(InterfaceList->GetObject(i));
    if (auto* room = dynamic_cast<IRoomScreen*>(screen); room && !screen->Destroyed())
      aDo(*screen, *room);
  }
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
