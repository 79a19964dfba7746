// The list kinds' views: see NativeLists.h.
#include "platform/NativeLists.h"

// Finds the list view or list box side of a native control by run-time cast, giving nullptr for a
// null pointer or a control without it.
INativeListView* listViewOf(TNativeControl* control)
{
  return dynamic_cast<INativeListView*>(control);
}

const INativeListView* listViewOf(const TNativeControl* control)
{
  return dynamic_cast<const INativeListView*>(control);
}

INativeListBox* listBoxOf(TNativeControl* control)
{
  return dynamic_cast<INativeListBox*>(control);
}

const INativeListBox* listBoxOf(const TNativeControl* control)
{
  return dynamic_cast<const INativeListBox*>(control);
}
