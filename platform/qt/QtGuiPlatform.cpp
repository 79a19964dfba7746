// The Qt desktop: see QtGuiPlatform.h.
#include "platform/qt/QtGuiPlatform.h"

#include "core/Dirs.h"
#include "platform/QuitSignals.h"
#include "platform/qt/DBusIdleInhibitor.h"
#include "platform/qt/QtBalloonHint.h"
#include "platform/qt/QtDesktopDialogs.h"
#include "platform/qt/QtDownloadDialog.h"
#include "platform/qt/QtMainLoop.h"
#include "platform/qt/QtMainWindow.h"
#include "platform/qt/QtModifierKeys.h"
#include "platform/qt/QtNativeControl.h"
#include "platform/qt/QtNativeMenu.h"
#include "platform/qt/QtPicture.h"
#include "platform/qt/QtTrayIcon.h"
#include "platform/qt/QtWebEngine.h"
#include "platform/qt/ScreenReaderStatus.h"
#include "platform/qt/SpeechDispatcherOutput.h"
#include "platform/qt/XcbHotKeys.h"
#include "platform/qt/audio/OpenALAudio.h"
#include "platform/qt/audio/SoundLibraryLog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QMainWindow>
#include <QSocketNotifier>

#include <fontconfig/fontconfig.h>

#include <thread>

namespace {

// Fontconfig reads the desktop's font configuration (several dozen XML files on a Debian
// desktop) when the first text is laid out: nearly a third of the start's instructions, a
// few milliseconds. The program's first text comes only after the script library is
// registered, the core has started and the first screen is parsed, so a worker reads the
// configuration meanwhile; the first native control waits for it. Fontconfig keeps one
// configuration for the process and is safe to enter from several threads: a text laid out
// before the wait (by Qt on its own, or in the tray icon's or main window's title) only reads
// the configuration a second time, and waits for the font database's lock. The worker
// starts after the application object, whose start may still change the environment that
// fontconfig reads. After the configuration, the worker fills Qt's font database (the installed
// fonts, listed once for the process under the database's own lock), which the main thread's
// first text would otherwise list itself. It loads no font: each thread keeps its own font
// engines, so one loaded here would be loaded again by the main thread.
class TFontConfigWarmUp {
public:
  TFontConfigWarmUp()
      : fThread([] {
          FcInit();
          try {
            (void)QFontDatabase::families();
          } catch (...) {
            // A warm-up only: the main thread lists the fonts itself.
          }
        })
  {}
  ~TFontConfigWarmUp() { await(); }
  TFontConfigWarmUp(const TFontConfigWarmUp&) = delete;
  TFontConfigWarmUp& operator=(const TFontConfigWarmUp&) = delete;

  // Main thread only.
  void await()
  {
    if (fThread.joinable())
      fThread.join();
  }

private:
  std::thread fThread;
};

class TClosingMainWindow : public QMainWindow {
public:
  explicit TClosingMainWindow(std::function<void()> onClosed) : fOnClosed(std::move(onClosed)) {}

protected:
  void closeEvent(QCloseEvent* event) override
  {
    QMainWindow::closeEvent(event);
    if (event->isAccepted() && fOnClosed)
      fOnClosed();
  }

private:
  std::function<void()> fOnClosed;
};

class TQtAppWindow : public TAppWindow {
public:
  TQtAppWindow(const QString& title, std::function<void()> onClosed)
      : fWindow(std::make_unique<TClosingMainWindow>(std::move(onClosed)))
  {
    fWindow->setWindowTitle(title);
    fWindow->resize(640, 480);
  }

  void show() override { fWindow->show(); }

  void bringToFront() override { bringWidgetToFront(fWindow.get()); }

  bool isVisible() const override { return fWindow->isVisible(); }
  QString title() const override { return fWindow->windowTitle(); }

private:
  std::unique_ptr<TClosingMainWindow> fWindow;
};

class TQtGuiPlatform : public TGuiPlatform {
public:
  TQtGuiPlatform(int& argc, char** argv, std::unique_ptr<TAlBackendMemory> audioMemory)
      : fApp(argc, argv), fAudioMemory(std::move(audioMemory))
  {
    // The shell decides when the program ends, not the last visible window.
    QApplication::setQuitOnLastWindowClosed(false);
    watchQuitSignals();
  }

  MainLoop& mainLoop() override { return fLoop; }

  std::unique_ptr<TAppWindow> createAppWindow(const QString& title, std::function<void()> onClosed) override
  {
    return std::make_unique<TQtAppWindow>(title, std::move(onClosed));
  }

