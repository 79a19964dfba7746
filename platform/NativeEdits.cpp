// The text kinds' views: see NativeEdits.h.
#include "platform/NativeEdits.h"

// Finds the edit or combo box view of a native control by run-time cast, so a null pointer or a
// control without that view gives nullptr.
INativeEdit* editOf(TNativeControl* control)
{
  return dynamic_cast<INativeEdit*>(control);
}

const INativeEdit* editOf(const TNativeControl* control)
{
  return dynamic_cast<const INativeEdit*>(control);
}

INativeComboBox* comboBoxOf(TNativeControl* control)
{
  return dynamic_cast<INativeComboBox*>(control);
}

const INativeComboBox* comboBoxOf(const TNativeControl* control)
{
  return dynamic_cast<const INativeComboBox*>(control);
}
