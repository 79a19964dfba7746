// The program's log file "vynd.log": entries appended from any thread, never failing.
#pragma once

#include <QString>

class QLocale;

// Appends one entry to "vynd.log" in logFolder(): the local date and time, the text as it
// stands (its own line breaks included), an empty line; the entry's lines end with CR LF,
// UTF-8 without BOM. The folder is made with its missing parents first. Entries from the threads of
// this process are written one after another; an advisory lock on the file keeps other
// processes that take it from interleaving. Every error is swallowed and loses the entry.
void writeLog(const QString& text) noexcept;

// The folder of the log file; '' until one is set, and then writeLog writes nothing.
QString logFolder();

// Sets the folder of the log file. Safe to call from any thread.
void setLogFolder(const QString& folder);

// The date-time format of an entry for locale: its short date format, a blank, and its long
// time format without the time-zone part.
QString logTimestampFormat(const QLocale& locale);
