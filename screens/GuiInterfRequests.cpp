// TGuiInterf's server requests: SendRequest and the cancellation of the screen's requests at
// its creation and destruction.
#include "screens/GuiInterf.h"

void TGuiInterf::beginRequests() {}

void TGuiInterf::endRequests() {}

bool TGuiInterf::SendRequest(const QString&, const TVariantDynArray&, TScriptFunc*, bool)
{
  return false;
}
