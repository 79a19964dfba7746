// The full web view engine over Qt WebEngine, built only when the build has it
// (VYND_WEBENGINE) as a module of its own, which the program opens when it makes its first
// full page (QtWebEngine.cpp): one profile whose storage is the folder it gets, and its pages.
//
// Main thread only.
#pragma once

#include "platform/WebEngine.h"

#include <QString>
#include <QWidget>

#include <memory>

class TQtWebEngineProfile;

// What the module offers, reached through kQtWebEngineEntry.
struct TQtWebEngineModule {
  // Makes the profile, its storage in storageFolder (which exists).
  std::shared_ptr<TQtWebEngineProfile> (*startProfile)(const QString& storageFolder);
  // A page of the profile inside host.
  std::unique_ptr<TNativeWebView> (*createView)(std::shared_ptr<TQtWebEngineProfile> profile, QWidget& host);
};

// The name of the module's one exported function, which gives its TQtWebEngineModule.
inline constexpr char kQtWebEngineEntry[] = "vyndQtWebEngineModule";
using TQtWebEngineEntry = const TQtWebEngineModule* (*)();
