// The pyatspi reader of tools/testpeers/atspi_reader.py, run by Debian's python3, with the
// lines it printed; and a wait that runs the Qt event loop until a condition holds.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>

// How long a server, the reader or the desktop may take to answer before the test fails.
constexpr int kAnswerTimeoutMs = 20000;
// How often a waiting test looks again (it runs the event loop meanwhile).
constexpr int kLookAgainMs = 5;

inline QString readerPython()
{
  const QString system = QStringLiteral("/usr/bin/python3");
  return QFile::exists(system) ? system : QStringLiteral("python3");
}

// Runs the event loop until the condition holds; false when it does not within the time-out.
// The loop waits for events (a reader's line, a D-Bus signal) and looks at the condition after
// each; a timer also wakes it every kLookAgainMs for conditions no event announces (a process
// that ended, a file that appeared).
inline bool runUntil(const std::function<bool()>& condition, int timeoutMs = kAnswerTimeoutMs)
{
  QElapsedTimer clock;
  clock.start();
  QTimer lookAgain;
  lookAgain.start(kLookAgainMs);
  while (!condition()) {
    if (clock.elapsed() > timeoutMs)
      return false;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  return true;
}

// What the reader prints beside the tree and the events it always prints.
enum class TReaderEvents : quint8 { Usual, WithTextChanges };

// The pyatspi reader, with the lines it printed so far.
class TReader {
public:
  explicit TReader(const QString& appName,
                   const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
                   TReaderEvents events = TReaderEvents::Usual)
  {
    fProcess.setProcessEnvironment(environment);
    fProcess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QObject::connect(&fProcess, &QProcess::readyReadStandardOutput, [this] {
      while (fProcess.canReadLine())
        fLines << QString::fromUtf8(fProcess.readLine()).chopped(1);
    });
    QStringList arguments{QStringLiteral(VYND_SOURCE_DIR "/tools/testpeers/atspi_reader.py"), appName};
    if (events == TReaderEvents::WithTextChanges)
      arguments << QStringLiteral("text");
    fProcess.start(readerPython(), arguments);
  }
  ~TReader()
  {
    fProcess.write("quit\n");
    if (!fProcess.waitForFinished(kAnswerTimeoutMs))
      fProcess.kill();
  }
  // Waits for a line equal to `line`; the lines before it since the last wait.
  std::optional<QStringList> waitFor(const QString& line)
  {
    const auto found = waitForOneOf({line});
    return found ? std::optional(found->second) : std::nullopt;
  }
  // Waits for a line equal to one of `lines`; that line, and the lines before it since the
  // last wait.
  std::optional<std::pair<QString, QStringList>> waitForOneOf(const QStringList& lines)
  {
    qsizetype at = -1;
    const auto seen = [&] {
      for (qsizetype i = fTaken; i < fLines.size() && at < 0; ++i)
        if (lines.contains(fLines[i]))
          at = i;
      return at >= 0;
    };
    if (!runUntil(seen)) {
      ADD_FAILURE() << "the reader said, instead of " << lines.join(u'|').toStdString() << ":\n"
                    << fLines.mid(fTaken).join(u'\n').toStdString();
      return std::nullopt;
    }
    std::pair<QString, QStringList> found{fLines[at], fLines.mid(fTaken, at - fTaken)};
    fTaken = at + 1;
    return found;
  }
  void send(const char* command) { fProcess.write(QByteArray(command) + '\n'); }
  // The tree "dump" prints, its lines joined; nothing when the reader did not answer.
  std::optional<std::string> dumpTree()
  {
    send("dump");
    if (!waitFor(QStringLiteral("tree")))
      return std::nullopt;
    const auto tree = waitFor(QStringLiteral("end"));
    return tree ? std::optional(tree->join(u'\n').toStdString()) : std::nullopt;
  }

private:
  QProcess fProcess;
  QStringList fLines;
  qsizetype fTaken = 0;
};
