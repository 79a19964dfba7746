// Golden files of what a user perceives (transcripts of speech, one utterance a line): a
// transcript is compared with the lines of its golden file, whose lines starting with "#" are
// comments. On a difference the transcript is written to the build folder, so that it can be
// compared, and taken as the new golden when it is right.
#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

// `golden` names the file under the source folder ("tests/app/data/link-faults/x.txt"); the
// transcript goes to `actual` under the build folder on a difference.
inline ::testing::AssertionResult
matchesGoldenFile(const QStringList& transcript, const QString& golden, const QString& actual)
{
  QFile goldenFile(QStringLiteral(VYND_SOURCE_DIR "/") + golden);
  QStringList expected;
  if (goldenFile.open(QIODevice::ReadOnly))
    for (const QString& line : QString::fromUtf8(goldenFile.readAll()).split(u'\n', Qt::SkipEmptyParts))
      if (!line.startsWith(u'#'))
        expected << line;
  if (expected == transcript)
    return ::testing::AssertionSuccess();
  const QString actualPath = QStringLiteral(VYND_BINARY_DIR "/") + actual;
  QFile actualFile(actualPath);
  if (actualFile.open(QIODevice::WriteOnly))
    actualFile.write((transcript.join(u'\n') + u'\n').toUtf8());
  return ::testing::AssertionFailure() << "the transcript differs from " << golden.toStdString() << " (it is in "
                                       << actualPath.toStdString() << "):\n"
                                       << transcript.join(u'\n').toStdString();
}
