// The main window over Qt Widgets: a screen's form (QtForm.h) whose main panel (a native panel)
// and status bar of three panels the shell places itself. Screen readers see the status bar as
// a status bar whose panels are labels that read their texts.
#pragma once

#include "platform/MainWindowView.h"
#include "platform/SpeechOutput.h"

#include <memory>

class QWidget;

// Shows a top-level widget (restoring it when minimised) and brings it to the foreground.
void bringWidgetToFront(QWidget* widget);

std::unique_ptr<TNativeControl> createQtMainWindow(TMainWindowView::TEvents events, TSpeechOutput& speech);
