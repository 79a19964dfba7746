// vynd_script_host: the program as it starts, runs and ends for real (folders, single instance,
// tray and main windows, core, event loop, ordered shut-down), with one screen whose script is
// the file named by the first parameter. It is the driver for end-to-end tests of scripts that
// must not keep the program from answering or ending.
//
// The screen's engine sees the core's published objects through the global engine, as every
// screen's engine does, and is closed with the open screens. Its script reaches two routines:
//   Reached(name)  writes an empty file of that name into the folder named by the second
//                  parameter, so that a test learns where the script stands without waiting
//                  by the clock;
//   ChooseQuit     chooses Quit in the tray menu, as the user would, once the loop runs again.
#include "app/Program.h"
#include "app/TrayForm.h"
#include "appcore/CoreScreen.h"
#include "appcore/OpenScreenList.h"
#include "core/Log.h"
#include "core/Object.h"
#include "platform/qt/QtGuiPlatform.h"
#include "scripter/FunctionBuilder.h"
#include "scripter/ScriptEngine.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>

#include <cstdio>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

QString gMarkerFolder;
MainLoop* gLoop = nullptr;

void reached(const QString& name)
{
  QFile marker(gMarkerFolder + u'/' + name);
  (void)marker.open(QIODevice::WriteOnly);
}

void chooseQuit()
{
  gLoop->post(nullptr, [] {
    for (QWidget* widget : QApplication::allWidgets())
      if (auto* menu = qobject_cast<QMenu*>(widget); menu && menu->objectName() == u"TrayMenu"_s)
        menu->actions()[TTrayForm::menuQuit]->trigger();
  });
}

// An open screen that is nothing but its script's engine.
class TScriptScreen : public TObject, public ICoreScreen {
public:
  explicit TScriptScreen(const QString& text) : fEngine(text)
  {
    fEngine.SetName(u"script-host"_s);
    RegisterFunction<&reached>(fEngine.Engine(), u"Reached(Name: string)"_s);
    RegisterFunction<&chooseQuit>(fEngine.Engine(), u"ChooseQuit()"_s);
    addOpenScreen(fEngine.Name(), this);
  }
  ~TScriptScreen() override { Free(); }

  // Runs the script's main block; its error goes to the log, as a screen's would.
  void Run()
  {
    try {
      fEngine.Run();
    } catch (const std::exception& e) {
      writeLog(u"Script error in script-host: "_s + QString::fromUtf8(e.what()));
    }
  }

  bool Destroyed() const override { return fEngine.Closed(); }
  bool ApplyHotKey(quint16) override { return false; }
  bool keepScreenOn() const override { return false; }
  void Hide() override {}
  void Free() override
  {
    if (fEngine.Closed())
      return;
    removeOpenScreen(this);
    fEngine.Close();
  }

private:
  TScriptEngine fEngine;
};

} // namespace

int main(int argc, char** argv)
{
  if (argc < 3) {
    std::fprintf(stderr, "usage: vynd_script_host <script.pas> <marker folder>\n");
    return 2;
  }
  const QString script = QString::fromLocal8Bit(argv[1]);
  gMarkerFolder = QString::fromLocal8Bit(argv[2]);
  std::unique_ptr<TScriptScreen> screen;
  const int result = runProgram({}, [&argc, argv, &script, &screen] {
    std::unique_ptr<TGuiPlatform> platform = createQtGuiPlatform(argc, argv);
    gLoop = &platform->mainLoop();
    // Posted now, it runs once the event loop runs: the core has started by then.
    gLoop->post(nullptr, [&script, &screen] {
      QFile file(script);
      if (!file.open(QIODevice::ReadOnly)) {
        writeLog(u"Cannot read the script "_s + script);
        return;
      }
      screen = std::make_unique<TScriptScreen>(QString::fromUtf8(file.readAll()));
      screen->Run();
    });
    return platform;
  });
  return result;
}
