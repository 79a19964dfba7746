// Version facts of Windows executable files (the portable executable format), read on any
// platform: the REAPER installations' programs are looked at this way.
#pragma once

#include <QString>

// The file version of the file's version resource as four decimal numbers joined by ".":
// the high and low 16 bits of the most significant double word, then of the least
// significant one. "0.0.0.0" for a file without version resource, a damaged one, or none.
QString getVersion(const QString& fileName);

// 32 for an i386 program, 64 for an x86-64 or Itanium one, 16 for any other machine; 0 when
// the file cannot be read or has no "PE\0\0" signature where its header points.
quint8 getBitDepth(const QString& fileName);
