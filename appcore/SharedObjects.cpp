// Storage of the core objects the shell helpers reach.
#include "appcore/SharedObjects.h"

TCustomLang* GlobalLang = nullptr;
QString LastAuth;
TStrings* InterfaceList = nullptr;
QStringList ShareFriendLogins;
bool SpeechOutputActive = false;
ISoundStore* GlobalSounds = nullptr;
