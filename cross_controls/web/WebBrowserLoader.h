// The web view engine's start and end for the whole program, and whether web views use the
// full engine (the scripts' isFullWebbrowser). The core calls InitWebBrowser at the end of its
// start-up and DoneWebBrowser at its shut-down.
//
// Main thread only.
#pragma once

#include <QString>

// The name of the data folder's sub-folder that keeps the full engine's profile.
inline constexpr char16_t kWebBrowserFolder[] = u"browser";

// Starts the installed platform's engine with its profile in dataFolder's "browser" folder.
void InitWebBrowser(const QString& dataFolder);
// Lets the engine go; pages still shown keep what they need of it.
void DoneWebBrowser();
// The full engine started without an error.
bool WebView2Ready();
