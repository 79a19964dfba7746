// The full web view engine over Qt WebEngine: see QtWebEngineFull_p.h and platform/WebEngine.h.
// Built only with VYND_WEBENGINE, as the module the program opens on its first full page.
#include "platform/qt/QtWebEngineFull_p.h"

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QWebEngineDownloadRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

#include <atomic>

using namespace Qt::StringLiterals;

// The profile every page shares, its storage in the folder start() got; downloads are refused.
class TQtWebEngineProfile {
public:
  explicit TQtWebEngineProfile(const QString& storageFolder) : fProfile(u"vynd"_s)
  {
    fProfile.setPersistentStoragePath(storageFolder);
    fProfile.setCachePath(QDir(storageFolder).filePath(u"cache"_s));
    QObject::connect(&fProfile, &QWebEngineProfile::downloadRequested, &fProfile, [](QWebEngineDownloadRequest* item) {
      item->cancel();
    });
  }
  QWebEngineProfile& profile() { return fProfile; }

private:
  QWebEngineProfile fProfile;
};

namespace {

// While its page shows HTML the program gave, it refuses every request but data: and about:
// addresses.
class TOfflineInterceptor : public QWebEngineUrlRequestInterceptor {
public:
  void setOffline(bool offline) { fOffline = offline; }
  void interceptRequest(QWebEngineUrlRequestInfo& info) override
  {
    if (!fOffline)
      return;
    const QString scheme = info.requestUrl().scheme();
    if (scheme != u"data"_s && scheme != u"about"_s)
      info.block(true);
  }

private:
  std::atomic<bool> fOffline{false};
};

// The view keeps Tab and Shift+Tab: leaving the page's last (or first) element moves the focus
// round the page again, never out of it.
class TKeepFocusView : public QWebEngineView {
public:
  using QWebEngineView::QWebEngineView;

protected:
  bool focusNextPrevChild(bool) override { return true; }
};

class TQtWebEngineView : public TNativeWebView {
public:
  TQtWebEngineView(std::shared_ptr<TQtWebEngineProfile> profile, QWidget& host)
      : fProfile(std::move(profile)), fView(new TKeepFocusView(&host))
  {
    auto* page = new QWebEnginePage(&fProfile->profile(), fView);
    page->setUrlRequestInterceptor(&fInterceptor);
    QWebEngineSettings* settings = page->settings();
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings->setAttribute(QWebEngineSettings::FocusOnNavigationEnabled, true);
    fView->setPage(page);
    fView->setContextMenuPolicy(Qt::NoContextMenu);
    QObject::connect(page, &QWebEnginePage::windowCloseRequested, fView, [this] {
      if (const auto run = events().onCloseRequested)
        run();
    });
    QObject::connect(page, &QWebEnginePage::loadFinished, fView, [this](bool) {
      if (const auto run = events().onLoaded)
        run();
    });
    fView->show();
  }
  ~TQtWebEngineView() override
  {
    // The page goes with the view, before the profile it uses.
    delete fView.data();
  }

  bool full() const override { return true; }
  void setBounds(const QRect& bounds) override { fView->setGeometry(bounds); }
  void navigate(const QString& url) override
  {
    fInterceptor.setOffline(false);
    fView->page()->load(QUrl(url));
  }
  void showHtml(const QString& html) override
  {
    fInterceptor.setOffline(true);
    fView->page()->setHtml(html);
  }
  void setFocus() override { fView->setFocus(Qt::OtherFocusReason); }
  bool hasFocus() const override
  {
    const QWidget* focused = QApplication::focusWidget();
    return focused && (focused == fView || fView->isAncestorOf(focused));
  }

private:
  std::shared_ptr<TQtWebEngineProfile> fProfile; // first in, last out
  TOfflineInterceptor fInterceptor;
  QPointer<QWebEngineView> fView;
};

std::shared_ptr<TQtWebEngineProfile> startProfile(const QString& storageFolder)
{
  return std::make_shared<TQtWebEngineProfile>(storageFolder);
}

std::unique_ptr<TNativeWebView> createView(std::shared_ptr<TQtWebEngineProfile> profile, QWidget& host)
{
  return std::make_unique<TQtWebEngineView>(std::move(profile), host);
}

constexpr TQtWebEngineModule kModule = {startProfile, createView};

} // namespace

extern "C" __attribute__((visibility("default"))) const TQtWebEngineModule* vyndQtWebEngineModule()
{
  return &kModule;
}
