// TWebBrowser: construction, loading, the page's events, focus and layout, and its script class
// (the table at the end).
#include "cross_controls/web/WebBrowser.h"

#include "appcore/CoreGlobals.h"
#include "appcore/MainThreadCall.h"
#include "appcore/TextManager.h"
#include "core/ObjectValue.h"
#include "core/ShellOpen.h"
#include "core/VariantConvert.h"
#include "cross_controls/base/ControlClasses.h"
#include "cross_controls/base/ControlScreen.h"
#include "cross_controls/base/ControlThread_p.h"
#include "cross_controls/base/LeafScripts_p.h"
#include "cross_controls/forms/Container.h"
#include "cross_controls/forms/FormScreen.h"
#include "cross_controls/forms/MirvoForm.h"
#include "platform/GuiPlatform.h"
#include "platform/WebEngine.h"
#include "scripter/ClassBuilder.h"
#include "scripter/lib/ScriptStringList.h"

#include <QRegularExpression>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The match is case-sensitive and anchored at the start, so an upper-case scheme or a leading
// space makes Load treat the text as a store name or HTML.
bool isWebAddress(const QString& text)
{
  return text.startsWith(u"http://"_s) || text.startsWith(u"https://"_s);
}

// The class word of the runtime page's paragraph that names a reason.
QString reasonWord(TWebFallbackReason reason)
{
  // Both None and NotBuilt leave the switch and share the last return, so the runtime page has a
  // cause to show even when no specific reason was reported.
  switch (reason) {
  case TWebFallbackReason::RootWithoutSandbox: return u"root"_s;
  case TWebFallbackReason::StartFailed: return u"start-failed"_s;
  case TWebFallbackReason::None:
  case TWebFallbackReason::NotBuilt: break;
  }
  return u"not-built"_s;
}

// The runtime page with, of its paragraphs `<p class="reason-<word>">`, only that of the reason
// the full engine is off: the page names the cause the user can act on.
QString runtimePageFor(const QString& page, TWebFallbackReason reason)
{
  // The lazy match stops at the first closing paragraph tag, and the dot option lets a paragraph
  // span lines. Trailing white space belongs to the match, so it goes away together with a dropped
  // paragraph.
  static const QRegularExpression paragraph(u"<p class=\"reason-([a-z-]+)\">.*?</p>\\s*"_s,
                                            QRegularExpression::DotMatchesEverythingOption);
  const QString kept = reasonWord(reason);
  QString shown;
  // Marks the end of the last match; text between matches is copied unchanged. With head, a root
  // paragraph, a start-failed paragraph and tail, the reason StartFailed yields head, the
  // start-failed paragraph and tail.
  qsizetype from = 0;
  for (QRegularExpressionMatchIterator it = paragraph.globalMatch(page); it.hasNext();) {
    const QRegularExpressionMatch match = it.next();
    shown += QStringView(page).mid(from, match.capturedStart() - from);
    if (match.captured(1) == kept)
      shown += match.captured();
    from = match.capturedEnd();
  }
  return shown + QStringView(page).mid(from);
}

MainLoop& loop()
{
  return TGuiPlatform::installed()->mainLoop();
}

} // namespace

// Without an engine fUseEdge stays false and no page is ever made, so each use of fBrowser has to
// allow for null. Otherwise the fallback's page is made here, and the full engine's either here or
// by the retry.
TWebBrowser::TWebBrowser(TObject* aOwner, const QString& aName, bool aFullFunctionality)
    : TLeafControl(aOwner, aName, TNativeKind::Layout, u"TWebBrowser"_s, false),
      fEngine(TGuiPlatform::installed()->webEngine()), fFullFunctionality(aFullFunctionality)
{
  // Decided once for the control's lifetime: Load and CreateBrowser go by this value and do not
  // ask the engine again.
  fUseEdge = fEngine && fEngine->full();
  // A host window with a key-down handler keeps Tab, the arrows, Home, End and Enter for the
  // page inside it (NativeForm.h's dialog keys); the page handles them itself.
  Obj()->events().onKeyDown = [](quint16&, TShiftState) {};
  FinishConstruction();
  if (!fUseEdge) {
    if (fEngine)
      CreateBrowser();
  } else if (Initialized() && fEngine->ready()) {
    CreateBrowser();
  } else {
    loop().postDelayed(&fRetryToken, kCreationRetryMs, [this] { CreationRetry(); });
  }
  if (TMirvoForm* window = ScreenWindow())
    window->ListWebBrowserCollection().push_back(this);
}

