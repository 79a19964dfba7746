// The core start-up and shut-down: the long-lived objects every screen shares, created in a
// fixed order when the main window is created and released when it closes. Main thread only.
#pragma once

class ICoreSubsystems;
class TMainForm;

// Creates the core objects in order (TCoreStep) and publishes the script-visible ones on the
// global script scope. Does nothing when the core has started already. Errors propagate.
void startCore(TMainForm& form, ICoreSubsystems& subsystems);
// Stops the network thread, frees the open screens from the last to the first, then the core
// objects, and releases the audio library. Does nothing unless the core has started.
void stopCore(ICoreSubsystems& subsystems);
// Stops the network thread and frees the open screens from the last to the first (an error
// of one screen does not keep the others); runs at most once per run.
void closeInterfaces();

// How often and how far apart the core start-up tries to delete the leftover file named by
// init.deletefile (an installer that may still be closing).
constexpr int kDeleteFileAttempts = 10;
constexpr int kDeleteFileRetryMs = 100;
