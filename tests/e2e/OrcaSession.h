// What a blind user hears of a program, for end-to-end tests and benchmarks: a private desktop
// with Orca running (tools/testpeers/orca_session.py: Xvfb, a window manager, D-Bus, the
// accessibility bus, the fake speech-dispatcher and Orca, stopped when this goes), the
// transcript of everything the speech server heard, from Orca and from the program alike, and
// keys typed on that display.
//
// Only one Orca runs per user in a process namespace: a test or benchmark that starts a session
// runs in a namespace of its own (tools/private-pids.sh), where neither the user's own Orca nor
// another test's is seen (ctest still runs them one at a time, label "orca").
//
// The transcript has one line per utterance, "<speaker>: <text>" ("orca", or "vynd" for the
// program's own speech), "[cancel]" for a cancel. A step of a scenario is a key or a text the
// test typed: the transcript marks it "key: <name>" or "type: <text>" where the utterances
// caused by it begin.
#pragma once

#include "tests/app/ChildProcess.h"
#include "tests/platform/DesktopServers.h"

#include <QFile>
#include <QMap>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <optional>
#include <thread>

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace orca_e2e {

using namespace Qt::StringLiterals;

// How long Orca may take to start, and to speak after an action: generous, so that only a
// session that really went silent fails (Orca speaks 30 to 100 ms after a focus change on an
// idle machine; the sanitizer builds and a loaded CI machine are slower).
constexpr int kSessionTimeoutMs = 90000;
constexpr int kUtteranceTimeoutMs = 20000;

inline QByteArray python()
{
  return QFile::exists(u"/usr/bin/python3"_s) ? QByteArray("/usr/bin/python3") : QByteArray("python3");
}

// One utterance: who spoke and what.
struct TUtterance {
  QString Speaker;
  QString Text;
};

class TOrcaSession : public TLocalServer {
public:
  // `folder` is the session's own (homes, sockets, logs, the transcript); `locale` is the
  // session's, which Orca speaks its own words in.
  explicit TOrcaSession(const QString& folder, const QString& locale = u"C.UTF-8"_s) : fFolder(folder)
  {
    std::vector<QByteArray> args;
    // The session ends with the thread that started it, even when the test aborts: a session
    // left behind would keep every later Orca from starting.
    if (QFile::exists(QString::fromLatin1(TChildProcess::kSetpriv)))
      args = {TChildProcess::kSetpriv, "--pdeathsig", "TERM", "--"};
    args.insert(args.end(),
                {python(),
                 VYND_SOURCE_DIR "/tools/testpeers/orca_session.py",
                 "--folder",
                 QFile::encodeName(folder),
                 "--transcript",
                 QFile::encodeName(transcriptPath()),
                 "--locale",
                 locale.toLocal8Bit(),
                 "--ready-fd",
                 "3"});
    start(std::move(args), {}, kSessionTimeoutMs);
    for (const QString& pair : address().split(u'\t', Qt::SkipEmptyParts))
      fEnvironment.insert(pair.section(u'=', 0, 0), pair.section(u'=', 1));
    // The speech server appends each utterance to the transcript: its changes wake the waits.
    fWatch = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (fWatch >= 0 && ::inotify_add_watch(fWatch, QFile::encodeName(transcriptPath()).constData(), IN_MODIFY) < 0) {
      ::close(fWatch);
      fWatch = -1;
    }
  }
  ~TOrcaSession()
  {
    if (fWatch >= 0)
      ::close(fWatch);
  }
  TOrcaSession(const TOrcaSession&) = delete;
  TOrcaSession& operator=(const TOrcaSession&) = delete;

  bool ready() const { return fEnvironment.contains(u"DISPLAY"_s) && fWatch >= 0; }
  // What a program needs to run on the session's display and be read: DISPLAY,
  // DBUS_SESSION_BUS_ADDRESS and SPEECHD_ADDRESS.
  const QMap<QString, QString>& environment() const { return fEnvironment; }
  QString display() const { return fEnvironment.value(u"DISPLAY"_s); }
  // Makes `program` the environment of a program read in this session: the session's
  // variables, Qt on its X server with accessibility always on, the C locale, and none of the
  // caller's language choices or accessibility bus.
  void readProgramIn(QProcessEnvironment& program) const
  {
    for (auto it = fEnvironment.begin(); it != fEnvironment.end(); ++it)
      program.insert(it.key(), it.value());
    program.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
    program.insert(u"QT_LINUX_ACCESSIBILITY_ALWAYS_ON"_s, u"1"_s);
    program.insert(u"LANG"_s, u"C.UTF-8"_s);
    for (const QString& name : {u"LANGUAGE"_s, u"LC_ALL"_s, u"AT_SPI_BUS_ADDRESS"_s})
      program.remove(name);
  }
  // The session's log (what its servers and Orca printed), for a failure's message.
  QString log() const
  {
    QFile file(fFolder + u"/session.log"_s);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
  }

  // Everything heard so far, in order.
  std::vector<TUtterance> heard() const
  {
    std::vector<TUtterance> utterances;
    QFile file(transcriptPath());
    if (!file.open(QIODevice::ReadOnly))
      return utterances;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    // The last line is complete only once its line break is there.
    for (qsizetype i = 0; i + 1 < lines.size(); ++i)
      utterances.push_back({lines[i].section(u": "_s, 0, 0), lines[i].section(u": "_s, 1)});
    return utterances;
  }

  // Waits until what was heard fits `condition`, woken by each change of the transcript; false
  // once `timeoutMs` passed without it.
  bool waitUntilHeard(const std::function<bool(const std::vector<TUtterance>&)>& condition,
                      int timeoutMs = kUtteranceTimeoutMs) const
  {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!condition(heard())) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
      if (left <= 0 || fWatch < 0)
        return false;
      pollfd changed{fWatch, POLLIN, 0};
      if (::poll(&changed, 1, int(left)) > 0) {
        char events[4096];
        while (::read(fWatch, events, sizeof events) > 0) {
        }
      }
    }
    return true;
  }
  // Whether `speaker` has said something holding `text` since utterance `from`.
  static bool said(const std::vector<TUtterance>& heard, size_t from, const QString& speaker, const QString& text)
  {
    return find(heard, from, speaker, text).has_value();
  }
  // Where in what was heard a text was found: the utterance, and the end of the text in it.
  struct TPlace {
    size_t Utterance = 0;
    qsizetype End = 0;
  };
  // The first place since utterance `from` (since character `offset` in that one) where
  // `speaker` said `text`.
  static std::optional<TPlace> find(const std::vector<TUtterance>& heard,
                                    size_t from,
                                    const QString& speaker,
                                    const QString& text,
                                    qsizetype offset = 0)
  {
    for (size_t i = from; i < heard.size(); ++i) {
      const qsizetype at = heard[i].Speaker == speaker ? heard[i].Text.indexOf(text, i == from ? offset : 0) : -1;
      if (at >= 0)
        return TPlace{i, at + text.size()};
    }
    return std::nullopt;
  }

  // Runs xdotool with these arguments on the session's display; its output, or nothing when
  // it failed.
  std::optional<QByteArray> xdotool(std::vector<QByteArray> args) const
  {
    args.insert(args.begin(), "xdotool");
    return runTool(std::move(args), {"DISPLAY=" + display().toLocal8Bit()});
  }
  // The windows the window manager shows (its client list, in the order it took them in) whose
  // title is exactly `title`, as X window ids. The title is the window's _NET_WM_NAME, which
  // the program writes through its own connection to the X server as it sets it. xdotool's
  // name search matches WM_NAME instead, which Qt writes through Xlib's buffer, sent only with
  // the program's next request to the server: a window titled while the program then stayed
  // quiet was not found by it, though the screen reader had read its title.
  QList<QByteArray> windows(const QString& title) const
  {
    QList<QByteArray> found;
    // "_NET_CLIENT_LIST: window id # 0x400004, 0x600004"
    const auto list =
        runTool({"xprop", "-root", "-notype", "_NET_CLIENT_LIST"}, {"DISPLAY=" + display().toLocal8Bit()});
    const qsizetype ids = list ? list->indexOf('#') : -1;
    if (ids < 0)
      return found;
    for (const QByteArray& id : list->mid(ids + 1).split(',')) {
      bool isId = false;
      const QByteArray window = QByteArray::number(id.trimmed().toULongLong(&isId, 0));
      if (!isId)
        continue;
      const auto name = xdotool({"getwindowname", window});
      if (name && QString::fromUtf8(name->endsWith('\n') ? name->chopped(1) : *name) == title)
        found << window;
    }
    return found;
  }
  // Waits until the window manager shows `count` windows of exactly that title (windows());
  // the windows it shows once that holds or `timeoutMs` passed.
  QList<QByteArray> awaitWindows(const QString& title, qsizetype count, int timeoutMs = kUtteranceTimeoutMs) const
  {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    QList<QByteArray> found = windows(title);
    while (found.size() != count && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      found = windows(title);
    }
    return found;
  }
  // The shown X window of that exact title; empty when there is none.
  QByteArray window(const QString& title) const { return windows(title).value(0); }
  // The title of the window the window manager has made active; empty when there is none.
  QString activeWindowTitle() const
  {
    const auto title = xdotool({"getactivewindow", "getwindowname"});
    return title ? QString::fromUtf8(title->trimmed()) : QString();
  }
  // Asks the window manager to activate the window of that title, as a user switching to it.
  bool activateWindow(const QString& title) const
  {
    const QByteArray id = window(title);
    return !id.isEmpty() && xdotool({"windowactivate", "--sync", id}).has_value();
  }
  bool key(const QString& name) const { return xdotool({"key", name.toUtf8()}).has_value(); }
  // Types the text's characters, one key each, into the focused control.
  bool type(const QString& text) const { return xdotool({"type", "--", text.toUtf8()}).has_value(); }

private:
  QString transcriptPath() const { return fFolder + u"/heard.txt"_s; }

  QString fFolder;
  QMap<QString, QString> fEnvironment;
  int fWatch = -1; // inotify, on the transcript
};

} // namespace orca_e2e
