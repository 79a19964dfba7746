// A screen's openFile (the scripts' openFile): documents open through the desktop; no program
// is ever started for a script.
#pragma once

#include <QString>

// Opens an existing document through the desktop (the core's openFile: xdg-open with the
// resolved path, not waited for) and gives true. The parameters are not passed on: a document
// takes none, and no program gets a script's arguments. Refused with false and a log entry: a
// file inside the temporary, cache or content folders (nothing the program downloaded or
// unpacked is opened) and a program of any kind (isProgramFile). False for a missing file,
// a folder and anything else that is not a regular file.
bool screenOpenFile(const QString& name, const QString& params = QString());
