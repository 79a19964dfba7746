// The globals of the application core that every screen shares. The core start-up sets them
// in its fixed order and the shut-down clears them; all of them belong to the main thread.
#pragma once

#include <QString>

class MainLoop;

// Set at the end of the core start-up; cleared first thing in its shut-down.
extern bool CoreStarted;
// Set once when the open screens are being closed: activation handlers then do nothing and
// freed screens no longer close their windows.
extern bool Closing;
// Set by the main screen's Close: the program is quitting.
extern bool Quitting;
// The application's current language code, set by every language load.
extern QString CurrentLangID;
// The main thread's loop, set by the start-up before any script runs (nullptr before, and in
// tests that run everything on one thread): workers reach main-thread objects through it.
extern MainLoop* CoreMainLoop;
