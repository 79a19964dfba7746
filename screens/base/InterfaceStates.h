// The creation states of a screen and its working mode.
#pragma once

#include <QtGlobal>

// The states a screen moves through, in their order (0 to 12). SetICS posts the step that
// follows each of icsInitialized, icsDownloaded, icsPreCompile, icsCompiled, icsDone,
// icsRestart and icsStart; the others are only stored (CustomInterf.h).
enum class TInterfaceCreationState : quint8 {
  icsCreate,
  icsLogin,
  icsInitialization,
  icsInitialized,
  icsDownloading,
  icsDownloaded,
  icsPrepareWindow,
  icsPreCompile,
  icsCompiling,
  icsCompiled,
  icsDone,
  icsRestart,
  icsStart,
};

// Whether the screen's script came from the service (iwmOnline) or not.
enum class TInterfaceWorkingMode : quint8 { iwmOffline, iwmOnline };
