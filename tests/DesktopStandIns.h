// Stand-ins for the desktop's programs (xdg-open and its kin): shell scripts put in front of
// PATH that record how they were called, so that a test sees what the program would have
// started and nothing real opens.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QThread>

#include <gtest/gtest.h>

namespace stand_ins {

// A shell script at path that appends "<argument count>|<arguments, each in brackets>" to
// record; when release is given, it first waits until a file of that name exists (so a test
// can hold it running), or ends without a record once the release's folder is gone (a test
// that failed before releasing it). Returns path.
inline QString writeRecorder(const QString& path, const QString& record, const QString& release = QString())
{
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly));
  QByteArray text = "#!/bin/sh\n";
  if (!release.isEmpty())
    text += "while [ ! -e '" + release.toUtf8() + "' ]; do [ -d '" + QFileInfo(release).path().toUtf8()
            + "' ] || exit 0; sleep 0.02; done\n";
  text +=
      "out=\"$#|\"\nfor a in \"$@\"; do out=\"$out[$a]\"; done\nprintf '%s\\n' \"$out\" >> '" + record.toUtf8() + "'\n";
  file.write(text);
  file.close();
  file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  return path;
}

// The lines a recorder wrote so far.
inline QStringList recordedLines(const QString& record)
{
  QFile file(record);
  if (!file.open(QIODevice::ReadOnly))
    return {};
  return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

// The recorded lines once there are at least count of them, or what there is when the
// recorders have not got that far within about ten seconds (the programs run on their own:
// nothing waits for them).
inline QStringList recordedLines(const QString& record, qsizetype count)
{
  for (int i = 0; i < 500 && recordedLines(record).size() < count; ++i)
    QThread::msleep(20);
  return recordedLines(record);
}

// PATH with a folder of stand-ins in front, for the lifetime of the object.
struct TPathFront {
  QByteArray Saved = qgetenv("PATH");
  explicit TPathFront(const QString& folder) { qputenv("PATH", folder.toUtf8() + ':' + Saved); }
  ~TPathFront() { qputenv("PATH", Saved); }
  TPathFront(const TPathFront&) = delete;
  TPathFront& operator=(const TPathFront&) = delete;
};

} // namespace stand_ins
