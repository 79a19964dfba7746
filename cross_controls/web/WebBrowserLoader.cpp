// The web view engine's start and end: see WebBrowserLoader.h.
#include "cross_controls/web/WebBrowserLoader.h"

#include "platform/GuiPlatform.h"

#include <QDir>

namespace {

// Gives null when no platform is installed or the platform has no engine; the functions below then
// do nothing or report false.
TWebEngine* installedEngine()
{
  TGuiPlatform* platform = TGuiPlatform::installed();
  return platform ? platform->webEngine() : nullptr;
}

} // namespace

void InitWebBrowser(const QString& dataFolder)
{
  // The engine gets the joined profile path: a dataFolder of "/data" gives "/data/browser".
  if (TWebEngine* engine = installedEngine())
    engine->start(QDir(dataFolder).filePath(QString::fromUtf16(kWebBrowserFolder)));
}

void DoneWebBrowser()
{
  if (TWebEngine* engine = installedEngine())
    engine->stop();
}

bool WebView2Ready()
{
  const TWebEngine* engine = installedEngine();
  return engine && engine->full();
}
