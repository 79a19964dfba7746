// Running a file from a screen (the scripts' openFile, the REAPER installations manager).
#pragma once

#include <QString>

// The core's openFile (the file run with the arguments of params, waited for), refusing with
// false and a log entry a file inside the temporary, cache or content folders (nothing the
// program downloaded or unpacked is ever run) and any Windows program image, which this
// platform cannot run. False for a missing file. The caller lets go of any engine lock first:
// this waits for the process to end.
bool screenOpenFile(const QString& name, const QString& params = QString());
