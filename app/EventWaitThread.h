// The running instance's event-wait thread: waits for later starts of the program and has
// the main thread bring the main window to the front for each non-empty message.
#pragma once

#include "core/MainLoop.h"

#include <atomic>
#include <functional>
#include <thread>

class TSingleInstance;

class TEventWaitThread {
public:
  // Length of one wait: how long the thread may take to notice that it must stop.
  static constexpr int kWaitSliceMs = 1000;

  // Starts running at once, at the lowest priority. `onMessage` runs on the main thread,
  // through a synchronous call, once per non-empty message.
  TEventWaitThread(MainLoop& loop, TSingleInstance& instance, std::function<void()> onMessage);
  TEventWaitThread(const TEventWaitThread&) = delete;
  TEventWaitThread& operator=(const TEventWaitThread&) = delete;
  // Terminates and waits when the owner has not.
  ~TEventWaitThread();

  void Terminate() { fTerminated = true; }
  // Messages read so far, counted after the main thread has handled each one.
  int messagesRead() const { return fMessagesRead; }
  // Main thread: waits until the body has ended (within about one wait slice), serving
  // synchronous calls meanwhile, so a body inside its call to the main thread can finish.
  void WaitFor();

private:
  void Execute();

  MainLoop& fLoop;
  TSingleInstance& fInstance;
  std::function<void()> fOnMessage;
  std::atomic<bool> fTerminated{false};
  std::atomic<bool> fFinished{false};
  std::atomic<int> fMessagesRead{0};
  std::thread fThread;
};
