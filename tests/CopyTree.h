// Copying a folder tree for a test's or benchmark's own data folder.
#pragma once

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>

// Copies every file under `from` (hidden ones too) to the same place under `to`, making folders
// as needed. False when `from` is not a folder or a file could not be copied, so that a wrong
// source shows where it is named, not later as a game or dialog that is missing.
inline bool copyFileTree(const QString& from, const QString& to)
{
  if (!QFileInfo(from).isDir())
    return false;
  const QDir source(from);
  QDirIterator files(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (files.hasNext()) {
    const QString file = files.next();
    const QString target = to + u'/' + source.relativeFilePath(file);
    if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(file, target))
      return false;
  }
  return true;
}
