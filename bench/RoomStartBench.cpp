// A custom room's road from its creation to its activation, on the headless desktop's virtual
// loop: a managing development instance of a fixture room whose package is 2,000 lines (the
// loader reading the room's folder, the room program assembled and compiled from the package
// and run, the start request served in-process, the reply applied and the room activated),
// beside compiling and running the same assembled program on a bare engine in the same run.
#include "appcore/CoreGlobals.h"
#include "bench/GeneratedScreenScript.h"
#include "bench/PairedBench.h"
#include "config/ConfigManager.h"
#include "config/GeneralSettings.h"
#include "core/Dirs.h"
#include "cross_controls/forms/MirvoForm.h"
#include "net/User.h"
#include "platform/headless/HeadlessGuiPlatform.h"
#include "rooms/RoomConfig.h"
#include "rooms/RoomControl.h"
#include "rooms/RoomInterf.h"
#include "rooms/RoomProgram.h"
#include "rooms/RoomScripts.h"
#include "screens/base/ScreenScripts.h"
#include "scripter/ClassBuilder.h"
#include "scripter/ScriptEngine.h"
#include "scripter/ScriptMainLoop.h"
#include "scripter/ScriptParser.h"
#include "scripter/all/ScriptLibrary.h"
#include "scripter/lib/ScriptStringList.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace {

using namespace Qt::StringLiterals;

// The room's name and its package: interface.pas of kGeneratedScriptLines - 1 lines (the
// generated screen script's statements, its routine calls written out), and a title.
const QString kRoom = u"bench"_s;

const QString& interfaceText()
{
  static const QString text = [] {
    QString s = u"n := 0;\n"_s;
    for (int line = 2; line < kGeneratedScriptLines; ++line)
      s += line % 10 == 0 ? u"n := n + 1;\n"_s : u"if n >= 0 then n := n + %1 - %1;\n"_s.arg(line);
    return s;
  }();
  return text;
}
const QString kTitleText = u"'Bench'"_s;

// The package's texts by name, as the room program reads them.
std::optional<QString> packageText(const QString& name)
{
  if (name == u"interface.pas"_s)
    return interfaceText();
  if (name == u"get.title.str"_s)
    return kTitleText;
  return std::nullopt;
}

void writeFile(const QString& path, const QString& text)
{
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  if (file.open(QIODevice::WriteOnly))
    file.write(text.toUtf8());
}

// The desktop, the development folder holding the room, the settings, Me and the open screens.
struct TDesktop {
  QTemporaryDir root;
  THeadlessGuiPlatform platform;
  TConfigManager settings{QString(kGeneralSettingsName.toString())};
  TStringList openScreens;
  TUser me{true};

  TDesktop()
  {
    SetScriptMainLoop(&platform.mainLoop());
    Dirs.Data = root.filePath(u"data"_s);
    Dirs.Cache = root.filePath(u"cache"_s);
    Dirs.Temp = root.filePath(u"temp"_s);
    Dirs.Dev = root.filePath(u"dev"_s);
    registerGeneralSettings({}, settings, {}, nullptr);
    Conf = &settings;
    InterfaceList = &openScreens;
    me.SetID(500);
    me.SetName(u"Ann"_s);
    Me = &me;
    const QString folder = Dirs.Dev + u"/rcus/"_s + kRoom;
    writeFile(folder + u"/source/interface.pas"_s, interfaceText());
    writeFile(folder + u"/source/get.title.str"_s, kTitleText);
    writeFile(folder + u"/title.dev"_s, u"Bench"_s);
  }
  ~TDesktop()
  {
    Me = nullptr;
    InterfaceList = nullptr;
    Conf = nullptr;
    SetScriptMainLoop(nullptr);
  }
};

void roomToActivation(benchmark::State& state)
{
  TDesktop desktop;
  for (auto _ : state) {
    auto* form = new TMirvoForm();
    TRoomStart start;
    start.Mode = TControlRequestMode::crmInternet;
    start.Name = u"@"_s + kRoom;
    start.Form = form;
    start.Container = &form->NativeWindow();
    auto* room = new TCustomRoomInterf(start);
    desktop.platform.mainLoop().drain();
    if (room->ICS() != TInterfaceCreationState::icsDone || !room->Control()->interfInitialized())
      state.SkipWithError("the room did not activate");
    room->Close(true);
    desktop.platform.mainLoop().drain();
  }
}

// The room screen as the program sees it on a bare engine: its two events.
class TScreenStandIn : public TObject {
public:
  TNotifyEvent onDone;
  TNotifyEvent onSynchronized;

  static const TClassInfo& ScriptClassInfo()
  {
    static const TFiledClass filed(
        TClassBuilder<TScreenStandIn>(u"TCustomRoomInterf"_s, u"rooms"_s, &TObjectClassInfo())
            .Event<&TScreenStandIn::onDone>(u"onDone"_s, u"TNotifyEvent"_s)
            .Event<&TScreenStandIn::onSynchronized>(u"onSynchronized"_s, u"TNotifyEvent"_s)
            .Build());
    return filed.Info;
  }
};

// The same program on a bare engine: the template and the units assembled from the same texts,
// with a detached control, its room configuration and a stand-in screen published.
void bareEngineRunsRoomProgram(benchmark::State& state)
{
  TDesktop desktop;
  TRoomProgramTextFunctions texts;
  texts.TextOf = packageText;
  for (auto _ : state) {
    std::unique_ptr<TCustomRoomCtrl> control(TCustomRoomCtrl::CreateDetached());
    TCustomRoomConfig room(nullptr, u"rcus_"_s + kRoom);
    TScreenStandIn screen;
    TRoomProgramFlags flags;
    TScriptEngine engine(RoomProgramSource(RoomProgramTemplate({}), kRoom));
    engine.Engine().RegisterClass(TScreenStandIn::ScriptClassInfo());
    engine.SetUnitProvider(
        [&](const QString& unit, QString& text) { return RoomProgramUnit(texts, kRoom, {}, unit, text, flags); });
    engine.Publish(u"self"_s, &screen, u"TCustomRoomInterf"_s);
    engine.Publish(u"control"_s, control.get(), u"TCustomRoomCtrl"_s);
    engine.Publish(u"room"_s, &room, u"TCustomRoomConfig"_s);
    engine.Compile();
    engine.Run();
    engine.Close();
  }
}

const TPair kPairs[] = {
    {"room_create_to_activation", roomToActivation, bareEngineRunsRoomProgram, "bare_engine"},
};

void prepare()
{
  RegisterScriptLibrary(*GetScriptGlobal());
  RegisterScreenScripts(GetScriptGlobal());
  RegisterGlobalRoomScripts();
}

} // namespace

int main(int argc, char** argv)
{
  return runPairedBenchmarks(argc,
                             argv,
                             kPairs,
                             benchmark::kMillisecond,
                             "Room from creation to activation / bare engine compile and run (goal: 1.3 or less)",
                             &prepare);
}
