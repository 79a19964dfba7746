// TWebBrowser, the web view control: a host window (native kind Layout) in which the platform's
// web view engine (platform/WebEngine.h) shows an http or https address, an HTML text given by
// the script, or a named text of the screen's text store. It uses the full engine when the
// engine started (WebView2Ready), else the script-free fallback; a screen that asks for full
// functionality without the full engine gets the runtime page ("edge-runtime.<language>")
// instead of its content. The control keeps the keyboard with the screen: the host window
// keeps Tab, the arrows and Enter for the page (the window's dialog keys leave them alone),
// the screen's key preview and menus still see every other key, and the page takes the focus
// once it has loaded.
//
// Decisions where the behaviour was open:
// - Before the full engine can make its page, the last Load wins: an address then HTML shows
//   the HTML, HTML then an address goes to the address (online again).
// - The fallback cannot browse: it shows an address as a page whose link opens it in the
//   user's browser; its links to http and https addresses go there too.
// - The destructor waits for nothing: the engines make their pages at once, so only the
//   queued creation retries and focus requests are dropped.
//
// Main thread only: the public entry points assert it.
#pragma once

#include "cross_controls/base/LeafControl.h"

#include <memory>

class TMirvoForm;
class TNativeWebView;
class TWebEngine;

class TWebBrowser : public TLeafControl {
public:
  // The full engine is asked again this often until it can make the page.
  static constexpr qint64 kCreationRetryMs = 10;
  // The runtime page: this prefix and the language's identifier, else the English page.
  static constexpr QStringView kRuntimePagePrefix = u"edge-runtime.";
  static constexpr QStringView kRuntimePageDefault = u"edge-runtime.en";

  // The leaf construction in aOwner's native window (or "Invalid aOwner parameter for
  // TWebBrowser constructor!"), then the page: the fallback's at once, the full engine's at
  // once when it can make it, else by the creation retry; the control joins its screen
  // window's list of web views.
  TWebBrowser(TObject* aOwner, const QString& aName, bool aFullFunctionality = false);
  // Leaves the window's list, drops the queued retries and focus requests, frees the page.
  ~TWebBrowser() override;

  static const TClassInfo& ScriptClassInfo();
  // Registers the class with the containers' factories (addWebBrowser).
  static void RegisterControlClass();

  // Shows aData: an http or https address, or a named text of the screen's store (its text),
  // or an HTML text; nothing for an empty text. See the top of this file.
  void Load(const QString& aData);
  // The base focus, then the page takes the keyboard focus.
  void setFocus() override;
  // The base layout; the page fills the host window.
  bool ApplyLayout() override;

  bool FullFunctionality() const { return fFullFunctionality; }
  // Whether the control uses the full engine.
  bool UseEdge() const { return fUseEdge; }
  // The page; nullptr while the full engine has not made it yet.
  TNativeWebView* Browser() const { return fBrowser.get(); }

private:
  static TWebBrowser* createForScript(TObject* aOwner, const QString& aName);
  // Makes the full engine's page when it can and shows what waits; else asks again later.
  void CreationRetry();
  void CreateBrowser();
  // The text of the store's text named aName, read with its resource prefix off; aName itself
  // when the store has none of that name.
  QString NamedText(const QString& aName) const;
  // The runtime page's name for the current language.
  QString RuntimePageName() const;
  // The page asked to close: the screen closes without force (its close query may refuse), or
  // leaves the page where its window is not the page's to close (IFormScreen::CloseFromPage).
  void CloseRequested();
  void QueueFocus();
  TMirvoForm* ScreenWindow() const;

  TWebEngine* fEngine;
  bool fFullFunctionality;
  bool fUseEdge = false;
  // What the full engine's page shows once made (the later Load wins).
  QString fPendingHtml;
  QString fDefaultUrl;
  std::unique_ptr<TNativeWebView> fBrowser;
  // The owners the creation retries and the focus requests are posted under.
  const char fRetryToken = 0;
  const char fFocusToken = 0;
};
