// Whether a screen reader runs: the desktop's accessibility status (the ScreenReaderEnabled
// property of org.a11y.Status on the object /org/a11y/bus of the session bus's org.a11y.Bus,
// which screen readers set while they run), read once and then followed through its change
// signal; or else a process of this user named as a screen reader. Asking never starts the
// accessibility bus: a desktop without it simply reports no screen reader on the bus.
//
// Main thread only.
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <chrono>
#include <functional>
#include <future>

// The process name of the desktop's screen reader.
inline constexpr char kScreenReaderProcessName[] = "orca";

class TScreenReaderStatus : public QObject {
  Q_OBJECT

public:
  // Follows the status on `sessionBus`; `processRunning` tells whether a screen-reader
  // process of the user runs (asked only while the bus says none runs).
  TScreenReaderStatus(const QDBusConnection& sessionBus, std::function<bool()> processRunning);
  TScreenReaderStatus(const TScreenReaderStatus&) = delete;
  TScreenReaderStatus& operator=(const TScreenReaderStatus&) = delete;
  ~TScreenReaderStatus() override;

  bool running() const;
  // What the bus said last.
  bool enabledOnBus() const { return fEnabledOnBus; }

private Q_SLOTS:
  void propertiesChanged(const QString& interfaceName, const QVariantMap& changed, const QStringList& invalidated);

private:
  void readProperty();

  QDBusConnection fBus;
  std::function<bool()> fProcessRunning;
  bool fEnabledOnBus = false;
};

// Whether a process of the calling user has that name (its /proc/<pid>/comm). A scan of the
// process table: about a millisecond, so callers ask it sparingly.
bool userProcessRunning(const QString& name);
// One scan of the process table for the screen reader, and when it began.
struct TScreenReaderScan {
  bool running = false;
  std::chrono::steady_clock::time_point began;
};
// userProcessRunning of kScreenReaderProcessName, asked again only after
// kScreenReaderProcessRecheckMs; between scans the last answer stands. A valid `firstScan`
// gives the first answer, unless it began that long ago or more.
std::function<bool()> screenReaderProcessProbe(std::future<TScreenReaderScan> firstScan = {});
// That scan on a worker (any thread): the program starts it with its platform, so that its
// first words (the start's stop of speech asks) do not wait for the process table. Without a
// thread to spare, the scan is made when its answer is first asked for.
std::future<TScreenReaderScan> startScreenReaderProcessScan();

// How long a scan's answer stands: speech asks at every phrase, a screen reader starts or
// stops far more rarely than that.
inline constexpr qint64 kScreenReaderProcessRecheckMs = 2000;
