// The main window over Qt Widgets: a top-level widget whose main panel and status bar of
// three panels the shell places itself.
#pragma once

#include "platform/MainWindowView.h"

#include <memory>

class QWidget;

// Shows a top-level widget (restoring it when minimised) and brings it to the foreground.
void bringWidgetToFront(QWidget* widget);

std::unique_ptr<TMainWindowView> createQtMainWindow(TMainWindowView::TEvents events);
