// Out-of-line destructors: they anchor the vtables of the platform interfaces here.
#include "platform/GuiPlatform.h"

TAppWindow::~TAppWindow() = default;
TGuiPlatform::~TGuiPlatform() = default;
TMainWindowView::~TMainWindowView() = default;
TTrayIconView::~TTrayIconView() = default;
TGlobalHotKeys::~TGlobalHotKeys() = default;
TIdleInhibitor::~TIdleInhibitor() = default;
