// The web view over Qt WebEngine and over the fallback, on a real X server (Xvfb) the suite
// starts itself, with the HTTP test peer on loopback: an HTML text renders (a screenshot saved
// in the build folder) and its fetch of a loopback address never reaches the peer while a later
// address does; Tab stays in the page; a Ctrl shortcut and Escape of the screen's menu run
// their items while the page has the focus; the fallback shows the same HTML without a request,
// and the runtime page's Cancel link closes the screen.
#include "core/VariantConvert.h"
#include "cross_controls/base/ControlScreen.h"
#include "cross_controls/forms/FormScreen.h"
#include "cross_controls/forms/MirvoForm.h"
#include "cross_controls/forms/Panel.h"
#include "cross_controls/menus/MainMenu.h"
#include "cross_controls/menus/MenuItem.h"
#include "cross_controls/menus/MenuItemList.h"
#include "cross_controls/web/WebBrowser.h"
#include "cross_controls/web/WebBrowserLoader.h"
#include "platform/qt/QtNativeControl.h"
#include "platform/qt/QtNativeMenu.h"
#include "platform/qt/QtWebEngine.h"
#include "scripter/ScriptEngine.h"
#include "scripter/ScriptParser.h"
#include "tests/HttpPeer.h"
#include "tests/cross_controls/base/QtControlsApp.h"
#include "tests/platform/AtSpiReader.h"
#include "tests/platform/DesktopServers.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QWebEngineView>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// The page's size in the window.
constexpr int kWidth = 400;
constexpr int kHeight = 300;
// More Tabs than the test page has links.
constexpr int kTabs = 4;

// The headless platform (its virtual clock) with Qt's native controls and menus and a Qt web
// engine.
class TWebPlatform : public TQtControlsPlatform {
public:
  std::unique_ptr<TNativeMenu> createNativeMenu(TNativeMenuKind kind, TNativeControl& window) override
  {
    return createQtNativeMenu(kind, window);
  }
  TWebEngine* webEngine() override { return fEngine; }
  void useEngine(TWebEngine* engine) { fEngine = engine; }

private:
  TWebEngine* fEngine = nullptr;
};

// A screen as the web view needs one: its root panel in the window, its close recorded.
class TWebScreen : public TPanel, public IControlScreen, public IFormScreen {
public:
  explicit TWebScreen(TMirvoForm& form)
      : TPanel(form.NativeWindow(), u"root"_s, TPanelPlace{false, true, 0, 0, kWidth, kHeight}), fForm(&form)
  {
    SetOwnScreen(this);
    form.setInterf(this);
  }
  ~TWebScreen() override
  {
    if (fForm)
      fForm->setInterf(nullptr);
  }
  bool Destroyed() const override { return false; }
  TNativeControl* Form() const override { return fForm ? &fForm->NativeWindow() : nullptr; }
  TCustomControl* GetFocusControl() const override { return nullptr; }
  void setSoftFocusControl(TCustomControl*) override {}
  void ClearActiveControl() override {}
  void Announcement(const QString&, int, bool) override {}
  void KeepDetached(TCustomControl&) override {}
  // As the screen base: its menus' shortcuts are the window's actions.
  bool DoShortCut(quint16) override { return false; }
  void Close() override { ++Closes; }
  void Realign() override { TPanel::Realign(); }
  bool ScriptInitialized() const override { return true; }
  TMirvoForm* ScreenForm() const override { return fForm; }
  void ClearScreenForm() override { fForm = nullptr; }

  int Closes = 0;

private:
  TMirvoForm* fForm;
};

class WebBrowserDesktop : public testing::Test {
protected:
  static void SetUpTestSuite()
  {
    sXvfb = new TXvfb;
    sBus = new TDBusSession(QDir::tempPath());
    qputenv("DISPLAY", sXvfb->display().toLocal8Bit());
    // Qt's accessibility bridge asks the session bus as the window shows.
    qputenv("DBUS_SESSION_BUS_ADDRESS", sBus->address().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "xcb");
    // Run as root (as CI is), Chromium needs its sandbox off, which only the starter may ask.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // Xvfb has no GPU: Chromium draws in software.
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    // And Qt Quick, which shows the page, draws in software too, with no OpenGL on the X
    // connection: no OpenGL driver is loaded (Mesa's, unloaded before the leak check, would
    // leave allocations no check can name).
    qputenv("QT_QUICK_BACKEND", "software");
    qputenv("QT_XCB_GL_INTEGRATION", "none");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    static int argc = 1;
    static char name[] = "vynd-web-desktop-test";
    static char* argv[] = {name, nullptr};
    sApp = new QApplication(argc, argv);
  }
  static void TearDownTestSuite()
  {
    delete sApp;
    sApp = nullptr;
    delete sBus;
    sBus = nullptr;
    delete sXvfb;
    sXvfb = nullptr;
  }
  void SetUp() override
  {
    ASSERT_FALSE(sXvfb->display().isEmpty()) << "Xvfb did not start";
    ASSERT_FALSE(sBus->address().isEmpty()) << "dbus-daemon did not start";
    ASSERT_TRUE(fPeer.started()) << "the HTTP peer did not start";
    fFull = createQtWebEngine();
    ASSERT_TRUE(fFull->start(fStorage.filePath(u"browser"_s)));
    fFallback = createQtWebEngine();
    fPlatform.useEngine(fFull.get());
    fForm = std::make_unique<TMirvoForm>();
    fForm->NativeForm().setClientSize({kWidth, kHeight + 40});
    fScreen = std::make_unique<TWebScreen>(*fForm);
  }
  void TearDown() override
  {
    fScreen.reset();
    fForm.reset();
    fFull.reset();
  }

