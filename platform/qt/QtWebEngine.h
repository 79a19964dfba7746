// The web view engine of the Qt desktop (platform/WebEngine.h): the full engine over Qt
// WebEngine when the build has it (QtWebEngineFull_p.h), and the script-free fallback over
// QTextBrowser, which shows its document read-only to screen readers.
//
// Main thread only.
#pragma once

#include "platform/WebEngine.h"

#include <memory>

// The engine, not started. Pages go into host windows of Qt's native controls.
std::unique_ptr<TWebEngine> createQtWebEngine();
