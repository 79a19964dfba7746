// The screens' test harness: a temporary folder tree (the path gate fixture's layout) with
// Dirs and the path gate pointed at it, in-memory general settings, a fixed machine
// identifier, the headless desktop with its virtual main loop, the list of open screens, the
// program's script registrations, the fake game data makers and a host window for screens.
// The engines the screens make get print(...) (its line goes into the fakes' trace) and the
// test routines below.
#pragma once

#include "appcore/AppCoreScripts.h"
#include "appcore/CoreGlobals.h"
#include "config/ConfigManager.h"
#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "config/GeneralSettings.h"
#include "core/DeviceIdentity.h"
#include "core/Dirs.h"
#include "core/VariantConvert.h"
#include "cross_controls/base/ControlScripts.h"
#include "cross_controls/forms/MirvoForm.h"
#include "media/MediaScripts.h"
#include "net/DownloaderThread.h"
#include "platform/headless/HeadlessGuiPlatform.h"
#include "screens/base/ScreenScripts.h"
#include "scripter/HtAsync.h"
#include "scripter/MagicArgs.h"
#include "scripter/ScriptMainLoop.h"
#include "scripter/ScriptStrings.h"
#include "scripter/lib/ScriptStringList.h"
#include "tests/QStringPrinter.h"
#include "tests/screens/base/ScreenFakes.h"
#include "tests/scripter/PathGateFixture.h"

#include <memory>
#include <ostream>

namespace screen_test {

using namespace Qt::StringLiterals;
using screen_fakes::trace;
using screen_fakes::TTestScreen;

// The machine identifier every test sees.
inline constexpr quint32 kTestMachineId = 0x5C2EE115;

inline TCustomInterf& selfOf(THtScriptParser* engine)
{
  auto* screen = dynamic_cast<TCustomInterf*>(engine->GetObj(u"self"_s));
  if (!screen)
    engine->RaiseRuntimeError(u"no screen"_s);
  return *screen;
}

// print(values...): the values' texts joined by blanks, as one trace line.
inline void magicPrint(THtScriptParser* engine, TScriptStack& params, qint32 top, qint32 count, TVariant&)
{
  const TMagicArgs args(engine, params, top, count);
  QStringList parts;
  for (qint32 k = 0; k < args.Count(); ++k)
    parts.append(varToStr(args.Value(k)));
  trace() << parts.join(u' ');
}

// setOffline(on): the general setting init.offline.
inline void magicSetOffline(THtScriptParser* engine, TScriptStack& params, qint32 top, qint32 count, TVariant&)
{
  const TMagicArgs args(engine, params, top, count);
  Conf->get(u"init")->find(u"offline")->SetValue(TVariant(varToBoolean(args.Value(0))));
}
inline void magicIsOffline(THtScriptParser*, TScriptStack&, qint32, qint32, TVariant& res)
{
  res = Conf->get(u"init")->find(u"offline")->GetValue();
}

// state(): the creation state of self, as its number.
inline void magicState(THtScriptParser* engine, TScriptStack&, qint32, qint32, TVariant& res)
{
  res = TVariant(qint32(selfOf(engine).ICS()));
}

// exDataBits(name): the bit widths of self's game data of that name, "index/value/suit".
inline void magicExDataBits(THtScriptParser* engine, TScriptStack& params, qint32 top, qint32 count, TVariant& res)
{
  const TMagicArgs args(engine, params, top, count);
  auto* data = dynamic_cast<screen_fakes::TFakeExData*>(selfOf(engine).findExData(varToStr(args.Value(0))));
  if (!data)
    args.Fail(u"no game data "_s + varToStr(args.Value(0)));
  res = TVariant(u"%1/%2/%3"_s.arg(data->Bits.Index).arg(data->Bits.Value).arg(data->Bits.Suit));
}

// nestedLoop(): what a modal box does: the main loop runs until nothing is left.
inline void magicNestedLoop(THtScriptParser*, TScriptStack&, qint32, qint32, TVariant&)
{
  trace() << u"nested loop"_s;
  static_cast<TVirtualMainLoop&>(TGuiPlatform::installed()->mainLoop()).drain();
  trace() << u"nested loop done"_s;
}

inline void addTestRoutines(TScriptEngine& engine)
{
  // Errors no caller receives (an asynchronous routine's) go into the trace.
  engine.SetErrorReport([](const QString& message) { trace() << u"error "_s + message.section(u'\r', 0, 0); });
  THtScriptParser& e = engine.Engine();
  e.RegisterMagicFunc(u"print"_s, magicPrint, -1, u"procedure print(values)"_s);
  e.RegisterMagicFunc(u"setoffline"_s, magicSetOffline, 1, u"procedure setOffline(on: boolean)"_s);
  e.RegisterMagicFunc(u"isoffline"_s, magicIsOffline, 0, u"function isOffline(): boolean"_s);
  e.RegisterMagicFunc(u"state"_s, magicState, 0, u"function state(): integer"_s);
  e.RegisterMagicFunc(u"exdatabits"_s, magicExDataBits, 1, u"function exDataBits(name: string): string"_s);
  e.RegisterMagicFunc(u"nestedloop"_s, magicNestedLoop, 0, u"procedure nestedLoop()"_s);
}

// What a screen's script left in the trace: its printed lines (the harness's loads, frees and
// hooks left out) and its first error report's message, without " at line ...".
struct TScriptOutcome {
  QStringList Output;
  QString Error;
};
inline TScriptOutcome scriptOutcome()
{
  TScriptOutcome outcome;
  for (const QString& line : trace()) {
    if (line.startsWith(u"box "_s)) {
      if (outcome.Error.isEmpty())
        outcome.Error = line.mid(4).section(u'\r', 1, 1).section(u" at line"_s, 0, 0);
    } else if (!line.startsWith(u"load "_s) && !line.startsWith(u"free "_s) && line != u"initialized"_s
               && line != u"show"_s) {
      outcome.Output << line;
    }
  }
  return outcome;
}

class TScreenFixture : public TPathGateFixture {
protected:
  void SetUp() override
  {
    TPathGateFixture::SetUp();
    fSavedDirs = Dirs;
    Dirs.App = path(u"data"_s);
    Dirs.Data = path(u"data"_s);
    Dirs.Auth = path(u"data"_s);
    Dirs.Log = path(u"data/logs"_s);
    Dirs.Lng = path(u"data/langs"_s);
    Dirs.Dev = path(u"dev"_s);
    Dirs.Cache = path(u"cache"_s);
    Dirs.Temp = path(u"temp"_s);
    fSettings = std::make_unique<TConfigManager>(QString(kGeneralSettingsName.toString()));
    registerGeneralSettings({}, *fSettings, {}, nullptr);
    Conf = fSettings.get();
    fSavedMachineId = machineId;
    machineId = kTestMachineId;
    fPlatform = std::make_unique<THeadlessGuiPlatform>();
    SetScriptMainLoop(&fPlatform->mainLoop());
    THtScriptParser* global = GetScriptGlobal();
    RegisterAppCoreScripts(global);
    RegisterMediaScripts(global);
    RegisterControlScripts(global);
    RegisterScreenScripts(global);
    // The test screens' classes, as the derived screens register theirs.
    static const bool testClasses = [global] {
      global->RegisterClass(screen_fakes::TTestScreen::ScriptClassInfo());
      global->RegisterClass(screen_fakes::TTestRoomScreen::ScriptClassInfo());
      return true;
    }();
    (void)testClasses;
    fOpenScreens = std::make_unique<TStringList>();
    InterfaceList = fOpenScreens.get();
    ScreenCounter = 0;
    Closing = false;
    fHost = fPlatform->createNativeControl(TNativeKind::Panel);
    trace().clear();
    TTestScreen::SourcesDir() = QStringLiteral(VYND_TEST_DATA "/sources");
    screen_fakes::engineSetup() = &addTestRoutines;
    fKinds = std::make_unique<screen_fakes::TFakeExDataKinds>();
  }

