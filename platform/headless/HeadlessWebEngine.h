// The fake web view engine of the headless backend: the test decides whether the full engine
// started (full) and whether it can make pages yet (ready); each page records what it was asked
// to show, in order, and whether it is offline, and the test plays what a page would raise.
//
// Main thread only.
#pragma once

#include "platform/WebEngine.h"

#include <QStringList>

#include <vector>

class THeadlessWebView : public TNativeWebView {
public:
  THeadlessWebView(class THeadlessWebEngine& engine, TNativeControl& host, bool full);
  ~THeadlessWebView() override;

  bool full() const override { return fFull; }
  void setBounds(const QRect& bounds) override { fBounds = bounds; }
  void navigate(const QString& url) override;
  void showHtml(const QString& html) override;
  void setFocus() override;
  bool hasFocus() const override { return fFocused; }

  // What the page showed, in order: "url <address>" or "html <text>".
  const QStringList& shown() const { return fShown; }
  // Whether the page loads nothing but data: and about: addresses now.
  bool offline() const { return fOffline; }
  QRect bounds() const { return fBounds; }
  TNativeControl& host() const { return fHost; }
  // How often the page took the focus.
  int focusCount() const { return fFocusCount; }

  // What the page raises: its document loaded; it asks to close its window.
  void finishLoading();
  void requestClose();

private:
  THeadlessWebEngine& fEngine;
  TNativeControl& fHost;
  bool fFull;
  QStringList fShown;
  bool fOffline = false;
  QRect fBounds;
  bool fFocused = false;
  int fFocusCount = 0;
};

class THeadlessWebEngine : public TWebEngine {
public:
  // start() succeeds when the test said the full engine is there (off by default).
  bool start(const QString& storageFolder) override;
  void stop() override { fFull = false; }
  bool full() const override { return fFull; }
  // StartFailed while the full engine is off, unless the test gave another reason.
  TWebFallbackReason fallbackReason() const override { return fFull ? TWebFallbackReason::None : fReason; }
  bool ready() const override { return fFull && fReady; }
  std::unique_ptr<TNativeWebView> createView(TNativeControl& host, bool full) override;

  // Whether start() finds the full engine.
  void setAvailable(bool available) { fAvailable = available; }
  // The full engine started (or failed), without start().
  void setFull(bool full) { fFull = full; }
  // Whether the started engine can make pages yet (true by default).
  void setReady(bool ready) { fReady = ready; }
  // Why the full engine is off, while it is.
  void setFallbackReason(TWebFallbackReason reason) { fReason = reason; }
  // The storage folder start() was given; empty before.
  const QString& storageFolder() const { return fStorage; }
  // The pages that exist, in creation order.
  const std::vector<THeadlessWebView*>& views() const { return fViews; }

private:
  friend class THeadlessWebView;
  bool fAvailable = false;
  bool fFull = false;
  bool fReady = true;
  TWebFallbackReason fReason = TWebFallbackReason::StartFailed;
  QString fStorage;
  std::vector<THeadlessWebView*> fViews;
};