  int exec() override { return QApplication::exec(); }
  // exit, not quit: a GUI application's quit first sends every window a close event and is
  // cancelled when one refuses, while the shell has already closed what it had to close.
  void quit() override
  {
    QMetaObject::invokeMethod(
        &fApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
  }
  TDesktopDialogs& desktopDialogs() override { return fDialogs; }

  std::unique_ptr<TNativeControl> createMainWindow(TMainWindowView::TEvents events) override
  {
    return createQtMainWindow(std::move(events), speechOutput());
  }
  std::unique_ptr<TTrayIconView> createTrayIcon(TTrayIconView::TEvents events) override
  {
    return createQtTrayIcon(std::move(events));
  }
  TGlobalHotKeys& globalHotKeys() override
  {
    if (!fHotKeys)
      fHotKeys = createXcbHotKeys();
    return *fHotKeys;
  }
  TModifierKeys& modifierKeys() override
  {
    if (!fModifierKeys)
      fModifierKeys = createQtModifierKeys(modifierTracker());
    return *fModifierKeys;
  }
  TIdleInhibitor& idleInhibitor() override
  {
    if (!fInhibitor)
      fInhibitor = createDBusIdleInhibitor();
    return *fInhibitor;
  }
  void setActivationHandler(std::function<void(bool)> handler) override
  {
    QObject::disconnect(fActivation);
    if (handler)
      fActivation = QObject::connect(
          &fApp, &QGuiApplication::applicationStateChanged, [handler = std::move(handler)](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive || state == Qt::ApplicationInactive)
              handler(state == Qt::ApplicationActive);
          });
  }

  bool applicationActive() const override { return QGuiApplication::applicationState() == Qt::ApplicationActive; }

  std::unique_ptr<TNativeControl> createNativeControl(TNativeKind kind) override
  {
    fFonts.await();
    return createQtNativeControl(kind, speechOutput());
  }
  std::unique_ptr<TNativeMenu> createNativeMenu(TNativeMenuKind kind, TNativeControl& window) override
  {
    return createQtNativeMenu(kind, window);
  }
  // Made at the first use, so a program that never speaks never asks the bus.
  TSpeechOutput& speechOutput() override
  {
    if (!fSpeech)
      fSpeech = createSpeechDispatcherOutput(std::move(fScreenReaderScan));
    return *fSpeech;
  }
  std::unique_ptr<TDownloadDialogView> createDownloadDialog(TNativeControl* owner,
                                                            TDownloadDialogView::TEvents events) override
  {
    return createQtDownloadDialog(owner, std::move(events));
  }
  TAudioLibrary& audio() override
  {
    if (!fAudio)
      fAudio = std::make_unique<TOpenALAudio>(createSystemAlDevices(), std::move(fAudioMemory));
    return *fAudio;
  }
  TPictureLibrary& pictures() override { return fPictures; }
  TWebEngine* webEngine() override { return fWebEngine.get(); }
  TBalloonHint& balloonHint() override { return fBalloonHint; }

private:
  // A quit signal (when the program installed their handlers) ends the event loop, and so
  // the program through its ordered shut-down, as if the user had closed it.
  void watchQuitSignals()
  {
    if (quitSignalFd() < 0)
      return;
    fQuitNotifier = std::make_unique<QSocketNotifier>(quitSignalFd(), QSocketNotifier::Read);
    QObject::connect(fQuitNotifier.get(), &QSocketNotifier::activated, [this] {
      clearQuitSignals();
      quit();
    });
  }

  QApplication fApp; // first in, last out: the loop and the windows need it
  TFontConfigWarmUp fFonts;
  TQtMainLoop fLoop;
  TQtDesktopDialogs fDialogs;
  std::unique_ptr<QSocketNotifier> fQuitNotifier;
  std::unique_ptr<TGlobalHotKeys> fHotKeys;
  std::unique_ptr<TModifierKeys> fModifierKeys;
  std::unique_ptr<TIdleInhibitor> fInhibitor;
  // The process table's first answer to whether a screen reader runs, scanned meanwhile
  // until the speech output takes it.
  std::future<TScreenReaderScan> fScreenReaderScan = startScreenReaderProcessScan();
  std::unique_ptr<TSpeechOutput> fSpeech;
  std::unique_ptr<TAlBackendMemory> fAudioMemory; // until the audio library takes it
  std::unique_ptr<TOpenALAudio> fAudio;
  TQtPictureLibrary fPictures;
  TQtBalloonHint fBalloonHint;
  std::unique_ptr<TWebEngine> fWebEngine = createQtWebEngine();
  QMetaObject::Connection fActivation;
};

} // namespace

std::unique_ptr<TGuiPlatform> createQtGuiPlatform(int& argc, char** argv)
{
  // Qt WebEngine shares its OpenGL contexts with the application's, which must know before it
  // starts.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  // Before any thread starts: the routing and the remembered audio back-end set variables of
  // the environment.
  routeSoundLibraryMessages();
  // The audio back-end that worked is remembered beside the program's settings.
  auto audioMemory = std::make_unique<TAlBackendMemory>(
      Dirs.Data.isEmpty() ? QString() : Dirs.Data + QStringLiteral("/config/audio-backend"));
  return std::make_unique<TQtGuiPlatform>(argc, argv, std::move(audioMemory));
}
