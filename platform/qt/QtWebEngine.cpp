// The Qt desktop's web view engine: the fallback page over QTextBrowser, and the choice between
// it and the full engine. See QtWebEngine.h.
#include "platform/qt/QtWebEngine.h"

#include "core/Log.h"
#include "platform/qt/QtNativeControl.h"

#include <QPointer>
#include <QTextBrowser>
#include <QUrl>

#ifdef VYND_WEBENGINE
#include "platform/qt/QtWebEngineFull_p.h"
#endif

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// A rich-text document that loads nothing by itself: data: addresses are decoded by the
// document; every other resource (files, Qt resources, the network) reads as empty.
class TFallbackBrowser : public QTextBrowser {
public:
  using QTextBrowser::QTextBrowser;

  QVariant loadResource(int, const QUrl& name) override
  {
    if (name.scheme().compare(u"data"_s, Qt::CaseInsensitive) == 0)
      return {}; // the document decodes it
    // A value that is not null: the document does not look for the resource itself.
    return QVariant::fromValue(QByteArray());
  }
};

class TFallbackView : public TNativeWebView {
public:
  explicit TFallbackView(QWidget& host) : fBrowser(new TFallbackBrowser(&host))
  {
    fBrowser->setOpenLinks(false);
    fBrowser->setOpenExternalLinks(false);
    fBrowser->setContextMenuPolicy(Qt::NoContextMenu);
    fBrowser->setFrameShape(QFrame::NoFrame);
    fBrowser->setUndoRedoEnabled(false);
    QObject::connect(fBrowser, &QTextBrowser::anchorClicked, fBrowser, [this](const QUrl& url) { linkClicked(url); });
    fBrowser->show();
  }
  ~TFallbackView() override { delete fBrowser.data(); }

  bool full() const override { return false; }
  void setBounds(const QRect& bounds) override { fBrowser->setGeometry(bounds); }
  void navigate(const QString& url) override
  {
    // The fallback cannot browse: one link that hands the address to the user's browser.
    const QString shown = url.toHtmlEscaped();
    show(u"<p><a href=\"%1\">%1</a></p>"_s.arg(shown));
  }
  void showHtml(const QString& html) override { show(html); }
  void setFocus() override { fBrowser->setFocus(Qt::OtherFocusReason); }
  bool hasFocus() const override { return fBrowser->hasFocus(); }

private:
  void show(const QString& html)
  {
    fBrowser->setHtml(html);
    if (const auto run = events().onLoaded)
      run();
  }
  void linkClicked(const QUrl& url)
  {
    if (url.toString() == kCloseAddress) {
      if (const auto run = events().onCloseRequested)
        run();
      return;
    }
    if (url.scheme() == u"http"_s || url.scheme() == u"https"_s)
      if (const auto run = events().onOpenExternally)
        run(url.toString());
  }

  QPointer<QTextBrowser> fBrowser;
};

QWidget& hostWidget(TNativeControl& host)
{
  return *static_cast<TQtNativeControl&>(host).childArea();
}

class TQtWebEngine : public TWebEngine {
public:
  bool start(const QString& storageFolder) override
  {
#ifdef VYND_WEBENGINE
    // Chromium will not start as root with its sandbox on, and the program never turns the
    // sandbox off itself: only whoever started it may (the variable's presence).
    if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX")) {
      writeLog(u"Web view: running as root without QTWEBENGINE_DISABLE_SANDBOX; the full web view is off"_s);
      return false;
    }
    QString whyNot;
    fProfile = startQtWebEngineProfile(storageFolder, whyNot);
    if (!fProfile)
      writeLog(u"Web view: Qt WebEngine did not start: "_s + whyNot);
    return bool(fProfile);
#else
    (void)storageFolder;
    writeLog(u"Web view: this build has no Qt WebEngine; the full web view is off"_s);
    return false;
#endif
  }
  void stop() override
  {
#ifdef VYND_WEBENGINE
    fProfile.reset();
#endif
  }
  bool full() const override
  {
#ifdef VYND_WEBENGINE
    return bool(fProfile);
#else
    return false;
#endif
  }
  std::unique_ptr<TNativeWebView> createView(TNativeControl& host, bool full) override
  {
#ifdef VYND_WEBENGINE
    if (full && fProfile)
      return createQtWebEngineView(fProfile, hostWidget(host));
#else
    (void)full;
#endif
    return std::make_unique<TFallbackView>(hostWidget(host));
  }

private:
#ifdef VYND_WEBENGINE
  std::shared_ptr<TQtWebEngineProfile> fProfile;
#endif
};

} // namespace

std::unique_ptr<TWebEngine> createQtWebEngine()
{
  return std::make_unique<TQtWebEngine>();
}