  void TearDown() override
  {
    closeAll();
    fScreenForm.reset();
    fKinds.reset();
    screen_fakes::engineSetup() = nullptr;
    fHost.reset();
    InterfaceList = nullptr;
    fOpenScreens.reset();
    Closing = false;
    // A download thread posts to the loop until it ends; its dialog stopped it when it closed, as
    // the program's own end waits for it before the loop goes.
    fPlatform->mainLoop().waitServing([] { return TDownloaderThread::running() == 0; });
    SetScriptMainLoop(nullptr);
    fPlatform.reset();
    Conf = nullptr;
    fSettings.reset();
    machineId = fSavedMachineId;
    Dirs = fSavedDirs;
    TPathGateFixture::TearDown();
  }

  // A test screen in the host window; it joins the open screens. The screen frees itself.
  TTestScreen* screen(const QString& id = u"dlgs_test"_s) { return new TTestScreen(*fHost, id); }
  // A test screen in a shown window of its own (fScreenForm, freed after the screens) that runs
  // close_query.pas, whose close query answers `answer`; the trace starts empty.
  TTestScreen& screenWithQuery(bool answer = true)
  {
    TTestScreen& s = *screen();
    fScreenForm = std::make_unique<TMirvoForm>();
    s.SetForm(fScreenForm.get());
    fScreenForm->Show();
    s.Start(u"close_query"_s, TVariantDynArray{TVariant(answer)});
    drain();
    trace().clear();
    return s;
  }
  // Runs the queue until nothing is left (the loop's clock stays).
  int drain() { return loop().drain(); }
  TVirtualMainLoop& loop() { return fPlatform->mainLoop(); }
  // Frees the open screens from the last to the first, as the shut-down does, and lets every
  // worker and queued call end.
  void closeAll()
  {
    if (InterfaceList)
      for (qint32 i = InterfaceList->Count() - 1; i >= 0; --i)
        if (auto* screen = dynamic_cast<TCustomInterf*>(InterfaceList->GetObject(i)))
          screen->Free();
    THtAsync::WaitForWorkers();
    if (fPlatform)
      drain();
  }
  bool listed(const TCustomInterf* screen) const
  {
    return InterfaceList->IndexOfObject(const_cast<TCustomInterf*>(screen)) >= 0;
  }
  void setOffline(bool on) { Conf->get(u"init")->find(u"offline")->SetValue(TVariant(on)); }
  bool offline() const { return varToBoolean(Conf->get(u"init")->find(u"offline")->GetValue()); }

  std::unique_ptr<THeadlessGuiPlatform> fPlatform;
  std::unique_ptr<TNativeControl> fHost;
  std::unique_ptr<TMirvoForm> fScreenForm;

private:
  TDirs fSavedDirs;
  quint32 fSavedMachineId = 0;
  std::unique_ptr<TConfigManager> fSettings;
  std::unique_ptr<TStrings> fOpenScreens;
  std::unique_ptr<screen_fakes::TFakeExDataKinds> fKinds;
};

} // namespace screen_test