TWebBrowser::~TWebBrowser()
{
  // The window's list holds plain pointers, so the control must take itself out before it is gone.
  // The cast matches the list's base-class element type.
  if (TMirvoForm* window = ScreenWindow())
    std::erase(window->ListWebBrowserCollection(), static_cast<TCustomControl*>(this));
  if (TGuiPlatform* platform = TGuiPlatform::installed()) {
    // The posted calls capture this; one left in the loop would run on a freed control.
    platform->mainLoop().removePosted(&fRetryToken);
    platform->mainLoop().removePosted(&fFocusToken);
  }
  fBrowser.reset(); // before the host window it lies in
}

TMirvoForm* TWebBrowser::ScreenWindow() const
{
  const auto* screen = dynamic_cast<const IFormScreen*>(Interf());
  return screen ? screen->ScreenForm() : nullptr;
}

// Needs a non-null fEngine, which the callers ensure. The event handlers capture this, which holds
// because the control owns the page and frees it in its destructor.
void TWebBrowser::CreateBrowser()
{
  fBrowser = fEngine->createView(*Obj(), fUseEdge);
  TNativeWebView::TEvents& events = fBrowser->events();
  events.onLoaded = [this] { QueueFocus(); };
  events.onCloseRequested = [this] { CloseRequested(); };
  events.onOpenExternally = [](const QString& url) { openUrl(url); };
  // The page is placed relative to its host, hence the zero origin: a host at 40, 30 sized 300 by
  // 200 gives the page 0, 0, 300, 200.
  const QRect bounds = Obj()->bounds();
  fBrowser->setBounds({0, 0, bounds.width(), bounds.height()});
}

void TWebBrowser::CreationRetry()
{
  // Load also calls this directly while a timed retry is queued. Dropping that one first keeps a
  // single chain of retries.
  loop().removePosted(&fRetryToken);
  if (Initialized() && fEngine->ready()) {
    if (!fBrowser)
      CreateBrowser();
    // The exchange empties the field, so the content is shown once. Load clears one field when it
    // fills the other, so at most one of these two steps has something to show.
    if (!fDefaultUrl.isEmpty())
      fBrowser->navigate(std::exchange(fDefaultUrl, QString()));
    if (!fPendingHtml.isEmpty())
      fBrowser->showHtml(std::exchange(fPendingHtml, QString()));
    return;
  }
  // Runs while the control is not initialized or the engine is not ready; the waiting content
  // stays in its field until then.
  loop().postDelayed(&fRetryToken, kCreationRetryMs, [this] { CreationRetry(); });
}

QString TWebBrowser::NamedText(const QString& aName) const
{
  TTextManager* store = Interf() ? Interf()->TextStore() : nullptr;
  // Without a store of the screen's, the texts the program carries.
  std::unique_ptr<TTextManager> embedded;
  if (!store) {
    embedded = std::make_unique<TTextManager>();
    store = embedded.get();
  }
  // This is how raw HTML passes through Load: it matches no stored name and comes back unchanged.
  if (!store->Exists(aName))
    return aName;
  // The store may be the screen's own, shared with other users, so its mode is put back once the
  // text has been read.
  const bool resourceMode = store->resourceMode();
  store->setResourceMode(false);
  const QString text = store->GetItems(aName)->Text();
  store->setResourceMode(resourceMode);
  return text;
}

QString TWebBrowser::RuntimePageName() const
{
  // For the language identifier de the name is edge-runtime.de; if the store lacks it, the English
  // page is used.
  const QString name = kRuntimePagePrefix + CurrentLangID;
  TTextManager* store = Interf() ? Interf()->TextStore() : nullptr;
  const bool exists = store ? store->Exists(name) : TTextManager().Exists(name);
  return exists ? name : kRuntimePageDefault.toString();
}