  TWebBrowser& addBrowser(bool fullFunctionality = false)
  {
    auto& browser = *static_cast<TWebBrowser*>(
        fScreen->AddControl(std::make_unique<TWebBrowser>(fScreen.get(), u"page"_s, fullFunctionality)));
    browser.SetAbsoluteBounds(0, 0, kWidth, kHeight);
    browser.ApplyLayout();
    return browser;
  }
  bool showActive()
  {
    QWidget* window = static_cast<TQtNativeControl&>(fForm->NativeWindow()).widget();
    fForm->Show();
    // Asked again until it takes: a window that is not mapped yet cannot take the focus.
    return runUntil(
        [&] {
          if (QApplication::activeWindow() == window)
            return true;
          window->activateWindow();
          return false;
        },
        kLoadTimeoutMs);
  }
  // Loads aData and waits until the page finished loading it.
  bool loadAndWait(TWebBrowser& browser, const QString& aData)
  {
    auto* view = static_cast<TQtNativeControl&>(*browser.Obj()).widget()->findChild<QWebEngineView*>();
    if (!view)
      return false;
    bool loaded = false;
    const auto connection = QObject::connect(view, &QWebEngineView::loadFinished, [&](bool) { loaded = true; });
    browser.Load(aData);
    const bool done = runUntil([&] { return loaded; }, kLoadTimeoutMs);
    QObject::disconnect(connection);
    return done;
  }
  // The peer's list of requests so far.
  QString seen()
  {
    const auto out = runTool({"curl", "-s", (fPeer.http() + u"/seen"_s).toLocal8Bit()});
    return out ? QString::fromUtf8(*out) : u"<no answer>"_s;
  }
  bool typeKeys(const QByteArray& keys)
  {
    return bool(runTool({"xdotool", "key", "--delay", "0", keys}, {"DISPLAY=" + sXvfb->display().toLocal8Bit()}));
  }
  // Runs what the control queued (the focus request of a loaded page).
  void runQueue()
  {
    fPlatform.mainLoop().drain();
    QCoreApplication::processEvents();
  }
  // The peer's requests but the browser's own look for an icon.
  QStringList pageRequests()
  {
    QStringList lines = seen().split(u'\n', Qt::SkipEmptyParts);
    lines.removeIf([](const QString& line) { return line.startsWith(u"GET /favicon"_s); });
    return lines;
  }
  bool focusInPage(const TWebBrowser& browser) const
  {
    const QWidget* host = static_cast<TQtNativeControl&>(*browser.Obj()).widget();
    const QWidget* focused = QApplication::focusWidget();
    return focused && host->isAncestorOf(focused);
  }

  // A page's load on the machine's share of the cores, under the sanitizers.
  static constexpr int kLoadTimeoutMs = 60000;

  static inline TXvfb* sXvfb = nullptr;
  static inline TDBusSession* sBus = nullptr;
  static inline QApplication* sApp = nullptr;
  THttpPeer fPeer;
  QTemporaryDir fStorage;
  TWebPlatform fPlatform;
  std::unique_ptr<TWebEngine> fFull;
  std::unique_ptr<TWebEngine> fFallback;
  std::unique_ptr<TMirvoForm> fForm;
  std::unique_ptr<TWebScreen> fScreen;
};

// A green page that fetches from the peer and shows one of its pictures.
QString probePage(const QString& peer)
{
  return u"<html><body style=\"margin:0;background:#00ff00\"><p>Hello</p>"
         u"<img src=\"%1/picture\"><script>fetch('%1/fetch');</script></body></html>"_s.arg(peer);
}

