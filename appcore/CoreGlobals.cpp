// Storage of the core's shared flags.
#include "appcore/CoreGlobals.h"

bool CoreStarted = false;
bool Closing = false;
bool Quitting = false;
QString CurrentLangID = QStringLiteral("en");
MainLoop* CoreMainLoop = nullptr;
