// Starting programs with an argument list (never through a shell) and waiting for them.
#pragma once

#include <QString>
#include <QStringList>

#include <sys/types.h>

#include <functional>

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
// Reaps a started child in the background, so that it leaves no zombie behind. ended, when
// given, then runs on the reaping thread with the child's exit code (as waitForProcess's); the
// thread is detached, so ended may run at any time, also while the program ends.
void reapInBackground(pid_t pid, std::function<void(int exitCode)> ended = nullptr);