TEST_F(WebBrowserDesktop, HtmlRendersOfflineAndALaterAddressGoesOnline)
{
  TWebBrowser& browser = addBrowser();
  ASSERT_TRUE(browser.UseEdge());
  ASSERT_TRUE(showActive());
  ASSERT_TRUE(loadAndWait(browser, probePage(fPeer.http())));
  // The page's first frames come after its load.
  QImage shot;
  const QPoint inside(kWidth - 20, kHeight - 20);
  runUntil([&] {
    shot = static_cast<TQtNativeControl&>(fForm->NativeWindow()).widget()->grab().toImage();
    return shot.pixel(inside) == qRgb(0, 255, 0);
  });
  const QString path = u"" VYND_BINARY_DIR "/web_view_html.png"_s;
  ASSERT_TRUE(shot.save(path)) << path.toStdString();
  EXPECT_EQ(shot.pixel(inside), qRgb(0, 255, 0)) << "the page's background";
  // The offline page's picture and fetch went out before its load ended; the address's
  // request comes after them, so the peer lists it alone.
  ASSERT_TRUE(loadAndWait(browser, fPeer.http() + u"/text"_s));
  EXPECT_EQ(pageRequests(), QStringList{u"GET /text auth=no"_s});
}

TEST_F(WebBrowserDesktop, TabStaysInThePageAndTheMenusShortcutsRunTheirItems)
{
  // A button after the page, where Tab would go next.
  std::unique_ptr<TNativeControl> after = fPlatform.createNativeControl(TNativeKind::Button);
  after->setNativeParent(&fForm->NativeWindow());
  after->setBounds({0, kHeight, 80, 30});
  TMainMenu menu(fScreen.get(), fForm->CreateNativeMenu());
  TScriptEngine engine(u"procedure Ctrl(Sender: TObject); begin ctrls := ctrls + 1; end;"
                       u"procedure Esc(Sender: TObject); begin escapes := escapes + 1; end;"
                       u"ctrls := 0; escapes := 0;"_s);
  engine.Run();
  menu.Items()->addItem(u"find"_s, u"Ctrl+K"_s, false, false)->onClick.Bind(engine.Engine().FindFunction(u"Ctrl"_s));
  menu.Items()->addItem(u"close"_s, u"Esc"_s, false, false)->onClick.Bind(engine.Engine().FindFunction(u"Esc"_s));
  TWebBrowser& browser = addBrowser();
  ASSERT_TRUE(showActive());
  ASSERT_TRUE(loadAndWait(browser, u"<p><a href=\"#a\">one</a> <a href=\"#b\">two</a></p>"_s));
  runQueue();
  ASSERT_TRUE(runUntil([&] { return focusInPage(browser); })) << "the loaded page did not take the focus";
  for (int k = 0; k < kTabs; ++k)
    ASSERT_TRUE(typeKeys("Tab"));
  // The keys arrive in order: once Ctrl+K ran its item, the Tabs were handled.
  ASSERT_TRUE(typeKeys("ctrl+k"));
  EXPECT_TRUE(runUntil(
      [&] {
        runQueue(); // an item's click is queued
        return varToInteger(engine.Get(u"ctrls"_s)) == 1;
      },
      kLoadTimeoutMs));
  EXPECT_TRUE(focusInPage(browser)) << "Tab left the page";
  ASSERT_TRUE(typeKeys("Escape"));
  EXPECT_TRUE(runUntil(
      [&] {
        runQueue();
        return varToInteger(engine.Get(u"escapes"_s)) == 1;
      },
      kLoadTimeoutMs));
  EXPECT_EQ(varToInteger(engine.Get(u"ctrls"_s)), 1);
  engine.Close();
}

TEST_F(WebBrowserDesktop, TheFallbackShowsTheHtmlWithoutARequestAndTheRuntimePagesCancelCloses)
{
  fPlatform.useEngine(fFallback.get());
  TWebBrowser& browser = addBrowser();
  ASSERT_FALSE(browser.UseEdge());
  ASSERT_TRUE(showActive());
  browser.Load(probePage(fPeer.http()));
  runQueue();
  auto* document = static_cast<TQtNativeControl&>(*browser.Obj()).widget()->findChild<QTextBrowser*>();
  ASSERT_NE(document, nullptr);
  EXPECT_TRUE(document->toPlainText().contains(u"Hello"_s)) << document->toPlainText().toStdString();
  EXPECT_TRUE(document->isReadOnly());
  EXPECT_EQ(pageRequests(), QStringList()) << "the fallback reached the peer";
  // The runtime page of a screen that needs the full engine: Tab to its one link, Enter.
  TWebBrowser& runtime = addBrowser(true);
  runtime.Load(fPeer.http());
  runQueue();
  auto* page = static_cast<TQtNativeControl&>(*runtime.Obj()).widget()->findChild<QTextBrowser*>();
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->toPlainText().contains(u"Additional components need to be installed"_s));
  page->setFocus();
  ASSERT_TRUE(typeKeys("Tab"));
  ASSERT_TRUE(typeKeys("Return"));
  EXPECT_TRUE(runUntil([&] { return fScreen->Closes == 1; }, kLoadTimeoutMs));
}

} // namespace
