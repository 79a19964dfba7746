// The download dialog over Qt Widgets: a QDialog with Qt's own progress bar and push button,
// whose accessible interfaces screen readers read (the bar's value, the button's name).
#pragma once

#include "platform/DownloadDialogView.h"

#include <memory>

class TNativeControl;

// owner: the form the dialog is modal to (a Qt native control), or nullptr.
std::unique_ptr<TDownloadDialogView> createQtDownloadDialog(TNativeControl* owner, TDownloadDialogView::TEvents events);
