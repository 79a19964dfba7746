// The web view engine as the web view control drives it: a process-wide engine started once at
// start-up, and the pages it shows inside host windows. Two kinds of page exist: the full engine's
// (scripts, network, a browser's accessibility tree), used only while the engine started, and the
// script-free fallback's (a read-only rich-text document). platform/qt has both (the full one
// only when the build has Qt WebEngine); platform/headless has a fake that records what it shows.
//
// Safeguards every engine keeps: a page given an HTML text is offline (it loads nothing but
// data: and about: addresses) until it is sent to an http or https address; no bridge objects
// reach page scripts, and no developer tools, context menu, new windows or downloads exist. The
// fallback runs no script at all and loads nothing but data: addresses.
//
// Main thread only.
#pragma once

#include "platform/NativeControl.h"

#include <QRect>
#include <QString>

#include <functional>
#include <memory>

// One page shown inside a host window; its owner frees it before the host window.
class TNativeWebView {
public:
  struct TEvents {
    // A page finished loading (its document is there).
    std::function<void()> onLoaded;
    // The page asked to close its window (a script's window.close(), or the fallback's link to
    // kCloseAddress).
    std::function<void()> onCloseRequested;
    // The fallback's link to an http or https address: the user's browser is to open it.
    std::function<void(const QString& url)> onOpenExternally;
  };
  // The address of a link that asks to close the window in a fallback page.
  static constexpr QStringView kCloseAddress = u"about:close";

  TNativeWebView() = default;
  TNativeWebView(const TNativeWebView&) = delete;
  TNativeWebView& operator=(const TNativeWebView&) = delete;
  virtual ~TNativeWebView() = default;

  TEvents& events() { return fEvents; }
  // Whether this page is the full engine's.
  virtual bool full() const = 0;
  // The page's place inside its host window, in pixels.
  virtual void setBounds(const QRect& bounds) = 0;
  // Goes to an http or https address; the page is online from then on. The fallback shows a
  // one-line page whose link hands the address to the user's browser.
  virtual void navigate(const QString& url) = 0;
  // Shows an HTML text; the page is offline from then on.
  virtual void showHtml(const QString& html) = 0;
  virtual void setFocus() = 0;
  virtual bool hasFocus() const = 0;

private:
  TEvents fEvents;
};

// Why web views show the fallback's pages instead of the full engine's.
enum class TWebFallbackReason : quint8 {
  None,               // the full engine started
  NotBuilt,           // this build has no full engine
  RootWithoutSandbox, // run as root, and whoever started the program did not turn the sandbox off
  StartFailed,        // the engine could not start (its module, its profile folder); the log says why
};

class TWebEngine {
public:
  TWebEngine() = default;
  TWebEngine(const TWebEngine&) = delete;
  TWebEngine& operator=(const TWebEngine&) = delete;
  virtual ~TWebEngine() = default;

  // Starts the full engine with its profile (cookies, cache, storage) in storageFolder; whether
  // it runs now. When it cannot, the log says why and every page is the fallback's.
  virtual bool start(const QString& storageFolder) = 0;
  // Lets the full engine go (pages still shown keep what they need of it).
  virtual void stop() = 0;
  // The full engine started without an error: web views use it.
  virtual bool full() const = 0;
  // Why the full engine is off; None while full().
  virtual TWebFallbackReason fallbackReason() const = 0;
  // The full engine can make a page now (it may still be starting while full() holds).
  virtual bool ready() const { return full(); }
  // A page in host (a host window), filling nothing until its bounds are set: the full
  // engine's when asked and ready(), else the fallback's.
  virtual std::unique_ptr<TNativeWebView> createView(TNativeControl& host, bool full) = 0;
};
