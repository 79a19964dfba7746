// The main loop that script engines hand work to: completion steps of asynchronous routines,
// timers, and the wait of the main thread for an engine a worker holds. The program sets it
// once the platform exists; tests set their virtual loop. Without one, asynchronous routines
// and timers cannot start.
#pragma once

class MainLoop;

// Sets (or, with nullptr, clears) the loop; main thread, before any engine starts a worker.
void SetScriptMainLoop(MainLoop* loop) noexcept;
// The loop set, nullptr when none.
MainLoop* ScriptMainLoop() noexcept;
// Whether the calling thread is the set loop's main thread (false without a loop).
bool OnScriptMainThread() noexcept;
