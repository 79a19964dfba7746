// The globals of the application core that every screen shares. The core start-up sets them
// in its fixed order and the shut-down clears them; all of them belong to the main thread.
#pragma once

#include "appcore/ServiceValues.h"
#include "appcore/SharedObjects.h" // GlobalLang, LastAuth, InterfaceList

#include <QString>

class IMainInterf;
class TConfigManager;
class TCoreLocalUser;
class TCoreNetworkThread;
class TCoreRecorder;
class TCoreSoundStore;
class TCoreSpeech;
class TDownloaderForm;
class TGameThreadReaper;
class TNativeControl;
class TObject;

// Set at the end of the core start-up; cleared first thing in its shut-down.
extern bool CoreStarted;
// Set once when the open screens are being closed: activation handlers then do nothing and
// freed screens no longer close their windows.
extern bool Closing;
// Set by the main screen's Close: the program is quitting.
extern bool Quitting;
// The creation number the next screen takes: a program-wide counter from 0, up by one for each
// screen made.
extern quint32 ScreenCounter;
// The application's current language code, set by every language load.
extern QString CurrentLangID;

// Set when a sign-in to the service has completed; cleared by the network thread when a
// new one starts and whenever its session ends.
extern bool SignedIn;

// Set from the meta lines of the service's replies.
extern TUpdater Updater;
extern TMainScreenValues MainScreenValues;

// The program's version, four dotted numbers; versionToNumber gives its 32-bit number.
extern const QString AppVersion;

// The core objects. Each is set by its step of the core start-up and cleared before it is
// freed by the shut-down; a subsystem that has not been built leaves its object null.
extern TObject* GlobalPlatform;           // the platform facts, script name "platform"
extern TObject* GlobalPainter;            // the script drawing object
extern TCoreSoundStore* GlobalAudio;      // the sound store, script name "gAudio"
extern TConfigManager* Conf;              // the general settings "app", script name "conf"
extern TCoreRecorder* GlobalRecorder;     // the voice recorder
extern TCoreLocalUser* Me;                // the local user, script name "Me"
extern TCoreSpeech* GlobalSpeech;         // speech output
extern TCoreNetworkThread* GlobalRequest; // the network thread; it frees itself when stopped
extern IMainInterf* MainInterf;           // the main screen; freed through the main queue
// The reaper of the worker threads game engines let go of (games/CustomGameEngineThread.h);
// made before the first screen, freed after the last, joining every thread still running.
extern TGameThreadReaper* GameThreadReaper;
// The download dialog that runs modally, and the window it is modal over (nullptr: none); a
// screen closed while its window's download runs cancels the download instead.
extern TDownloaderForm* OpenDownloadDialog;
extern TNativeControl* OpenDownloadDialogOwner;

// The program-wide state of speech and animation (main thread only).
// The last output or silencing of the speech layer reached a screen reader or speech service
// (never set by a live region).
extern bool gScreenReaderActive;
// The live-region texts of the most recently activated screen window (polite and assertive);
// nullptr while there is none. The window that owns them clears them when it goes.
extern TNativeControl* gPoliteRegion;
extern TNativeControl* gAssertiveRegion;
// The number of animation managers in existence; speech in the live-region mode waits while it
// is not 0.
extern qint32 gAnimationCount;
// The game panels' announcement counter: the number of blanks that start every text their
// keyboard navigation speaks (1 at first, one more after each refused key, back to 1 after a
// move), shared by every game panel of every screen so that a repeated text is spoken again.
extern qint32 gAnnounceCounter;
// The audio library: started by AudioInit and stopped by AudioDone (media/SoundLibrary.h); every
// sound operation is skipped while it is not started. RecordReady: a recording device is open
// (a worker opening the devices writes it: read it through media/SoundLibrary.h's recordReady).
extern bool AudioStarted;
extern bool RecordReady;
