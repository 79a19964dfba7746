// The core objects the shell helpers and enumeration texts reach, until the core start-up
// that sets them declares them with its other globals. All belong to the main thread.
#pragma once

#include <QString>
#include <QStringList>

class TCustomLang;
class TStrings;

// The global language object; nullptr before the core starts.
extern TCustomLang* GlobalLang;
// The last signed-in login (init.lastauth); empty when nobody has signed in.
extern QString LastAuth;
// The open screens: key = a screen's full identifier, object = the screen (not owned);
// nullptr before the core starts.
extern TStrings* InterfaceList;
// The server's list of logins that see the presence of every contact.
extern QStringList ShareFriendLogins;
// Kept by the speech output layer: true exactly while a screen reader runs and speech output
// works (its connection to the speech service is open or opens), in every speech mode.
extern bool SpeechOutputActive;

// How a sound of the sound store is played for a notification: from its beginning, with its
// own volume and pan, at its current frequency. The sound manager implements it.
class ISoundStore {
public:
  virtual ~ISoundStore() = default;
  virtual void playFromStart(const QString& fileName) = 0;
};

// The global sound store; nullptr while there is none (nothing is played then).
extern ISoundStore* GlobalSounds;
