// What the program's entry, its event-wait thread, the tray menu, the settings handlers and
// the settings panels need of the main screen; the main screen implements it.
#pragma once

#include <QString>
#include <QStringList>

class IMainInterf {
public:
  virtual ~IMainInterf() = default;
  // Shows the main window, or brings it to the foreground when it is visible.
  virtual void Show() = 0;
  // Hides the main window.
  virtual void Hide() = 0;
  // Quits: marks the program as quitting, hides every open screen, then closes the main
  // screen, which is freed through the main queue and closes the main window.
  virtual void Close(bool aBeSureToClose) = 0;
  // Starts the main screen's script of that name ("offline", "login").
  virtual void Start(const QString& aName) = 0;
  // Goes online after working offline (the offline setting was switched off).
  virtual void GoOnline() { Start(QStringLiteral("login")); }
  // Restarts the audio library with the stored devices (nothing before the core started).
  virtual void ReinitAudio() = 0;
  // Whether bets are allowed (the flag the service sends in the meta lines of its replies).
  virtual bool betAllowed() const = 0;
  // Whether the cached script of the dialog dlgs_<aName> (with aWithData also its data file)
  // lies in the cache folder, for the parameters aParams (aCount of them, -1: all).
  virtual bool
  cacheDialogExists(const QString& aName, bool aWithData, const QStringList& aParams, int aCount) const = 0;
};
