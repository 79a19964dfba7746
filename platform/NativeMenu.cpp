// The handlers shared by both backends: see NativeMenu.h.
#include "platform/NativeMenu.h"

TNativeAction::~TNativeAction() = default;
TNativeMenuItem::~TNativeMenuItem() = default;
TNativeMenu::~TNativeMenu() = default;

void TNativeAction::execute() const
{
  if (fOnExecute)
    fOnExecute();
}

void TNativeMenuItem::click() const
{
  if (fOnClick)
    fOnClick();
}
