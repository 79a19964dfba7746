// Handing documents, folders and addresses to the desktop (xdg-open), each as its one argument
// and never through a shell. Nothing here starts a program of the caller's choosing: the
// desktop shows a document with the application of its kind.
#pragma once

#include <QString>

// Whether the file at path is a program rather than a document: a regular file that anyone
// may execute, that begins as a program image (ELF, a Windows program's "MZ") or as a script
// ("#!"), or whose kind, by its name or by its content, is one the desktop starts rather than
// shows (kProgramKinds in ShellOpen.cpp). A file whose head cannot be read counts as a program,
// since nothing tells it from one; anything that is not a regular file is no program.
bool isProgramFile(const QString& path);

// Opens an existing document through the desktop: xdg-open gets the document's resolved path
// as its one argument and is not waited for (the child is reaped in the background). False,
// with nothing started, for a missing file, a folder or anything else that is not a regular
// file, a program (isProgramFile), and when xdg-open cannot be started.
bool openFile(const QString& name);

// Hands an http, https or mailto address, or an existing folder, to xdg-open as its one
// argument, without waiting (the child is reaped in the background). False for a text that
// starts with "-", for anything else, and when xdg-open cannot be started.
bool openUrl(const QString& text);
