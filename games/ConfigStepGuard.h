// TConfigStepGuard: one step of a room configuration run under its own lock, apply mode, sender
// and change-events switch, with the previous four restored on every exit.
//
// A step that ends by unlocking the configuration and setting apply mode 0 would, when it runs
// nested inside another (a give-up reaction inside the unlock of a synchronisation applied in
// apply mode 2), take that mode away from every change handler that runs after it in the same
// unlock. Restoring what was there before keeps the outer step's mode; an outermost step ends
// as before (unlocked, apply mode 0).
//
// Main thread only.
#pragma once

#include "config/LiveRef.h"
#include "net/User.h"
#include "rooms/RoomConfig.h"

#include <exception>

class TConfigStepGuard {
public:
  // Saves the configuration's lock state, apply mode, sender and change-events switch; changes
  // nothing yet.
  explicit TConfigStepGuard(TCustomRoomConfig& aConfig)
      : fConfig(aConfig), fWasLocked(aConfig.Locked()), fApplyMode(aConfig.ApplyMode()), fSender(aConfig.Sender()),
        fEventsEnabled(aConfig.eventsEnabled())
  {}
  TConfigStepGuard(const TConfigStepGuard&) = delete;
  TConfigStepGuard& operator=(const TConfigStepGuard&) = delete;

  // Restores what restore() has not restored yet. Leaving by an exception, the unlock's own
  // refusal is logged and not raised (the first error goes on).
  ~TConfigStepGuard()
  {
    if (fRestored)
      return;
    try {
      restore();
    } catch (const std::exception& error) {
      fConfig.Log(QString::fromUtf8(error.what()));
    } catch (...) {
      fConfig.Log(QStringLiteral("TConfigStepGuard: unlock failed"));
    }
  }

  // The step's own state.
  void lock() { fConfig.SetLocked(true); }
  void setApplyMode(quint8 aMode) noexcept { fConfig.setApplyMode(aMode); }
  void setEventsEnabled(bool aEnabled) noexcept { fConfig.setEventsEnabled(aEnabled); }

  // Puts back the saved lock state, apply mode, sender and change-events switch, in that order
  // of care: the unlock (which applies what the step parked and may raise its refusal) runs
  // under the step's apply mode, and everything else is restored before its refusal is raised.
  void restore()
  {
    fRestored = true;
    std::exception_ptr error;
    try {
      if (fConfig.Locked() != fWasLocked)
        fConfig.SetLocked(fWasLocked);
    } catch (...) {
      error = std::current_exception();
    }
    fConfig.setApplyMode(fApplyMode);
    fConfig.setSender(fSender.get());
    fConfig.setEventsEnabled(fEventsEnabled);
    if (error)
      std::rethrow_exception(error);
  }

  bool WasLocked() const noexcept { return fWasLocked; }
  quint8 SavedApplyMode() const noexcept { return fApplyMode; }

private:
  TCustomRoomConfig& fConfig;
  const bool fWasLocked;
  const quint8 fApplyMode;
  // The sender as a live reference: a member may leave the room during the step.
  TLiveRef<TUser> fSender;
  const bool fEventsEnabled;
  bool fRestored = false;
};
