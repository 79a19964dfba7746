// The Qt desktop's full web view engine, in a process of its own (Qt WebEngine starts once a
// process): starting it loads none of Qt WebEngine, the first full page opens the engine's
// module and shows the HTML it is given, and a fallback page never opens it; as root without
// the sandbox variable it does not start, and says why.
#include "platform/qt/QtWebEngine.h"
#include "platform/headless/HeadlessSpeechOutput.h"
#include "platform/qt/QtNativeControl.h"
#include "tests/platform/AtSpiReader.h"

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

namespace {

// Whether a shared object is in the process, without loading it.
bool loaded(const char* name)
{
  void* handle = ::dlopen(name, RTLD_LAZY | RTLD_NOLOAD);
  if (handle)
    ::dlclose(handle);
  return handle != nullptr;
}

constexpr char kQtWebEngineCore[] = "libQt6WebEngineCore.so.6";

TEST(QtWebEngine, TheModuleOpensWithTheFirstFullPage)
{
  // The engine's storage outlives the application, which takes Qt WebEngine down.
  QTemporaryDir storage;
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  int argc = 1;
  char program[5] = "test";
  char* argv[2] = {program, nullptr};
  QApplication app{argc, argv};
  THeadlessSpeechOutput speech;
  std::unique_ptr<TNativeControl> form = createQtNativeControl(TNativeKind::Form, speech);
  std::unique_ptr<TWebEngine> engine = createQtWebEngine();

  ASSERT_TRUE(engine->start(storage.filePath(QStringLiteral("web"))));
  EXPECT_TRUE(engine->full());
  EXPECT_FALSE(loaded(VYND_WEBENGINE_MODULE));
  EXPECT_FALSE(loaded(kQtWebEngineCore));

  std::unique_ptr<TNativeWebView> fallback = engine->createView(*form, false);
  EXPECT_FALSE(fallback->full());
  EXPECT_FALSE(loaded(kQtWebEngineCore));

  std::unique_ptr<TNativeWebView> page = engine->createView(*form, true);
  ASSERT_TRUE(page->full());
  EXPECT_TRUE(loaded(kQtWebEngineCore));
  bool shown = false;
  page->events().onLoaded = [&shown] { shown = true; };
  page->showHtml(QStringLiteral("<p>shown</p>"));
  EXPECT_TRUE(runUntil([&shown] { return shown; }));

  page.reset();
  engine->stop();
  EXPECT_FALSE(engine->full());
}

// Run as root, the engine starts only when whoever started the program turned the sandbox off,
// and says so as the reason of its fallback.
TEST(QtWebEngine, AsRootWithoutTheSandboxVariableTheReasonSaysSo)
{
  if (::geteuid() != 0)
    GTEST_SKIP() << "needs root";
  QTemporaryDir storage;
  const QByteArray variable = qgetenv("QTWEBENGINE_DISABLE_SANDBOX");
  qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
  std::unique_ptr<TWebEngine> engine = createQtWebEngine();
  EXPECT_FALSE(engine->start(storage.filePath(QStringLiteral("web"))));
  EXPECT_EQ(engine->fallbackReason(), TWebFallbackReason::RootWithoutSandbox);
  qputenv("QTWEBENGINE_DISABLE_SANDBOX", variable.isEmpty() ? QByteArray("1") : variable);
  EXPECT_TRUE(engine->start(storage.filePath(QStringLiteral("web"))));
  EXPECT_EQ(engine->fallbackReason(), TWebFallbackReason::None);
}

} // namespace
