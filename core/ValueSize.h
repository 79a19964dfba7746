// The one cap on how large a text or an array of a script may grow.
#pragma once

#include "core/Variant.h"

#include <QtGlobal>

// The most memory one text or array value may take when an operation makes or grows it:
// 512 MiB, that is 256 Mi characters of a text (512 Mi bytes of a single-byte text), or an
// array of about 22 Mi elements. Far beyond what scripts hold (files, documents and downloads
// are read up to 64 MiB), and low enough that a script that doubles a text or grows an array
// without end meets a script error long before the process runs out of memory.
inline constexpr qsizetype kMaxValueBytes = qsizetype(512) * 1024 * 1024;

// Each raises the script error "Out of memory" when a value of that size would pass
// kMaxValueBytes; operations call them before they allocate.
void requireTextLength(qsizetype characters); // a Unicode text, in UTF-16 code units
void requireBytesLength(qsizetype bytes);     // a single-byte text
void requireArrayLength(qsizetype elements);
// The same check of a value made already (a routine's result): its text, bytes or elements.
void requireValueSize(const TVariant& value);
