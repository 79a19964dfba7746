// The OpenAL Soft back-end that worked at the last start, kept in a file of the program's
// settings folder so that the next start opens it alone instead of loading and probing every
// back-end the library was built with (JACK, PulseAudio, ALSA, ...), a dlopen and a server
// connection each.
//
// The remembered back-end goes first in the library's list (ALSOFT_DRIVERS "name,": the trailing
// comma keeps the others after it in the library's own order), so a back-end that no longer
// starts falls back to the full probe in the same run. A device that does not open on the
// remembered back-end makes the next start probe in full. A value the user set (ALSOFT_DRIVERS
// in the environment, or "drivers" in an OpenAL Soft configuration file) is never overridden.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The back-end whose device list this is, told by the name the back-end gives its default
// device, which lists first; empty when the list tells none (PulseAudio names its devices after
// the system's sinks, loopback sets after their test devices).
QString alBackendOfDeviceList(const QStringList& playbackNames);

// Whether the text of an OpenAL Soft configuration file sets "drivers" in its general section.
bool alConfigSetsDrivers(const QString& text);

// The ALSOFT_DRIVERS value that puts the remembered back-end first; std::nullopt when nothing
// is remembered or the user chose the drivers (userEnvironment: ALSOFT_DRIVERS is set;
// configTexts: the library's configuration files that exist).
std::optional<QByteArray>
alDriversToPrefer(const QString& remembered, bool userEnvironment, const QStringList& configTexts);

// The back-end to remember after an output device was opened or refused: the one the system's
// device list tells; none (forget it) when the list tells none, or when the device did not open
// while the library tried the remembered back-end first (the next start probes in full, in case
// the system changed).
QString alBackendToRemember(const QStringList& playbackNames, bool deviceOpened, bool preferred);

class TAlBackendMemory {
public:
  // Main thread, before any other thread starts and before the first call into OpenAL: reads
  // the back-end remembered in file and puts it first in the library's list (see above).
  explicit TAlBackendMemory(QString file);
  TAlBackendMemory(const TAlBackendMemory&) = delete;
  TAlBackendMemory& operator=(const TAlBackendMemory&) = delete;

  // After an output device was opened or refused, on the thread that opens devices: keeps what
  // alBackendToRemember gives in the file (none: the file is removed).
  void Opened(const QStringList& playbackNames, bool deviceOpened);

private:
  QString fFile;
  QString fRemembered;     // as the file holds it
  bool fPreferred = false; // the library was asked to try it first
};
