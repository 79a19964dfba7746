// Storage of the core's shared flags and objects.
#include "appcore/CoreGlobals.h"

// Gives the core's shared globals their storage and the values they hold before start-up, flags
// down and object pointers null, so that a subsystem not yet built shows as a null pointer.
bool CoreStarted = false;
bool Closing = false;
bool Quitting = false;
quint32 ScreenCounter = 0;
bool SignedIn = false;
TUpdater Updater;
TMainScreenValues MainScreenValues;
QString CurrentLangID = QStringLiteral("en");

// A const at namespace scope is local to its file by default; the extern declaration in the
// included header gives this one external linkage.
const QString AppVersion = QStringLiteral("1.0.9.7");

TObject* GlobalPlatform = nullptr;
TObject* GlobalPainter = nullptr;
TCoreSoundStore* GlobalAudio = nullptr;
TConfigManager* Conf = nullptr;
TCoreRecorder* GlobalRecorder = nullptr;
TCoreLocalUser* Me = nullptr;
TCoreSpeech* GlobalSpeech = nullptr;
TCoreNetworkThread* GlobalRequest = nullptr;
IMainInterf* MainInterf = nullptr;
TGameThreadReaper* GameThreadReaper = nullptr;
TDownloaderForm* OpenDownloadDialog = nullptr;
TNativeControl* OpenDownloadDialogOwner = nullptr;

bool gScreenReaderActive = false;
TNativeControl* gPoliteRegion = nullptr;
TNativeControl* gAssertiveRegion = nullptr;
qint32 gAnimationCount = 0;
qint32 gAnnounceCounter = 1;
bool AudioStarted = false;
bool RecordReady = false;
