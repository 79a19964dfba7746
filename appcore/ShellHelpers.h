// The helpers screens and scripts use that reach the program's global objects: the cache and
// offline folder names, the clipboard, the two standard message boxes and the default beep.
#pragma once

#include <QString>

// A sub-folder name for cached content, one per login, computer and language:
// md5(name + "/" + machineId in decimal), "/", the global language's code. An empty name
// stands for the current login.
QString getCacheFolderName(const QString& name);
// Dirs.Data/offline/<md5 of the current login, or of "^unknown" when nobody signed in>.
// Nothing is created.
QString getOfflineDir();

// Puts the text on the clipboard of the installed platform and gives it back.
QString copyToClipboard(const QString& text);
// A modal message box with the information icon (ShowMessageErr: the error icon) and an OK
// button; returns when the user closed it. Without a platform the text goes to the log.
void ShowMessage(const QString& text);
void ShowMessageErr(const QString& text);
// The desktop's default alert sound, on the main thread of the installed platform; nothing
// without a platform.
void systemBeep();
