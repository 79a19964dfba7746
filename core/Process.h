// Starting programs with an argument list (never through a shell) and waiting for them.
#pragma once

#include <QString>
#include <QStringList>

#include <sys/types.h>

// Descriptors a child gets as its standard input, output and error; -1 keeps the parent's.
struct TChildStdio {
  int In = -1;
  int Out = -1;
  int Err = -1;
};

// Starts program with args as its arguments after its name; looks the program up on PATH
// when usePath. The child's id, or -1 when it could not be started.
pid_t startProcess(const QString& program, const QStringList& args, bool usePath, const TChildStdio& stdio = {});
// Waits for a started child; its exit code, or -1 when it did not exit normally.
int waitForProcess(pid_t pid);
// Reaps a started child in the background, so that it leaves no zombie behind.
void reapInBackground(pid_t pid);
