// The full web view engine over Qt WebEngine, built only when the build has it
// (VYND_WEBENGINE): one profile whose storage is the folder start() gets, and its pages.
//
// Main thread only.
#pragma once

#include "platform/WebEngine.h"

#include <QString>
#include <QWidget>

#include <memory>

class TQtWebEngineProfile;

// Makes the profile; nullptr (and why, in whyNot) when Qt WebEngine cannot be used here.
std::shared_ptr<TQtWebEngineProfile> startQtWebEngineProfile(const QString& storageFolder, QString& whyNot);
// A page of the profile inside host.
std::unique_ptr<TNativeWebView> createQtWebEngineView(std::shared_ptr<TQtWebEngineProfile> profile, QWidget& host);
