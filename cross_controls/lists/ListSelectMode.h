// TListItemSelectMode, how a list selects, in the order of the script enumeration's names
// (siSingle, siMulti, siExtended; ContainerScripts.cpp registers them). Scripts write ordinals;
// one outside the names reads as single selection.
#pragma once

#include <QtGlobal>

enum class TListItemSelectMode : quint8 { Single, Multi, Extended };

constexpr TListItemSelectMode ListItemSelectModeOf(qint64 aOrdinal)
{
  return aOrdinal == qint64(TListItemSelectMode::Multi)      ? TListItemSelectMode::Multi
         : aOrdinal == qint64(TListItemSelectMode::Extended) ? TListItemSelectMode::Extended
                                                             : TListItemSelectMode::Single;
}
