// The Qt desktop's web view engine: the fallback page over QTextBrowser, and the choice between
// it and the full engine. See QtWebEngine.h.
#include "platform/qt/QtWebEngine.h"

#include "core/Log.h"
#include "platform/qt/QtNativeControl.h"
#include "platform/qt/accessible/QtAccessibleFallbackPage.h"

#include <QPointer>
#include <QTextBrowser>
#include <QUrl>

#ifdef VYND_WEBENGINE
#include "platform/qt/QtWebEngineFull_p.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#endif

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// A rich-text document that loads nothing by itself: data: addresses are decoded by the
// document; every other resource (files, Qt resources, the network) reads as empty. Screen
// readers read it as a label with its links inside, each link heard as Tab reaches it.
class TFallbackBrowser : public QTextBrowser {
public:
  explicit TFallbackBrowser(QWidget* parent) : QTextBrowser(parent) { makeAccessibleFallbackPage(*this); }

  QVariant loadResource(int, const QUrl& name) override
  {
    if (name.scheme().compare(u"data"_s, Qt::CaseInsensitive) == 0)
      return {}; // the document decodes it
    // A value that is not null: the document does not look for the resource itself.
    return QVariant::fromValue(QByteArray());
  }

protected:
  // Tab and Shift+Tab go from link to link, and past the last out of the page.
  bool focusNextPrevChild(bool next) override
  {
    const bool moved = QTextBrowser::focusNextPrevChild(next);
    fallbackPageFocusMoved(*this);
    return moved;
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
    fallbackPageShown(*fBrowser);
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

#ifdef VYND_WEBENGINE
// The full engine's module: beside the program, else where the build put it. Opened once and
// never closed (Qt WebEngine cannot be unloaded); nullptr, and why in whyNot, when it cannot
// be opened.
const TQtWebEngineModule* openWebEngineModule(QString& whyNot)
{
  static const TQtWebEngineModule* opened = nullptr;
  if (opened)
    return opened;
  const QString fileName = QFileInfo(QStringLiteral(VYND_WEBENGINE_MODULE)).fileName();
  const QString besideProgram = QDir(QCoreApplication::applicationDirPath()).filePath(fileName);
  QLibrary library(QFileInfo::exists(besideProgram) ? besideProgram : QStringLiteral(VYND_WEBENGINE_MODULE));
  const auto entry = reinterpret_cast<TQtWebEngineEntry>(library.resolve(kQtWebEngineEntry));
  if (!entry) {
    whyNot = library.errorString();
    return nullptr;
  }
  opened = entry();
  return opened;
}
#endif

// The full engine starts in two steps: start() checks what it can without Qt WebEngine (the
// sandbox, the storage folder) and the first full page opens the module and makes the profile,
// so that the program's start loads none of Qt WebEngine's libraries.
class TQtWebEngine : public TWebEngine {
public:
  bool start(const QString& storageFolder) override
  {
#ifdef VYND_WEBENGINE
    // Chromium will not start as root with its sandbox on, and the program never turns the
    // sandbox off itself: only whoever started it may (the variable's presence).
    if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX")) {
      writeLog(u"Web view: running as root without QTWEBENGINE_DISABLE_SANDBOX; the full web view is off"_s);
      fReason = TWebFallbackReason::RootWithoutSandbox;
      return false;
    }
    if (!QDir().mkpath(storageFolder)) {
      writeLog(u"Web view: Qt WebEngine did not start: cannot make the folder "_s + storageFolder);
      fReason = TWebFallbackReason::StartFailed;
      return false;
    }
    fStorageFolder = storageFolder;
    fStarted = true;
    fReason = TWebFallbackReason::None;
    return true;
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
    fStarted = false;
#endif
  }
  bool full() const override
  {
#ifdef VYND_WEBENGINE
    return fStarted;
#else
    return false;
#endif
  }
  TWebFallbackReason fallbackReason() const override
  {
#ifdef VYND_WEBENGINE
    return fStarted ? TWebFallbackReason::None : fReason;
#else
    return TWebFallbackReason::NotBuilt;
#endif
  }
  std::unique_ptr<TNativeWebView> createView(TNativeControl& host, bool full) override
  {
#ifdef VYND_WEBENGINE
    if (full && fStarted && ensureProfile())
      return fModule->createView(fProfile, hostWidget(host));
#else
    (void)full;
#endif
    return std::make_unique<TFallbackView>(hostWidget(host));
  }

private:
#ifdef VYND_WEBENGINE
  // The module and the profile, made on the first full page; false, with the log saying why
  // and the full engine off from then on, when the module cannot be opened.
  bool ensureProfile()
  {
    if (fProfile)
      return true;
    QString whyNot;
    fModule = openWebEngineModule(whyNot);
    if (!fModule) {
      writeLog(u"Web view: Qt WebEngine did not start: "_s + whyNot);
      fStarted = false;
      fReason = TWebFallbackReason::StartFailed;
      return false;
    }
    fProfile = fModule->startProfile(fStorageFolder);
    return true;
  }

  bool fStarted = false;
  // Why the engine is off while it is not started: not started yet is a failed start.
  TWebFallbackReason fReason = TWebFallbackReason::StartFailed;
  QString fStorageFolder;
  const TQtWebEngineModule* fModule = nullptr;
  std::shared_ptr<TQtWebEngineProfile> fProfile;
#endif
};

} // namespace

std::unique_ptr<TWebEngine> createQtWebEngine()
{
  return std::make_unique<TQtWebEngine>();
}
