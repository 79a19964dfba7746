// Starting files and handing addresses to the desktop, always as argument lists, never
// through a shell.
#pragma once

#include <QString>
#include <QStringList>

// The parameters text split into arguments at blanks and tabs; double quotes group blanks
// into one argument and are removed ('a "b c" ""' gives a, "b c" and an empty argument).
QStringList splitParameters(const QString& params);

// When the file exists, starts it with the arguments of params and waits until that process
// ends, then gives true (whether the process could start is not asked: a file that cannot be
// run still gives true, as the caller only wants to wait for it). False for a missing file.
bool openFile(const QString& name, const QString& params = QString());

// Hands an http, https or mailto address, or an existing folder, to xdg-open as its one
// argument, without waiting (the child is reaped in the background). False for a text that
// starts with "-", for anything else, and when xdg-open cannot be started.
bool openUrl(const QString& text);
