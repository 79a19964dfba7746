// The signals that ask the program to end (SIGTERM, SIGINT, SIGHUP): a session that ends, a
// kill, Ctrl+C in a terminal. Once installed they no longer kill the process; they make a
// descriptor readable, which the event loop watches and answers with the ordered shut-down.
// A signal that arrives before the event loop runs stays pending on the descriptor.
#pragma once

// Installs the handlers (again after restoreQuitSignalHandlers()); quitSignalFd() is valid
// from the first call on.
void installQuitSignalHandlers();
// Gives the signals their default action back (a later start ends as a killed process would).
void restoreQuitSignalHandlers();
// The descriptor that is readable once a quit signal arrived; -1 before installation.
int quitSignalFd();
// Whether a quit signal arrived and was not consumed yet.
bool quitSignalPending();
// Consumes the arrived signals.
void clearQuitSignals();
