// The fake web view engine: see HeadlessWebEngine.h.
#include "platform/headless/HeadlessWebEngine.h"

#include <algorithm>

using namespace Qt::StringLiterals;

// Views enter themselves in the engine's list on construction and leave it on destruction, so the
// engine must outlive them. Navigation loads nothing and only records the request; page events run
// when a test plays them.
THeadlessWebView::THeadlessWebView(THeadlessWebEngine& engine, TNativeControl& host, bool full)
    : fEngine(engine), fHost(host), fFull(full)
{
  fEngine.fViews.push_back(this);
}

THeadlessWebView::~THeadlessWebView()
{
  std::erase(fEngine.fViews, this);
}

void THeadlessWebView::navigate(const QString& url)
{
  fOffline = false;
  fShown.append(u"url "_s + url);
}

void THeadlessWebView::showHtml(const QString& html)
{
  fOffline = true;
  fShown.append(u"html "_s + html);
}

void THeadlessWebView::setFocus()
{
  fFocused = true;
  ++fFocusCount;
}

void THeadlessWebView::finishLoading()
{
  // Runs a copy of the handler, which stays alive even if the call replaces the view's events.
  if (const auto run = events().onLoaded)
    run();
}

void THeadlessWebView::requestClose()
{
  if (const auto run = events().onCloseRequested)
    run();
}

bool THeadlessWebEngine::start(const QString& storageFolder)
{
  fStorage = storageFolder;
  fFull = fAvailable;
  return fFull;
}

std::unique_ptr<TNativeWebView> THeadlessWebEngine::createView(TNativeControl& host, bool full)
{
  // A full view asked for before the engine is ready is created as a non-full one.
  return std::make_unique<THeadlessWebView>(*this, host, full && ready());
}