// The runtime page is tested before the empty text, so a full-functionality control without the
// full engine shows it even for empty data.
void TWebBrowser::Load(const QString& aData)
{
  assertControlThread();
  // 1. The runtime page, naming why the full engine is off, in place of what a screen that
  // needs the full engine shows.
  if (fFullFunctionality && !fUseEdge) {
    if (fBrowser)
      fBrowser->showHtml(runtimePageFor(NamedText(RuntimePageName()),
                                        fEngine ? fEngine->fallbackReason() : TWebFallbackReason::NotBuilt));
    return;
  }
  if (aData.isEmpty())
    return;
  // 2. The fallback shows everything at once.
  if (!fUseEdge) {
    if (!fBrowser)
      return;
    if (isWebAddress(aData))
      fBrowser->navigate(aData);
    else
      fBrowser->showHtml(NamedText(aData));
    return;
  }
  // 3. The full engine: at once when its page is there, else once it is made.
  if (isWebAddress(aData)) {
    if (fBrowser) {
      fBrowser->navigate(aData);
      return;
    }
    // No retry is started here: while the page is missing, the chain begun in the constructor is
    // still running and will pick the address up.
    fDefaultUrl = aData;
    fPendingHtml.clear();
    return;
  }
  // Resolved now, not when the page is made, so later changes to the store do not affect waiting
  // content.
  const QString html = NamedText(aData);
  if (fBrowser) {
    fBrowser->showHtml(html);
    return;
  }
  fPendingHtml = html;
  fDefaultUrl.clear();
  // Asks the engine at once instead of waiting for the queued retry, which this call replaces.
  CreationRetry();
}

void TWebBrowser::CloseRequested()
{
  if (auto* screen = dynamic_cast<IFormScreen*>(Interf()); screen && !screen->Destroyed())
    screen->CloseFromPage();
}

void TWebBrowser::QueueFocus()
{
  // Several loads before the loop gets to run leave only one focus request.
  loop().removePosted(&fFocusToken);
  loop().post(&fFocusToken, [this] { setFocus(); });
}

void TWebBrowser::setFocus()
{
  assertControlThread();
  loop().removePosted(&fFocusToken);
  // The base moves the focus first and the page takes it last; in the reverse order the base call
  // could take it away from the page.
  TLeafControl::setFocus();
  const IControlScreen* screen = Interf();
  if (fBrowser && !(screen && screen->Destroyed()))
    fBrowser->setFocus();
}

bool TWebBrowser::ApplyLayout()
{
  const bool placed = TLeafControl::ApplyLayout();
  if (fBrowser) {
    const QRect bounds = Obj()->bounds();
    fBrowser->setBounds({0, 0, bounds.width(), bounds.height()});
  }
  return placed;
}

// --- Factories and script class ---

TWebBrowser* TWebBrowser::createForScript(TObject* aOwner, const QString& aName)
{
  // Leaves aFullFunctionality at false, so a control created this way gets the fallback view, not
  // the runtime page, when the full engine is off.
  return std::make_unique<TWebBrowser>(aOwner, aName).release();
}

void TWebBrowser::RegisterControlClass()
{
  // The arguments are read by position: 0 name, 1 content, 2 full functionality, 3 minimum width,
  // 4 minimum height. A size of zero or less sets no limit, and empty content skips Load
  // altogether.
  ControlClasses::Register(u"TWebBrowser"_s,
                           {[](TContainer& aOwner, const TControlArgs& aArgs) -> std::unique_ptr<TCustomControl> {
                              // addWebBrowser's name, content, full functionality and minimum size.
                              auto browser = std::make_unique<TWebBrowser>(
                                  &aOwner, varToStr(aArgs.value(0)), varToBoolean(aArgs.value(2)));
                              if (const qint32 minWidth = varToInteger(aArgs.value(3)); minWidth > 0)
                                browser->SetSizeLimit(TSizeLimit::MinWidth, float(minWidth));
                              if (const qint32 minHeight = varToInteger(aArgs.value(4)); minHeight > 0)
                                browser->SetSizeLimit(TSizeLimit::MinHeight, float(minHeight));
                              if (const QString content = varToStr(aArgs.value(1)); !content.isEmpty())
                                browser->Load(content);
                              return browser;
                            },
                            nullptr});
}

namespace {

using C = TWebBrowser;
using namespace leaf_scripts;

void loadMethod(C* control, const QString& aData)
{
  control->Load(aData);
}

} // namespace

// The static local is built on the first call, and later calls return the same information. Each
// entry is wrapped in onMainThread, in keeping with the control's thread rule.
const TClassInfo& TWebBrowser::ScriptClassInfo()
{
  // clang-format off
  static const TFiledClass filed(TClassBuilder<C>(u"TWebBrowser"_s, u"cross_controls"_s, &TControl::ScriptClassInfo())
      .Factory<onMainThread<&C::createForScript>>(u"Create(aOwner: TObject; aName: string)"_s)
      .Method<onMainThread<&loadMethod>>(u"Load(aData: String)"_s)
      .Method<onMainThread<&setFocusMethod>>(u"setFocus()"_s)
      .Method<onMainThread<&menuMethod>>(u"Menu(): TMenuItemList"_s)
      .Build());
  // clang-format on
  return filed.Info;
}
