// The notification-area icon over QSystemTrayIcon, its popup menu a QMenu named "TrayMenu".
#pragma once

#include "platform/TrayIconView.h"

#include <memory>

std::unique_ptr<TTrayIconView> createQtTrayIcon(TTrayIconView::TEvents events);
